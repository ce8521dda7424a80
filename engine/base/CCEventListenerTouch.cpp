/*
 * Builds the one-by-one and all-at-once touch listeners. Both hand a null generic callback to the
 * base, so their typed callbacks are the only handlers. The check before registration differs:
 * one-by-one needs onTouchBegan, all-at-once needs any one of its four callbacks.
 */
#include "base/CCEventListenerTouch.h"

#include "base/AutoreleasedCreate.h"
#include "base/CCConsole.h"

NS_CC_BEGIN

const std::string EventListenerTouchOneByOne::LISTENER_ID = "__cc_touch_one_by_one";
const std::string EventListenerTouchAllAtOnce::LISTENER_ID = "__cc_touch_all_at_once";

// No generic callback: touches are meant for the typed callbacks only.
bool EventListenerTouchOneByOne::init() { return EventListener::init(Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr); }

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    return createAutoreleased<EventListenerTouchOneByOne>(
        [&](EventListenerTouchOneByOne* listener) { return listener->init(); });
}

bool EventListenerTouchOneByOne::checkAvailable()
{
    // Without onTouchBegan no touch could ever be claimed, so the moved, ended and cancelled
    // callbacks would never run.
    if (!onTouchBegan) {
        log("EventListenerTouchOneByOne: onTouchBegan must be set before the listener is registered");
        return false;
    }
    return true;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone()
{
    auto* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    // Claimed touches are not copied, so the copy keeps the swallow setting but starts with no
    // touch claimed.
    copy->_needSwallow = _needSwallow;
    copy->setEnabled(isEnabled());
    return copy;
}

bool EventListenerTouchAllAtOnce::init() { return EventListener::init(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID, nullptr); }

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create()
{
    return createAutoreleased<EventListenerTouchAllAtOnce>(
        [&](EventListenerTouchAllAtOnce* listener) { return listener->init(); });
}

bool EventListenerTouchAllAtOnce::checkAvailable()
{
    if (!onTouchesBegan && !onTouchesMoved && !onTouchesEnded && !onTouchesCancelled) {
        log("EventListenerTouchAllAtOnce: set at least one callback before registering the listener");
        return false;
    }
    return true;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone()
{
    // As with the one-by-one copy, only the callbacks and the enabled flag carry over.
    auto* copy = create();
    copy->onTouchesBegan = onTouchesBegan;
    copy->onTouchesMoved = onTouchesMoved;
    copy->onTouchesEnded = onTouchesEnded;
    copy->onTouchesCancelled = onTouchesCancelled;
    copy->setEnabled(isEnabled());
    return copy;
}

NS_CC_END
