/*
 * Implements actions that finish in a single update: visibility changes, removal from the parent,
 * placement, sprite flipping and callbacks. ActionInstant::step ignores its time and calls
 * update(1), and each subclass's update does its work through fireOnce, which allows one firing
 * per startWithTarget and needs a non-null target. Each create builds an autoreleased object
 * through createAutoreleased, handing the init arguments over in a lambda, and reverse and clone
 * build new objects. CallFunc and CallFuncN either invoke a member-function selector on a retained
 * Ref or call a stored std::function, and they prefer the selector when both it and its target are
 * set.
 */
#include "2d/CCActionInstant.h"

#include <functional>

#include "2d/CCNode.h"
#include "2d/CCSprite.h"
#include "base/AutoreleasedCreate.h"
#include "base/ccMacros.h"

NS_CC_BEGIN

bool ActionInstant::isDone() const { return _done; }

// The frame time is irrelevant here; one step always brings the action to its end, so a container
// finishes it the first time it is stepped.
void ActionInstant::step(float dt)
{
    CC_UNUSED_PARAM(dt);
    update(1.0f);
}

void ActionInstant::update(float time)
{
    CC_UNUSED_PARAM(time);
    _done = true;
}

// Clearing _done after the base start lets a restarted or reused action fire again.
void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

// _done is set even when there is no target, so a run with a null target is used up without doing
// anything.
bool ActionInstant::fireOnce()
{
    if (_done) {
        return false;
    }
    _done = true;
    return _target != nullptr;
}

// ---------------------------------------------------------------------------------------

Show* Show::create() { return createAutoreleased<Show>(); }

void Show::update(float)
{
    if (fireOnce()) {
        _target->setVisible(true);
    }
}

// Show and Hide are each other's reverse, and each reverse is a fresh object.
ActionInstant* Show::reverse() const { return Hide::create(); }
Show* Show::clone() const { return Show::create(); }

Hide* Hide::create() { return createAutoreleased<Hide>(); }

void Hide::update(float)
{
    if (fireOnce()) {
        _target->setVisible(false);
    }
}

ActionInstant* Hide::reverse() const { return Show::create(); }
Hide* Hide::clone() const { return Hide::create(); }

ToggleVisibility* ToggleVisibility::create() { return createAutoreleased<ToggleVisibility>(); }

void ToggleVisibility::update(float)
{
    if (fireOnce()) {
        _target->setVisible(!_target->isVisible());
    }
}

// A toggle undoes itself, so its reverse is another toggle.
ToggleVisibility* ToggleVisibility::reverse() const { return ToggleVisibility::create(); }
ToggleVisibility* ToggleVisibility::clone() const { return ToggleVisibility::create(); }

// ---------------------------------------------------------------------------------------

RemoveSelf* RemoveSelf::create(bool isNeedCleanUp)
{
    return createAutoreleased<RemoveSelf>([&](RemoveSelf* action) { return action->init(isNeedCleanUp); });
}

bool RemoveSelf::init(bool isNeedCleanUp)
{
    _isNeedCleanUp = isNeedCleanUp;
    return true;
}

// The cleanup flag chosen at create is passed straight to removeFromParentAndCleanup.
void RemoveSelf::update(float)
{
    if (fireOnce()) {
        _target->removeFromParentAndCleanup(_isNeedCleanUp);
    }
}

RemoveSelf* RemoveSelf::reverse() const { return RemoveSelf::create(_isNeedCleanUp); }
RemoveSelf* RemoveSelf::clone() const { return RemoveSelf::create(_isNeedCleanUp); }

// ---------------------------------------------------------------------------------------

Place* Place::create(const Vec2& pos)
{
    return createAutoreleased<Place>([&](Place* action) { return action->initWithPosition(pos); });
}

bool Place::initWithPosition(const Vec2& pos)
{
    _position = pos;
    return true;
}

void Place::update(float)
{
    if (fireOnce()) {
        _target->setPosition(_position);
    }
}

Place* Place::reverse() const { return clone(); }
Place* Place::clone() const { return Place::create(_position); }

// ---------------------------------------------------------------------------------------

FlipX* FlipX::create(bool x)
{
    return createAutoreleased<FlipX>([&](FlipX* action) { return action->initWithFlipX(x); });
}

bool FlipX::initWithFlipX(bool x)
{
    _flipX = x;
    return true;
}

void FlipX::update(float)
{
    if (fireOnce()) {
        // Non-Sprite targets fail the cast and are left unchanged, although the firing still
        // counts.
        if (auto* sprite = dynamic_cast<Sprite*>(_target)) {
            sprite->setFlippedX(_flipX);
        }
    }
}

// The reverse sets the opposite flip state, not the state the sprite had before.
FlipX* FlipX::reverse() const { return FlipX::create(!_flipX); }
FlipX* FlipX::clone() const { return FlipX::create(_flipX); }

FlipY* FlipY::create(bool y)
{
    return createAutoreleased<FlipY>([&](FlipY* action) { return action->initWithFlipY(y); });
}

bool FlipY::initWithFlipY(bool y)
{
    _flipY = y;
    return true;
}

void FlipY::update(float)
{
    if (fireOnce()) {
        if (auto* sprite = dynamic_cast<Sprite*>(_target)) {
            sprite->setFlippedY(_flipY);
        }
    }
}

FlipY* FlipY::reverse() const { return FlipY::create(!_flipY); }
FlipY* FlipY::clone() const { return FlipY::create(_flipY); }

// ---------------------------------------------------------------------------------------

CallFunc* CallFunc::create(const std::function<void()>& func)
{
    return createAutoreleased<CallFunc>([&](CallFunc* action) { return action->initWithFunction(func); });
}

// The selector target is retained through initWithTarget and released in the destructor.
CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector)
{
    return createAutoreleased<CallFunc>([&](CallFunc* action) {
        if (!action->initWithTarget(target)) {
            return false;
        }
        action->_callFunc = selector;
        return true;
    });
}

CallFunc::~CallFunc() { CC_SAFE_RELEASE(_selectorTarget); }

bool CallFunc::initWithFunction(const std::function<void()>& func)
{
    _function = func;
    return true;
}

bool CallFunc::initWithTarget(Ref* target)
{
    setTargetCallback(target);
    return true;
}

// An unchanged pointer returns early; otherwise the new target is retained before the old one is
// released, so the object is never released while it is still being kept.
void CallFunc::setTargetCallback(Ref* sel)
{
    if (sel == _selectorTarget) {
        return;
    }
    CC_SAFE_RETAIN(sel);
    CC_SAFE_RELEASE(_selectorTarget);
    _selectorTarget = sel;
}

// If neither a selector with its target nor a function is set, nothing is called.
void CallFunc::execute()
{
    if (_callFunc != nullptr && _selectorTarget != nullptr) {
        std::invoke(_callFunc, _selectorTarget);
    } else if (_function) {
        _function();
    }
}

// This does not go through fireOnce, so the callback runs even when the action has no node target.
void CallFunc::update(float)
{
    if (!_done) {
        _done = true;
        execute();
    }
}

CallFunc* CallFunc::reverse() const { return clone(); }

// A clone keeps the same selector target, which the new action retains as well.
CallFunc* CallFunc::clone() const
{
    if (_selectorTarget != nullptr && _callFunc != nullptr) {
        return CallFunc::create(_selectorTarget, _callFunc);
    }
    return CallFunc::create(_function);
}

// ---------------------------------------------------------------------------------------

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func)
{
    return createAutoreleased<CallFuncN>([&](CallFuncN* action) { return action->initWithFunction(func); });
}

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector)
{
    return createAutoreleased<CallFuncN>([&](CallFuncN* action) { return action->initWithTarget(target, selector); });
}

bool CallFuncN::initWithFunction(const std::function<void(Node*)>& func)
{
    _functionN = func;
    return true;
}

bool CallFuncN::initWithTarget(Ref* target, SEL_CallFuncN selector)
{
    setTargetCallback(target);
    _callFuncN = selector;
    return true;
}

// The node passed to the callback is the one the action was started on.
void CallFuncN::execute()
{
    if (_callFuncN != nullptr && _selectorTarget != nullptr) {
        std::invoke(_callFuncN, _selectorTarget, _target);
    } else if (_functionN) {
        _functionN(_target);
    }
}

// The selector form is cloned only when both the target and the selector are set; otherwise the
// stored function is copied.
CallFuncN* CallFuncN::clone() const
{
    if (_selectorTarget != nullptr && _callFuncN != nullptr) {
        return CallFuncN::create(_selectorTarget, _callFuncN);
    }
    return CallFuncN::create(_functionN);
}

NS_CC_END
