/*
 * Sets up a listener's callback, type and ID, and resets it to unregistered, paused and enabled.
 */
#include "base/CCEventListener.h"

NS_CC_BEGIN

bool EventListener::init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback)
{
    _onEvent = callback;
    _type = type;
    _listenerID = listenerID;
    _isRegistered = false;
    _paused = true;
    _isEnabled = true;
    return true;
}

NS_CC_END
