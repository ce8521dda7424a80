/*
 * Builds custom-event listeners. The base listener gets a generic callback that casts each event
 * to EventCustom and forwards it to the stored typed callback. Whether that typed callback is set
 * also decides if the listener may be registered.
 */
#include "base/CCEventListenerCustom.h"

#include "base/AutoreleasedCreate.h"

NS_CC_BEGIN

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback)
{
    // The event name becomes the listener ID, so every listener for one name shares one ID.
    return createAutoreleased<EventListenerCustom>(
        [&](EventListenerCustom* listener) { return listener->init(eventName, callback); });
}

bool EventListenerCustom::init(const ListenerID& listenerId, const std::function<void(EventCustom*)>& callback)
{
    _onCustomEvent = callback;
    // Captures this and reads _onCustomEvent at dispatch time, so a null callback simply skips the
    // event.
    auto forward = [this](Event* event) {
        if (_onCustomEvent) _onCustomEvent(static_cast<EventCustom*>(event));
    };
    return EventListener::init(Type::CUSTOM, listenerId, forward);
}

bool EventListenerCustom::checkAvailable() { return static_cast<bool>(_onCustomEvent); }

// Only the ID and callback carry over; the copy starts with init's fresh state.
EventListenerCustom* EventListenerCustom::clone() { return create(_listenerID, _onCustomEvent); }

NS_CC_END
