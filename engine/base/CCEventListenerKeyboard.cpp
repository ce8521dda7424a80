/*
 * Builds keyboard listeners. One generic callback sends each key event to onKeyPressed or
 * onKeyReleased according to its pressed state. Registration needs at least one of the two
 * callbacks.
 */
#include "base/CCEventListenerKeyboard.h"

#include "base/AutoreleasedCreate.h"
#include "base/CCConsole.h"

NS_CC_BEGIN

const std::string EventListenerKeyboard::LISTENER_ID = "__cc_keyboard";

bool EventListenerKeyboard::init()
{
    // The callbacks are read when an event arrives, so they may be assigned after create().
    auto forward = [this](Event* event) {
        auto* keyEvent = static_cast<EventKeyboard*>(event);
        if (keyEvent->isPressed()) {
            // A missing callback for the event's state just ignores the event; a press never falls
            // through to onKeyReleased.
            if (onKeyPressed) onKeyPressed(keyEvent->getKeyCode(), event);
        } else if (onKeyReleased) {
            onKeyReleased(keyEvent->getKeyCode(), event);
        }
    };
    return EventListener::init(Type::KEYBOARD, LISTENER_ID, forward);
}

EventListenerKeyboard* EventListenerKeyboard::create()
{
    return createAutoreleased<EventListenerKeyboard>([&](EventListenerKeyboard* listener) { return listener->init(); });
}

bool EventListenerKeyboard::checkAvailable()
{
    if (!onKeyPressed && !onKeyReleased) {
        log("EventListenerKeyboard: set onKeyPressed or onKeyReleased before registering the listener");
        return false;
    }
    return true;
}

EventListenerKeyboard* EventListenerKeyboard::clone()
{
    // The copy is a new, unregistered listener; only the two callbacks and the enabled flag carry
    // over.
    auto* copy = create();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    copy->setEnabled(isEnabled());
    return copy;
}

NS_CC_END
