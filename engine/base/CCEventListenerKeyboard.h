/*
 * Declares the keyboard listener, whose public pressed and released callbacks receive the key code
 * and the original event.
 */
#pragma once
#include <functional>

#include "base/CCEventKeyboard.h"
#include "base/CCEventListener.h"

NS_CC_BEGIN

class EventListenerKeyboard : public EventListener {
public:
    static const std::string LISTENER_ID;

    static EventListenerKeyboard* create();
    EventListenerKeyboard* clone() override;
    bool checkAvailable() override;

    /* Either may stay empty, but not both, or checkAvailable rejects the listener. */
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    EventListenerKeyboard() = default;
    bool init();
};

NS_CC_END
