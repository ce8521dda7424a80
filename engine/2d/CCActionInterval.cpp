/*
 * Implements actions that run over time. ActionInterval::step accumulates elapsed time, turns it
 * into a fraction t clamped to [0, 1] and passes it to update, which each subclass maps onto node
 * properties from values captured in startWithTarget. Composite actions (Sequence, Spawn, Repeat,
 * RepeatForever, ReverseTime, TargetedAction) retain their inner actions and forward starting and
 * the per-frame calls to them; Sequence and Spawn hold two children each and build longer lists by
 * nesting pairs. Relative movements compare the node's position with where they last put it, so
 * they stack with other actions moving the same node. startWithTarget must come before update,
 * since start values and deltas are only set there.
 */
#include "2d/CCActionInterval.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "2d/CCActionInstant.h"
#include "2d/CCNode.h"
#include "2d/CCTweenFunction.h"
#include "base/AutoreleasedCreate.h"
#include "base/ccMacros.h"

NS_CC_BEGIN

namespace {
// Smallest duration an interval action can have; also the elapsed time after the first step.
constexpr float kMinDuration = 1e-6f;

// An autoreleased action made with initWithDuration(args...); nullptr when that fails.
template <class T, class... Args>
T* makeAction(Args&&... args)
{
    return createAutoreleased<T>([&](T* action) { return action->initWithDuration(std::forward<Args>(args)...); });
}

// Replaces a retained pointer member, retaining the new value first.
template <class T>
void assignRetained(T*& member, T* value)
{
    // Returning early on an unchanged pointer avoids a release that could free the very object
    // being kept; otherwise the new value is retained before the old one is released.
    if (member == value) {
        return;
    }
    CC_SAFE_RETAIN(value);
    CC_SAFE_RELEASE(member);
    member = value;
}

// Clamping before the cast keeps overshooting eases at 255 or 0 instead of converting an
// out-of-range float; fractions are truncated, so 127.5 becomes 127.
uint8_t clampToByte(float value) { return static_cast<uint8_t>(std::min(255.0f, std::max(0.0f, value))); }

// Folds a list into nested pairs from the left: ((a1, a2), a3)...; a single action is
// paired with a no-op. The list ends at its first null entry.
template <class Pair>
Pair* foldIntoPairs(FiniteTimeAction* const* list, std::size_t count)
{
    // Counting stops at count or at the first null, whichever comes first; entries after a null
    // are ignored.
    std::size_t used = 0;
    while (used < count && list[used] != nullptr) {
        ++used;
    }
    if (used == 0) {
        CCLOG("A sequence or spawn needs at least one action");
        return nullptr;
    }
    if (used == 1) {
        // ExtraAction does nothing in update or step, so a lone action gets the second non-null
        // child that initWithTwoActions requires without any change in behaviour.
        return Pair::createWithTwoActions(list[0], ExtraAction::create());
    }
    // Example with [a, b, c]: the loop runs once and makes (a, b), and the return pairs that with
    // c, giving ((a, b), c); with [a, b] the loop is skipped and the result is (a, b).
    FiniteTimeAction* folded = list[0];
    for (std::size_t i = 1; i + 1 < used; ++i) {
        folded = Pair::createWithTwoActions(folded, list[i]);
    }
    return Pair::createWithTwoActions(folded, list[used - 1]);
}

// Brings an angle into (-limit, limit) keeping its sign, as the engine does for start angles.
float normaliseAngle(float angle, float limit)
{
    // Example with limit 360: 370 gives 10 and -370 gives -10; values already inside the range
    // come back unchanged.
    return angle > 0.0f ? std::fmod(angle, limit) : std::fmod(angle, -limit);
}

// Turns a difference into the shorter way round with at most one 360 shift each way: from 350 to
// 10 the raw delta -340 becomes 20. Differences beyond 540 either way are shifted only once and
// stay outside [-180, 180].
float wrapDelta(float delta)
{
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    if (delta < -180.0f) {
        delta += 360.0f;
    }
    return delta;
}

// Stackable movement: whatever moved the node since we last placed it is added to the start.
Vec2 followOutsideMovement(Node* target, Vec2& startPosition, const Vec2& previousPosition)
{
    // Example: start (0, 0), last placed at (10, 0), node now at (15, 0) because something else
    // moved it; the start becomes (5, 0) and the action's own offset is added from there.
    // startPosition is changed in place and keeps the shift for later updates.
    startPosition = startPosition + (target->getPosition() - previousPosition);
    return startPosition;
}
}  // namespace

// ---------------------------------------------------------------------------------------

bool ActionInterval::initWithDuration(float d)
{
    // Durations within 1e-6 of zero become 1e-6, so step never divides by zero; other values,
    // negative ones included, are kept as given.
    _duration = std::fabs(d) <= kMinDuration ? kMinDuration : d;
    _elapsed = 0.0f;
    _firstTick = true;
    _done = false;
    return true;
}

bool ActionInterval::isDone() const { return _done; }

// The first step after a start ignores dt and sets elapsed to the minimum, so the first update
// sees t close to 0 and the animation begins at its start values. Example with duration 2: the
// first step gives t = 5e-7, a following step(0.5) gives about 0.25, and once elapsed reaches 2, t
// is clamped to 1 and the action is done.
void ActionInterval::step(float dt)
{
    if (_firstTick) {
        _firstTick = false;
        _elapsed = kMinDuration;
    } else {
        _elapsed += dt;
    }
    const float t = std::max(0.0f, std::min(1.0f, _elapsed / _duration));
    update(t);
    // _done is set after update, so the final update with t = 1 always runs before isDone turns
    // true.
    _done = _elapsed >= _duration;
}

// Resetting the timing state lets a restarted action begin again from its first tick.
void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
    _done = false;
}

// ---------------------------------------------------------------------------------------

ExtraAction* ExtraAction::create() { return createAutoreleased<ExtraAction>(); }

ExtraAction* ExtraAction::clone() const { return ExtraAction::create(); }
ExtraAction* ExtraAction::reverse() const { return ExtraAction::create(); }
void ExtraAction::update(float) {}
void ExtraAction::step(float) {}

// ---------------------------------------------------------------------------------------

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo)
{
    return createAutoreleased<Sequence>(
        [&](Sequence* sequence) { return sequence->initWithTwoActions(actionOne, actionTwo); });
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& arrayOfActions)
{
    // The Vector is copied into a std::vector to get the contiguous array that createFromList
    // takes.
    const std::vector<FiniteTimeAction*> list(arrayOfActions.begin(), arrayOfActions.end());
    return createFromList(list.data(), list.size());
}

Sequence* Sequence::createFromList(FiniteTimeAction* const* list, std::size_t count)
{
    return foldIntoPairs<Sequence>(list, count);
}

bool Sequence::initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo)
{
    if (actionOne == nullptr || actionTwo == nullptr) {
        CCLOG("Sequence: both actions must be non-null");
        return false;
    }
    // A pair lasts as long as both children together, e.g. 1 s and 3 s give 4 s.
    ActionInterval::initWithDuration(actionOne->getDuration() + actionTwo->getDuration());
    assignRetained(_actions[0], actionOne);
    assignRetained(_actions[1], actionTwo);
    return true;
}

Sequence::~Sequence()
{
    CC_SAFE_RELEASE(_actions[0]);
    CC_SAFE_RELEASE(_actions[1]);
}

Sequence* Sequence::clone() const { return Sequence::createWithTwoActions(_actions[0]->clone(), _actions[1]->clone()); }

// The reversed second child plays first. If either child cannot be reversed, the whole reverse is
// nullptr.
Sequence* Sequence::reverse() const
{
    FiniteTimeAction* second = _actions[1]->reverse();
    FiniteTimeAction* first = _actions[0]->reverse();
    if (first == nullptr || second == nullptr) {
        return nullptr;
    }
    return Sequence::createWithTwoActions(second, first);
}

void Sequence::startWithTarget(Node* target)
{
    if (target == nullptr || _actions[0] == nullptr || _actions[1] == nullptr) {
        CCLOG("Sequence::startWithTarget: missing target or actions");
        return;
    }
    // An instant first member takes no share of the time.
    _split = _actions[0]->getDuration() > FLT_EPSILON ? _actions[0]->getDuration() / _duration : 0.0f;
    ActionInterval::startWithTarget(target);
    // -1 marks that no child has run yet in this run.
    _last = -1;
}

void Sequence::stop()
{
    // Only the child that ran last is stopped; the other was either never started or already
    // stopped by update.
    if (_last != -1 && _actions[_last] != nullptr) {
        _actions[_last]->stop();
    }
    ActionInterval::stop();
}

bool Sequence::isDone() const
{
    // An instant last member must have fired before the sequence counts as finished.
    if (dynamic_cast<ActionInstant*>(_actions[1]) != nullptr) {
        return _done && _actions[1]->isDone();
    }
    return _done;
}

void Sequence::update(float t)
{
    int found = 0;
    float localTime = 0.0f;
    // Maps the sequence's t onto one child. With _split 0.25, t = 0.1 gives child 0 at 0.4 and t =
    // 0.5 gives child 1 at (0.5 - 0.25) / 0.75 = 0.333. A zero split sends every t to child 1, and
    // with a split of 1 child 1 is only reached at t = 1, with local time 1.
    if (t < _split) {
        found = 0;
        localTime = _split != 0.0f ? t / _split : 1.0f;
    } else {
        found = 1;
        localTime = _split == 1.0f ? 1.0f : (t - _split) / (1.0f - _split);
    }

    // Before child 1 runs, child 0 is taken to its end with update(1) and stopped, so its final
    // state is applied even when one large step jumps straight past it.
    if (found == 1) {
        if (_last == -1) {
            // The first member was jumped over: it still starts, reaches its end and stops.
            _actions[0]->startWithTarget(_target);
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        } else if (_last == 0) {
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        }
    } else if (_last == 1) {
        // Running backwards (reversed time or an ease dipping below the split).
        _actions[1]->update(0.0f);
        _actions[1]->stop();
    }

    // A finished child is not updated again while the sequence stays on it, so an instant child
    // never fires twice.
    if (found == _last && _actions[found]->isDone()) {
        return;
    }
    if (found != _last) {
        // A child is started only when the sequence switches to it; moving from child 1 back to
        // child 0 restarts child 0 from the target's current state.
        _actions[found]->startWithTarget(_target);
    }
    _actions[found]->update(localTime);
    _last = found;
}

// ---------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times)
{
    return createAutoreleased<Repeat>([&](Repeat* repeat) { return repeat->initWithAction(action, times); });
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times)
{
    if (action == nullptr) {
        CCLOG("Repeat: the inner action must not be null");
        return false;
    }
    // Total time is the inner duration times the count, e.g. 2 s × 3 gives 6 s; zero times gives
    // zero, which initWithDuration raises to the minimum.
    ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
    _times = times;
    setInnerAction(action);
    // Instant inner actions are flagged so update does not go on to give them fractional progress.
    _actionInstant = dynamic_cast<ActionInstant*>(action) != nullptr;
    _total = 0;
    return true;
}

Repeat::~Repeat() { CC_SAFE_RELEASE(_innerAction); }

void Repeat::setInnerAction(FiniteTimeAction* action) { assignRetained(_innerAction, action); }

Repeat* Repeat::clone() const { return Repeat::create(_innerAction->clone(), _times); }

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* reversed = _innerAction->reverse();
    return reversed ? Repeat::create(reversed, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target)
{
    _total = 0;
    // _nextDt is the fraction of the total time at which the next pass ends: for 2 s × 3 it starts
    // at 1/3. With zero times it is 1, and update returns at once because _total already equals
    // _times.
    _nextDt = _times > 0 ? _innerAction->getDuration() / _duration : 1.0f;
    ActionInterval::startWithTarget(target);
    // The inner action starts together with the repeat, so the first pass begins from the target's
    // state at start.
    _innerAction->startWithTarget(target);
}

void Repeat::stop()
{
    _innerAction->stop();
    ActionInterval::stop();
}

void Repeat::update(float dt)
{
    if (_total >= _times) {
        return;
    }
    // One pass's share of the total time; pass n ends at loopShare × n.
    const float loopShare = _innerAction->getDuration() / _duration;
    if (dt >= _nextDt) {
        // Finish every pass this update has reached; each pass starts afresh from where the
        // previous one left the target.
        while (dt >= _nextDt && _total < _times) {
            _innerAction->update(1.0f);
            ++_total;
            _innerAction->stop();
            // Restarting after each stop makes the next pass capture fresh start values, so
            // relative actions add up: a MoveBy of 10 repeated 3 times moves 30 in all.
            _innerAction->startWithTarget(_target);
            _nextDt = loopShare * static_cast<float>(_total + 1);
        }
        // Float rounding can leave the last boundary just above 1.
        if (std::fabs(dt - 1.0f) < FLT_EPSILON && _total < _times) {
            _innerAction->update(1.0f);
            ++_total;
        }
        // An instant inner action has no progress between firings, so nothing more is done once
        // its due passes have fired.
        if (_actionInstant) {
            return;
        }
        // After the last pass the inner action is stopped and gets no fractional update, so it
        // stays at its end state.
        if (_total == _times) {
            _innerAction->stop();
            return;
        }
    }
    // Progress within the current pass: with 3 passes at dt = 0.5 and one pass done, 1.5 - 1 gives
    // 0.5. The max keeps the value from going below 0.
    const float passes = dt * static_cast<float>(_times);
    _innerAction->update(std::max(0.0f, passes - static_cast<float>(_total)));
}

// Done exactly when every pass has been counted, whatever the base _done flag says.
bool Repeat::isDone() const { return _total == _times; }

// ---------------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    return createAutoreleased<RepeatForever>([&](RepeatForever* repeat) { return repeat->initWithAction(action); });
}

bool RepeatForever::initWithAction(ActionInterval* action)
{
    if (action == nullptr) {
        CCLOG("RepeatForever: the inner action must not be null");
        return false;
    }
    setInnerAction(action);
    return true;
}

RepeatForever::~RepeatForever() { CC_SAFE_RELEASE(_innerAction); }

void RepeatForever::setInnerAction(ActionInterval* action) { assignRetained(_innerAction, action); }

RepeatForever* RepeatForever::clone() const { return RepeatForever::create(_innerAction->clone()); }

RepeatForever* RepeatForever::reverse() const
{
    ActionInterval* reversed = _innerAction->reverse();
    return reversed ? RepeatForever::create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

// The inner action is driven through step rather than update, so it keeps its own timing, and this
// action's own elapsed time never advances.
void RepeatForever::step(float dt)
{
    _innerAction->step(dt);
    // The carry-over and restart happen only for inner actions with a positive duration.
    if (_innerAction->isDone() && _innerAction->getDuration() > 0.0f) {
        // Carry the overshoot into the next cycle so the cadence does not drift.
        const float duration = _innerAction->getDuration();
        // Example: inner duration 1 and elapsed 1.3 after this step give a leftover of 0.3; the
        // inner action restarts, step(0) uses up its first tick, and step(0.3) advances it to 0.3.
        // Only a leftover longer than a whole cycle is reduced with fmod.
        float leftover = _innerAction->getElapsed() - duration;
        if (leftover > duration) {
            leftover = std::fmod(leftover, duration);
        }
        _innerAction->startWithTarget(_target);
        _innerAction->step(0.0f);
        _innerAction->step(leftover);
    }
}

// Never finishes on its own; it runs until it is stopped.
bool RepeatForever::isDone() const { return false; }

// ---------------------------------------------------------------------------------------

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2)
{
    return createAutoreleased<Spawn>([&](Spawn* spawn) { return spawn->initWithTwoActions(action1, action2); });
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& arrayOfActions)
{
    const std::vector<FiniteTimeAction*> list(arrayOfActions.begin(), arrayOfActions.end());
    return createFromList(list.data(), list.size());
}

Spawn* Spawn::createFromList(FiniteTimeAction* const* list, std::size_t count)
{
    return foldIntoPairs<Spawn>(list, count);
}

bool Spawn::initWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2)
{
    if (action1 == nullptr || action2 == nullptr) {
        CCLOG("Spawn: both actions must be non-null");
        return false;
    }
    const float d1 = action1->getDuration();
    const float d2 = action2->getDuration();
    // A spawn lasts as long as its longer child, and the shorter one is padded with a DelayTime in
    // a Sequence so both reach t = 1 together. Example: 1 s and 3 s become (a, then a 2 s delay)
    // and b, both 3 s long.
    ActionInterval::initWithDuration(std::max(d1, d2));
    FiniteTimeAction* one = action1;
    FiniteTimeAction* two = action2;
    if (d1 > d2) {
        two = Sequence::createWithTwoActions(action2, DelayTime::create(d1 - d2));
    } else if (d1 < d2) {
        one = Sequence::createWithTwoActions(action1, DelayTime::create(d2 - d1));
    }
    assignRetained(_one, one);
    assignRetained(_two, two);
    return true;
}

Spawn::~Spawn()
{
    CC_SAFE_RELEASE(_one);
    CC_SAFE_RELEASE(_two);
}

Spawn* Spawn::clone() const { return Spawn::createWithTwoActions(_one->clone(), _two->clone()); }

Spawn* Spawn::reverse() const
{
    FiniteTimeAction* one = _one->reverse();
    FiniteTimeAction* two = _two->reverse();
    // The children reversed here are the padded ones, so a shorter child's reverse begins after
    // its delay. Either child failing to reverse gives nullptr.
    return one && two ? Spawn::createWithTwoActions(one, two) : nullptr;
}

void Spawn::startWithTarget(Node* target)
{
    if (target == nullptr) {
        CCLOG("Spawn::startWithTarget: missing target");
        return;
    }
    ActionInterval::startWithTarget(target);
    _one->startWithTarget(target);
    _two->startWithTarget(target);
}

void Spawn::stop()
{
    _one->stop();
    _two->stop();
    ActionInterval::stop();
}

void Spawn::update(float time)
{
    // Both children get the same t; thanks to the padding that t is the same moment for each.
    _one->update(time);
    _two->update(time);
}

// ---------------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float dstAngle)
{
    // A single angle sends both rotation skew axes to the same value.
    return makeAction<RotateTo>(duration, dstAngle, dstAngle);
}

RotateTo* RotateTo::create(float duration, float dstAngleX, float dstAngleY)
{
    return makeAction<RotateTo>(duration, dstAngleX, dstAngleY);
}

bool RotateTo::initWithDuration(float duration, float dstAngleX, float dstAngleY)
{
    ActionInterval::initWithDuration(duration);
    _dstAngle.set(dstAngleX, dstAngleY);
    return true;
}

RotateTo* RotateTo::clone() const { return RotateTo::create(_duration, _dstAngle.x, _dstAngle.y); }

RotateTo* RotateTo::reverse() const
{
    CCLOG("RotateTo cannot be reversed");
    return nullptr;
}

void RotateTo::calculateAngles(float& startAngle, float& diffAngle, float dstAngle)
{
    // Example: a start of 370 becomes 10, and a target of 350 then gives 340, which wraps to -20,
    // so the rotation takes the shorter way.
    startAngle = normaliseAngle(startAngle, 360.0f);
    diffAngle = wrapDelta(dstAngle - startAngle);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Rotation is read and written through the X and Y rotation skews, so the two axes can turn
    // independently.
    _startAngle.x = target->getRotationSkewX();
    _startAngle.y = target->getRotationSkewY();
    calculateAngles(_startAngle.x, _diffAngle.x, _dstAngle.x);
    calculateAngles(_startAngle.y, _diffAngle.y, _dstAngle.y);
}

void RotateTo::update(float time)
{
    if (_target == nullptr) {
        return;
    }
    _target->setRotationSkewX(_startAngle.x + _diffAngle.x * time);
    _target->setRotationSkewY(_startAngle.y + _diffAngle.y * time);
}

// ---------------------------------------------------------------------------------------

RotateBy* RotateBy::create(float duration, float deltaAngle)
{
    return makeAction<RotateBy>(duration, deltaAngle, deltaAngle);
}

RotateBy* RotateBy::create(float duration, float deltaAngleX, float deltaAngleY)
{
    return makeAction<RotateBy>(duration, deltaAngleX, deltaAngleY);
}

bool RotateBy::initWithDuration(float duration, float deltaAngleX, float deltaAngleY)
{
    ActionInterval::initWithDuration(duration);
    _deltaAngle.set(deltaAngleX, deltaAngleY);
    return true;
}

RotateBy* RotateBy::clone() const { return RotateBy::create(_duration, _deltaAngle.x, _deltaAngle.y); }

// The reverse turns by the negated angles over the same time.
RotateBy* RotateBy::reverse() const { return RotateBy::create(_duration, -_deltaAngle.x, -_deltaAngle.y); }

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startAngle.set(target->getRotationSkewX(), target->getRotationSkewY());
}

void RotateBy::update(float time)
{
    if (_target == nullptr) {
        return;
    }
    _target->setRotationSkewX(_startAngle.x + _deltaAngle.x * time);
    _target->setRotationSkewY(_startAngle.y + _deltaAngle.y * time);
}

// ---------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& deltaPosition)
{
    return makeAction<MoveBy>(duration, deltaPosition);
}

bool MoveBy::initWithDuration(float duration, const Vec2& deltaPosition)
{
    ActionInterval::initWithDuration(duration);
    _positionDelta = deltaPosition;
    return true;
}

MoveBy* MoveBy::clone() const { return MoveBy::create(_duration, _positionDelta); }

MoveBy* MoveBy::reverse() const { return MoveBy::create(_duration, -_positionDelta); }

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Start and previous positions both begin at the node's position; update then shifts the start
    // by any outside movement.
    _previousPosition = _startPosition = target->getPosition();
}

void MoveBy::update(float time)
{
    if (_target == nullptr) {
        return;
    }
    // Example: delta (100, 0), t = 0.5 and no outside movement put the node at start + (50, 0).
    const Vec2 newPosition = followOutsideMovement(_target, _startPosition, _previousPosition) + _positionDelta * time;
    _target->setPosition(newPosition);
    // Stored so the next update can tell how far something else has moved the node.
    _previousPosition = newPosition;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) { return makeAction<MoveTo>(duration, position); }

bool MoveTo::initWithDuration(float duration, const Vec2& position)
{
    ActionInterval::initWithDuration(duration);
    _endPosition = position;
    return true;
}

MoveTo* MoveTo::clone() const { return MoveTo::create(_duration, _endPosition); }

MoveTo* MoveTo::reverse() const
{
    CCLOG("MoveTo cannot be reversed");
    return nullptr;
}

void MoveTo::startWithTarget(Node* target)
{
    // The delta is fixed from the position at start; because MoveBy::update adds outside movement,
    // the node ends at _endPosition plus whatever else moved it meanwhile.
    MoveBy::startWithTarget(target);
    _positionDelta = _endPosition - target->getPosition();
}

// ---------------------------------------------------------------------------------------

SkewTo* SkewTo::create(float t, float sx, float sy) { return makeAction<SkewTo>(t, sx, sy); }

bool SkewTo::initWithDuration(float t, float sx, float sy)
{
    ActionInterval::initWithDuration(t);
    _endSkewX = sx;
    _endSkewY = sy;
    return true;
}

SkewTo* SkewTo::clone() const { return SkewTo::create(_duration, _endSkewX, _endSkewY); }

SkewTo* SkewTo::reverse() const
{
    CCLOG("SkewTo cannot be reversed");
    return nullptr;
}

void SkewTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The engine normalises x by 180 but y by 360; kept so skews end where they always did.
    _startSkewX = normaliseAngle(target->getSkewX(), 180.0f);
    // The wrapped difference gives the shorter way: from 170 to -170 the delta becomes 20 rather
    // than -340.
    _deltaX = wrapDelta(_endSkewX - _startSkewX);
    _startSkewY = normaliseAngle(target->getSkewY(), 360.0f);
    _deltaY = wrapDelta(_endSkewY - _startSkewY);
}

void SkewTo::update(float time)
{
    if (_target == nullptr) {
        return;
    }
    _target->setSkewX(_startSkewX + _deltaX * time);
    _target->setSkewY(_startSkewY + _deltaY * time);
}

SkewBy* SkewBy::create(float t, float deltaSkewX, float deltaSkewY)
{
    return makeAction<SkewBy>(t, deltaSkewX, deltaSkewY);
}

bool SkewBy::initWithDuration(float t, float sx, float sy)
{
    // The deltas also go into SkewTo's end fields, where SkewTo's start reads them before SkewBy
    // replaces its results.
    SkewTo::initWithDuration(t, sx, sy);
    _skewX = sx;
    _skewY = sy;
    return true;
}

SkewBy* SkewBy::clone() const { return SkewBy::create(_duration, _skewX, _skewY); }

SkewBy* SkewBy::reverse() const { return SkewBy::create(_duration, -_skewX, -_skewY); }

void SkewBy::startWithTarget(Node* target)
{
    SkewTo::startWithTarget(target);
    // SkewTo's wrapped delta is replaced by the raw delta, and the end fields become start plus
    // delta. Example: a start skew of 10 with delta 30 ends at 40.
    _deltaX = _skewX;
    _deltaY = _skewY;
    _endSkewX = _startSkewX + _deltaX;
    _endSkewY = _startSkewY + _deltaY;
}

// ---------------------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& position, float height, int jumps)
{
    return makeAction<JumpBy>(duration, position, height, jumps);
}

bool JumpBy::initWithDuration(float duration, const Vec2& position, float height, int jumps)
{
    if (jumps < 0) {
        CCLOG("JumpBy: the number of jumps must not be negative");
        return false;
    }
    ActionInterval::initWithDuration(duration);
    _delta = position;
    _height = height;
    _jumps = jumps;
    return true;
}

JumpBy* JumpBy::clone() const { return JumpBy::create(_duration, _delta, _height, _jumps); }

JumpBy* JumpBy::reverse() const { return JumpBy::create(_duration, -_delta, _height, _jumps); }

void JumpBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _previousPos = _startPosition = target->getPosition();
}

void JumpBy::update(float time)
{
    if (_target == nullptr) {
        return;
    }
    // Each jump is one parabola: frac runs from 0 to 1 once per jump, and 4·h·frac·(1 - frac)
    // peaks at h when frac is 0.5. With 2 jumps, t = 0.25 gives frac 0.5 and full height, and t =
    // 0.5 gives frac 0, putting the node back on its straight line. With 0 jumps there is no arc.
    const float frac = std::fmod(time * static_cast<float>(_jumps), 1.0f);
    // The straight-line share of the vertical move is added on top of the arc, while x only moves
    // linearly.
    const float y = _height * 4.0f * frac * (1.0f - frac) + _delta.y * time;
    const float x = _delta.x * time;
    const Vec2 newPosition = followOutsideMovement(_target, _startPosition, _previousPos) + Vec2(x, y);
    _target->setPosition(newPosition);
    _previousPos = newPosition;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
    return makeAction<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps)
{
    if (!JumpBy::initWithDuration(duration, position, height, jumps)) {
        return false;
    }
    _endPosition = position;
    return true;
}

JumpTo* JumpTo::clone() const { return JumpTo::create(_duration, _endPosition, _height, _jumps); }

JumpTo* JumpTo::reverse() const
{
    CCLOG("JumpTo cannot be reversed");
    return nullptr;
}

void JumpTo::startWithTarget(Node* target)
{
    JumpBy::startWithTarget(target);
    // The delta from init is replaced by the distance from the node's start position to the
    // requested end.
    _delta = _endPosition - _startPosition;
}

// ---------------------------------------------------------------------------------------

BezierBy* BezierBy::create(float t, const ccBezierConfig& c) { return makeAction<BezierBy>(t, c); }

bool BezierBy::initWithDuration(float t, const ccBezierConfig& c)
{
    ActionInterval::initWithDuration(t);
    _config = c;
    return true;
}

BezierBy* BezierBy::clone() const { return BezierBy::create(_duration, _config); }

BezierBy* BezierBy::reverse() const
{
    // Reversal rebases the curve at the old end, making the control points relative to it and
    // swapping their order. Example: end (100, 0) with controls (20, 50) and (80, 50) reverses to
    // end (-100, 0) with controls (-20, 50) and (-80, 50).
    ccBezierConfig reversed;
    reversed.endPosition = -_config.endPosition;
    reversed.controlPoint_1 = _config.controlPoint_2 - _config.endPosition;
    reversed.controlPoint_2 = _config.controlPoint_1 - _config.endPosition;
    return BezierBy::create(_duration, reversed);
}

void BezierBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _previousPosition = _startPosition = target->getPosition();
}

void BezierBy::update(float time)
{
    if (_target == nullptr) {
        return;
    }
    // The curve starts from a zero offset, so x and y are offsets from the start position.
    const float x = tweenfunc::bezieratFunction(0.0f, _config.controlPoint_1.x, _config.controlPoint_2.x,
                                                _config.endPosition.x, time);
    const float y = tweenfunc::bezieratFunction(0.0f, _config.controlPoint_1.y, _config.controlPoint_2.y,
                                                _config.endPosition.y, time);
    const Vec2 newPosition = followOutsideMovement(_target, _startPosition, _previousPosition) + Vec2(x, y);
    _target->setPosition(newPosition);
    _previousPosition = newPosition;
}

BezierTo* BezierTo::create(float t, const ccBezierConfig& c) { return makeAction<BezierTo>(t, c); }

bool BezierTo::initWithDuration(float t, const ccBezierConfig& c)
{
    ActionInterval::initWithDuration(t);
    _toConfig = c;
    return true;
}

BezierTo* BezierTo::clone() const { return BezierTo::create(_duration, _toConfig); }

BezierTo* BezierTo::reverse() const
{
    CCLOG("BezierTo cannot be reversed");
    return nullptr;
}

void BezierTo::startWithTarget(Node* target)
{
    BezierBy::startWithTarget(target);
    // The absolute target curve becomes offsets from the start position, the form BezierBy::update
    // works with.
    _config.controlPoint_1 = _toConfig.controlPoint_1 - _startPosition;
    _config.controlPoint_2 = _toConfig.controlPoint_2 - _startPosition;
    _config.endPosition = _toConfig.endPosition - _startPosition;
}

// ---------------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float s) { return makeAction<ScaleTo>(duration, s, s); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return makeAction<ScaleTo>(duration, sx, sy); }

bool ScaleTo::initWithDuration(float duration, float sx, float sy)
{
    ActionInterval::initWithDuration(duration);
    _endScaleX = sx;
    _endScaleY = sy;
    return true;
}

ScaleTo* ScaleTo::clone() const { return ScaleTo::create(_duration, _endScaleX, _endScaleY); }

ScaleTo* ScaleTo::reverse() const
{
    CCLOG("ScaleTo cannot be reversed");
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
}

void ScaleTo::update(float time)
{
    if (_target == nullptr) {
        return;
    }
    _target->setScaleX(_startScaleX + _deltaX * time);
    _target->setScaleY(_startScaleY + _deltaY * time);
}

ScaleBy* ScaleBy::create(float duration, float s) { return ScaleBy::create(duration, s, s); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy) { return makeAction<ScaleBy>(duration, sx, sy); }

ScaleBy* ScaleBy::clone() const { return ScaleBy::create(_duration, _endScaleX, _endScaleY); }

// The reverse uses reciprocal factors, e.g. 2 becomes 0.5.
ScaleBy* ScaleBy::reverse() const { return ScaleBy::create(_duration, 1.0f / _endScaleX, 1.0f / _endScaleY); }

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // Here the end scale fields hold factors, and the delta is the growth from start to start ×
    // factor. Example: start 2 with factor 1.5 gives delta 1 and ends at 3.
    _deltaX = _startScaleX * _endScaleX - _startScaleX;
    _deltaY = _startScaleY * _endScaleY - _startScaleY;
}

// ---------------------------------------------------------------------------------------

Blink* Blink::create(float duration, int blinks) { return makeAction<Blink>(duration, blinks); }

bool Blink::initWithDuration(float duration, int blinks)
{
    if (blinks <= 0) {
        CCLOG("Blink: the number of blinks must be positive");
        return false;
    }
    ActionInterval::initWithDuration(duration);
    _times = blinks;
    return true;
}

Blink* Blink::clone() const { return Blink::create(_duration, _times); }

Blink* Blink::reverse() const { return Blink::create(_duration, _times); }

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The visibility seen at start is put back by stop.
    _originalState = target->isVisible();
}

void Blink::stop()
{
    if (_target != nullptr) {
        _target->setVisible(_originalState);
    }
    ActionInterval::stop();
}

void Blink::update(float time)
{
    // isDone turns true only after step's final update, so that update still runs; any later ones
    // are ignored.
    if (_target == nullptr || isDone()) {
        return;
    }
    // Each slice is hidden in its first half and shown in its second.
    const float slice = 1.0f / static_cast<float>(_times);
    // Example with 2 blinks: the slice is 0.5, t = 0.1 hides and t = 0.3 shows. At t = 1 the
    // remainder is 0 and the node is hidden until stop puts back its original visibility.
    _target->setVisible(std::fmod(time, slice) > slice / 2.0f);
}

// ---------------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return makeAction<FadeTo>(duration, opacity); }

bool FadeTo::initWithDuration(float duration, uint8_t opacity)
{
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

FadeTo* FadeTo::clone() const { return FadeTo::create(_duration, _toOpacity); }

FadeTo* FadeTo::reverse() const
{
    CCLOG("FadeTo cannot be reversed");
    return nullptr;
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (target != nullptr) {
        _fromOpacity = target->getOpacity();
    }
}

void FadeTo::update(float time)
{
    if (_target == nullptr) {
        return;
    }
    // Eases may overshoot; opacity stays within a byte.
    const float from = _fromOpacity;
    // Example: from 200 to 0 at t = 0.25 gives 150.
    _target->setOpacity(clampToByte(from + (static_cast<float>(_toOpacity) - from) * time));
}

FadeIn* FadeIn::create(float d) { return makeAction<FadeIn>(d, 255); }

FadeIn::~FadeIn() { CC_SAFE_RELEASE(_reverseAction); }

FadeIn* FadeIn::clone() const { return FadeIn::create(_duration); }

FadeTo* FadeIn::reverse() const
{
    FadeOut* action = FadeOut::create(_duration);
    // The new FadeOut retains this FadeIn and reads its start opacity when it starts; const_cast
    // is needed because reverse is const.
    action->setReverseAction(const_cast<FadeIn*>(this));
    return action;
}

void FadeIn::setReverseAction(FadeTo* ac) { assignRetained(_reverseAction, ac); }

void FadeIn::startWithTarget(Node* target)
{
    // A reversed FadeOut brings the node back to the opacity its original began from.
    _toOpacity = _reverseAction != nullptr ? _reverseAction->_fromOpacity : 255;
    FadeTo::startWithTarget(target);
}

FadeOut* FadeOut::create(float d) { return makeAction<FadeOut>(d, 0); }

FadeOut::~FadeOut() { CC_SAFE_RELEASE(_reverseAction); }

FadeOut* FadeOut::clone() const { return FadeOut::create(_duration); }

FadeTo* FadeOut::reverse() const
{
    FadeIn* action = FadeIn::create(_duration);
    action->setReverseAction(const_cast<FadeOut*>(this));
    return action;
}

void FadeOut::setReverseAction(FadeTo* ac) { assignRetained(_reverseAction, ac); }

void FadeOut::startWithTarget(Node* target)
{
    // As with FadeIn, a FadeOut made by reversing a FadeIn fades to that FadeIn's start opacity
    // instead of to 0.
    _toOpacity = _reverseAction != nullptr ? _reverseAction->_fromOpacity : 0;
    FadeTo::startWithTarget(target);
}

// ---------------------------------------------------------------------------------------

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    return makeAction<TintTo>(duration, red, green, blue);
}

TintTo* TintTo::create(float duration, const Color3B& color) { return create(duration, color.r, color.g, color.b); }

bool TintTo::initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    ActionInterval::initWithDuration(duration);
    _to = Color3B(red, green, blue);
    return true;
}

TintTo* TintTo::clone() const { return TintTo::create(_duration, _to); }

TintTo* TintTo::reverse() const
{
    CCLOG("TintTo cannot be reversed");
    return nullptr;
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (_target != nullptr) {
        _from = _target->getColor();
    }
}

void TintTo::update(float time)
{
    if (_target == nullptr) {
        return;
    }
    // Each channel is interpolated in float and clamped, e.g. 0 to 255 at t = 0.5 gives 127.
    auto channel = [time](uint8_t from, uint8_t to) {
        const float start = from;
        return clampToByte(start + (static_cast<float>(to) - start) * time);
    };
    _target->setColor(Color3B(channel(_from.r, _to.r), channel(_from.g, _to.g), channel(_from.b, _to.b)));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
    return makeAction<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
    ActionInterval::initWithDuration(duration);
    _deltaR = deltaRed;
    _deltaG = deltaGreen;
    _deltaB = deltaBlue;
    return true;
}

TintBy* TintBy::clone() const { return TintBy::create(_duration, _deltaR, _deltaG, _deltaB); }

TintBy* TintBy::reverse() const
{
    // The negation happens in int, and the cast brings it back to int16_t for create.
    return TintBy::create(_duration, static_cast<int16_t>(-_deltaR), static_cast<int16_t>(-_deltaG),
                          static_cast<int16_t>(-_deltaB));
}

void TintBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (target != nullptr) {
        const Color3B color = target->getColor();
        _fromR = color.r;
        _fromG = color.g;
        _fromB = color.b;
    }
}

void TintBy::update(float time)
{
    if (_target == nullptr) {
        return;
    }
    // Channels wrap modulo 256 as they always have; going through int keeps that defined.
    auto channel = [time](int16_t from, int16_t delta) {
        return static_cast<uint8_t>(static_cast<int>(from + delta * time) & 0xFF);
    };
    // Example: red 250 with delta 10 at t = 1 gives 260, which wraps to 4.
    _target->setColor(Color3B(channel(_fromR, _deltaR), channel(_fromG, _deltaG), channel(_fromB, _deltaB)));
}

// ---------------------------------------------------------------------------------------

DelayTime* DelayTime::create(float d) { return makeAction<DelayTime>(d); }

DelayTime* DelayTime::clone() const { return DelayTime::create(_duration); }

DelayTime* DelayTime::reverse() const { return DelayTime::create(_duration); }

// A delay only lets time pass; step still advances it and reports done.
void DelayTime::update(float) {}

// ---------------------------------------------------------------------------------------

ReverseTime* ReverseTime::create(FiniteTimeAction* action)
{
    return createAutoreleased<ReverseTime>([&](ReverseTime* reverse) { return reverse->initWithAction(action); });
}

bool ReverseTime::initWithAction(FiniteTimeAction* action)
{
    if (action == nullptr) {
        CCLOG("ReverseTime: the inner action must not be null");
        return false;
    }
    // Working on a clone means the caller's action is never started or updated by this one; a
    // failed clone fails the init.
    FiniteTimeAction* copy = action->clone();
    if (copy == nullptr) {
        return false;
    }
    ActionInterval::initWithDuration(action->getDuration());
    assignRetained(_other, copy);
    return true;
}

ReverseTime::~ReverseTime() { CC_SAFE_RELEASE(_other); }

// The stored copy is passed on, and initWithAction clones it again.
ReverseTime* ReverseTime::clone() const { return ReverseTime::create(_other); }

ReverseTime* ReverseTime::reverse() const
{
    CCLOG("ReverseTime of a ReverseTime is not supported");
    return nullptr;
}

void ReverseTime::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _other->startWithTarget(target);
}

void ReverseTime::stop()
{
    _other->stop();
    ActionInterval::stop();
}

// Time runs backwards: t = 0.25 updates the inner action at 0.75.
void ReverseTime::update(float time) { _other->update(1.0f - time); }

// ---------------------------------------------------------------------------------------

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action)
{
    return createAutoreleased<TargetedAction>(
        [&](TargetedAction* targeted) { return targeted->initWithTarget(target, action); });
}

bool TargetedAction::initWithTarget(Node* target, FiniteTimeAction* action)
{
    if (target == nullptr || action == nullptr) {
        CCLOG("TargetedAction: target and action must be non-null");
        return false;
    }
    ActionInterval::initWithDuration(action->getDuration());
    setForcedTarget(target);
    assignRetained(_action, action);
    return true;
}

TargetedAction::~TargetedAction()
{
    CC_SAFE_RELEASE(_forcedTarget);
    CC_SAFE_RELEASE(_action);
}

// The forced target is retained here and released in the destructor.
void TargetedAction::setForcedTarget(Node* forcedTarget) { assignRetained(_forcedTarget, forcedTarget); }

TargetedAction* TargetedAction::clone() const { return TargetedAction::create(_forcedTarget, _action->clone()); }

TargetedAction* TargetedAction::reverse() const
{
    FiniteTimeAction* reversed = _action->reverse();
    return reversed ? TargetedAction::create(_forcedTarget, reversed) : nullptr;
}

void TargetedAction::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The inner action runs on the forced target, while the base records the node this action was
    // started on.
    _action->startWithTarget(_forcedTarget);
}

void TargetedAction::stop()
{
    _action->stop();
    ActionInterval::stop();
}

// The inner action gets the same t unchanged; only its target differs.
void TargetedAction::update(float time) { _action->update(time); }

bool TargetedAction::isDone() const
{
    // Inside a sequence a wrapped instant action must be seen as fired, like a bare one.
    if (dynamic_cast<ActionInstant*>(_action) != nullptr) {
        return _action->isDone();
    }
    return ActionInterval::isDone();
}

NS_CC_END
