/*
 * Implements the ease actions. Each holds one retained interval action, takes its duration, and
 * starts and stops it together with itself. On every update it hands the inner action the curve of
 * the normalised time instead of the time. Three macros stamp out create, clone, reverse and
 * update for the fixed-curve, rate and elastic families.
 */
#include "2d/CCActionEase.h"

#include "2d/CCTweenFunction.h"
#include "base/AutoreleasedCreate.h"
#include "base/ccMacros.h"

NS_CC_BEGIN

namespace {
// An autoreleased ease around `action`; nullptr when the inner action is missing.
template <class T, class... Params>
T* makeEase(ActionInterval* action, Params... params)
{
    // Every ease factory goes through this, passing its rate or period on to initWithAction.
    return createAutoreleased<T>([&](T* ease) { return ease->initWithAction(action, params...); });
}

// The shifted exponential curve ends at 0.999; an eased action still has to reach its end.
float exponentialInReachingEnd(float time) { return time == 1.0f ? 1.0f : tweenfunc::expoEaseIn(time); }
}  // namespace

bool ActionEase::initWithAction(ActionInterval* action)
{
    // This check is also reached from reverse() and clone() when the inner action gives back
    // nullptr.
    if (action == nullptr) {
        CCLOG("An ease needs an inner action");
        return false;
    }
    // The ease lasts exactly as long as the action it wraps.
    ActionInterval::initWithDuration(action->getDuration());
    // The new action is retained before the old one is released, and is then held until the
    // destructor.
    action->retain();
    CC_SAFE_RELEASE(_inner);
    _inner = action;
    return true;
}

ActionEase::~ActionEase() { CC_SAFE_RELEASE(_inner); }

ActionInterval* ActionEase::getInnerAction() { return _inner; }

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The inner action gets the target only after the base class has stored it in _target.
    _inner->startWithTarget(_target);
}

void ActionEase::stop()
{
    // Stops the inner action first, then detaches this one.
    _inner->stop();
    ActionInterval::stop();
}

// Without a curve the time goes through unchanged, which makes a linear ease.
void ActionEase::update(float time) { _inner->update(time); }

bool EaseRateAction::initWithAction(ActionInterval* action, float rate)
{
    // When the base init fails, the rate is left at its default.
    if (!ActionEase::initWithAction(action)) {
        return false;
    }
    // The rate feeds the curve on each update, and reverse() inverts it: rate 2 reverses to 0.5.
    _rate = rate;
    return true;
}

bool EaseElastic::initWithAction(ActionInterval* action, float period)
{
    if (!ActionEase::initWithAction(action)) {
        return false;
    }
    // Elastic clone() and reverse() pass this period on unchanged.
    _period = period;
    return true;
}

// Defines an ease with a fixed curve; reverse() wraps the reversed inner action in REVERSE.
#define CC_EASE_DEFINE(CLASS, CURVE, REVERSE)                                                                          \
    CLASS* CLASS::create(ActionInterval* action) { return makeEase<CLASS>(action); }                                   \
    CLASS* CLASS::clone() const { return CLASS::create(_inner->clone()); }                                             \
    ActionEase* CLASS::reverse() const { return REVERSE::create(_inner->reverse()); }                                  \
    void CLASS::update(float time) { _inner->update(CURVE(time)); }

// Exponential-in gets the wrapper that maps t = 1 to exactly 1. In each line the third name is the
// class reverse() builds around the reversed inner action: an In reverses to its Out and back, and
// an InOut to itself. clone() and reverse() build on the inner action's own clone() and reverse();
// when either gives nullptr, initWithAction logs and fails.
CC_EASE_DEFINE(EaseExponentialIn, exponentialInReachingEnd, EaseExponentialOut)
CC_EASE_DEFINE(EaseExponentialOut, tweenfunc::expoEaseOut, EaseExponentialIn)
CC_EASE_DEFINE(EaseExponentialInOut, tweenfunc::expoEaseInOut, EaseExponentialInOut)
CC_EASE_DEFINE(EaseSineIn, tweenfunc::sineEaseIn, EaseSineOut)
CC_EASE_DEFINE(EaseSineOut, tweenfunc::sineEaseOut, EaseSineIn)
CC_EASE_DEFINE(EaseSineInOut, tweenfunc::sineEaseInOut, EaseSineInOut)
CC_EASE_DEFINE(EaseBounceIn, tweenfunc::bounceEaseIn, EaseBounceOut)
CC_EASE_DEFINE(EaseBounceOut, tweenfunc::bounceEaseOut, EaseBounceIn)
CC_EASE_DEFINE(EaseBounceInOut, tweenfunc::bounceEaseInOut, EaseBounceInOut)
CC_EASE_DEFINE(EaseBackIn, tweenfunc::backEaseIn, EaseBackOut)
CC_EASE_DEFINE(EaseBackOut, tweenfunc::backEaseOut, EaseBackIn)
CC_EASE_DEFINE(EaseBackInOut, tweenfunc::backEaseInOut, EaseBackInOut)
// The polynomial families reverse to their own class (an In stays an In).
CC_EASE_DEFINE(EaseQuadraticActionIn, tweenfunc::quadraticIn, EaseQuadraticActionIn)
CC_EASE_DEFINE(EaseQuadraticActionOut, tweenfunc::quadraticOut, EaseQuadraticActionOut)
CC_EASE_DEFINE(EaseQuadraticActionInOut, tweenfunc::quadraticInOut, EaseQuadraticActionInOut)
CC_EASE_DEFINE(EaseCubicActionIn, tweenfunc::cubicEaseIn, EaseCubicActionIn)
CC_EASE_DEFINE(EaseCubicActionOut, tweenfunc::cubicEaseOut, EaseCubicActionOut)
CC_EASE_DEFINE(EaseCubicActionInOut, tweenfunc::cubicEaseInOut, EaseCubicActionInOut)
CC_EASE_DEFINE(EaseQuarticActionIn, tweenfunc::quartEaseIn, EaseQuarticActionIn)
CC_EASE_DEFINE(EaseQuarticActionOut, tweenfunc::quartEaseOut, EaseQuarticActionOut)
CC_EASE_DEFINE(EaseQuarticActionInOut, tweenfunc::quartEaseInOut, EaseQuarticActionInOut)
CC_EASE_DEFINE(EaseQuinticActionIn, tweenfunc::quintEaseIn, EaseQuinticActionIn)
CC_EASE_DEFINE(EaseQuinticActionOut, tweenfunc::quintEaseOut, EaseQuinticActionOut)
CC_EASE_DEFINE(EaseQuinticActionInOut, tweenfunc::quintEaseInOut, EaseQuinticActionInOut)
CC_EASE_DEFINE(EaseCircleActionIn, tweenfunc::circEaseIn, EaseCircleActionIn)
CC_EASE_DEFINE(EaseCircleActionOut, tweenfunc::circEaseOut, EaseCircleActionOut)
CC_EASE_DEFINE(EaseCircleActionInOut, tweenfunc::circEaseInOut, EaseCircleActionInOut)

#undef CC_EASE_DEFINE

// Rate eases reverse to the same class with the reciprocal rate.
#define CC_EASE_RATE_DEFINE(CLASS, CURVE)                                                                              \
    CLASS* CLASS::create(ActionInterval* action, float rate) { return makeEase<CLASS>(action, rate); }                 \
    CLASS* CLASS::clone() const { return CLASS::create(_inner->clone(), _rate); }                                      \
    EaseRateAction* CLASS::reverse() const { return CLASS::create(_inner->reverse(), 1.0f / _rate); }                  \
    void CLASS::update(float time) { _inner->update(CURVE(time, _rate)); }

CC_EASE_RATE_DEFINE(EaseIn, tweenfunc::easeIn)
CC_EASE_RATE_DEFINE(EaseOut, tweenfunc::easeOut)
CC_EASE_RATE_DEFINE(EaseInOut, tweenfunc::easeInOut)

#undef CC_EASE_RATE_DEFINE

// Elastic eases keep their period when reversed.
#define CC_EASE_ELASTIC_DEFINE(CLASS, CURVE, REVERSE)                                                                  \
    CLASS* CLASS::create(ActionInterval* action, float period) { return makeEase<CLASS>(action, period); }             \
    CLASS* CLASS::clone() const { return CLASS::create(_inner->clone(), _period); }                                    \
    EaseElastic* CLASS::reverse() const { return REVERSE::create(_inner->reverse(), _period); }                        \
    void CLASS::update(float time) { _inner->update(CURVE(time, _period)); }

CC_EASE_ELASTIC_DEFINE(EaseElasticIn, tweenfunc::elasticEaseIn, EaseElasticOut)
CC_EASE_ELASTIC_DEFINE(EaseElasticOut, tweenfunc::elasticEaseOut, EaseElasticIn)
CC_EASE_ELASTIC_DEFINE(EaseElasticInOut, tweenfunc::elasticEaseInOut, EaseElasticInOut)

#undef CC_EASE_ELASTIC_DEFINE

NS_CC_END
