/*
 * Default behaviour for the action base classes, plus Speed. Speed forwards every call to one
 * retained interval action and scales the time that action is stepped by.
 */
#include "2d/CCAction.h"

#include "2d/CCActionInterval.h"
#include "base/AutoreleasedCreate.h"
#include "base/ccMacros.h"

NS_CC_BEGIN

Action* Action::clone() const
{
    CCLOG("clone() is not implemented by this action");
    return nullptr;
}

Action* Action::reverse() const
{
    CCLOG("reverse() is not supported by this action");
    return nullptr;
}

std::string Action::description() const { return "<Action | Tag = " + std::to_string(_tag) + ">"; }

// A plain action counts as finished at once.
bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target)
{
    _originalTarget = target;
    _target = target;
}

// Only the current target is cleared; the original target stays set.
void Action::stop() { _target = nullptr; }

void Action::step(float dt)
{
    CC_UNUSED_PARAM(dt);
    CCLOG("Action::step() should be overridden");
}

void Action::update(float time)
{
    CC_UNUSED_PARAM(time);
    CCLOG("Action::update() should be overridden");
}

FiniteTimeAction* FiniteTimeAction::reverse() const
{
    CCLOG("reverse() is not supported by this action");
    return nullptr;
}

FiniteTimeAction* FiniteTimeAction::clone() const
{
    CCLOG("clone() is not implemented by this action");
    return nullptr;
}

Speed* Speed::create(ActionInterval* action, float speed)
{
    return createAutoreleased<Speed>([&](Speed* result) { return result->initWithAction(action, speed); });
}

Speed::~Speed() { CC_SAFE_RELEASE(_innerAction); }

bool Speed::initWithAction(ActionInterval* action, float speed)
{
    if (action == nullptr) {
        CCLOG("Speed: the inner action must not be null");
        return false;
    }
    setInnerAction(action);
    _speed = speed;
    return true;
}

void Speed::setInnerAction(ActionInterval* action)
{
    // Setting the held action again changes nothing.
    if (_innerAction == action) {
        return;
    }
    // Retains before releasing, so the old action is released only once the new one is held.
    CC_SAFE_RETAIN(action);
    CC_SAFE_RELEASE(_innerAction);
    _innerAction = action;
}

Speed* Speed::clone() const { return Speed::create(_innerAction->clone(), _speed); }

Speed* Speed::reverse() const
{
    ActionInterval* reversed = _innerAction->reverse();
    // When the inner action has no reverse, there is no reversed Speed either.
    return reversed ? Speed::create(reversed, _speed) : nullptr;
}

void Speed::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void Speed::stop()
{
    // The inner action is stopped while this action still has its target.
    _innerAction->stop();
    Action::stop();
}

// Speed 2 turns a 0.016-second frame into 0.032 seconds of the inner action; speed 0 holds it
// still.
void Speed::step(float dt) { _innerAction->step(dt * _speed); }

bool Speed::isDone() const { return _innerAction->isDone(); }

NS_CC_END
