/*
 * Declares the ease actions: a base that owns one interval action and forwards start, stop and
 * update to it, and three families stamped out by macros. Within a family the classes differ only
 * in the curve they apply to time and in the class they reverse to. Fixed-curve eases take no
 * parameter, rate eases take an exponent, and elastic eases take a period. An ease is created
 * around an action and runs in its place, passing each update on with the time reshaped.
 */
#pragma once
// Ease actions wrap one interval action and feed it eased time: f(t) instead of t.
// The inner action is started with the ease and never stepped on its own.
#include "2d/CCActionInterval.h"

NS_CC_BEGIN

class ActionEase : public ActionInterval {
public:
    // Returns the held action itself, which stays owned by the ease; callers get no reference of
    // their own.
    virtual ActionInterval* getInnerAction();

    // Starts the inner action on the same target as the ease, after the base class has stored it.
    void startWithTarget(Node* target) override;
    void stop() override;
    // Overridden by every concrete ease to apply its curve; this base version passes the time
    // through unchanged.
    void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : ActionEase() = default;
    // Releases the one reference held on the inner action.
    ~ActionEase() override;
    // Fails and logs on a null action; otherwise copies its duration and retains it, releasing any
    // action held before.
    bool initWithAction(ActionInterval* action);

protected:
    // One reference is held on the wrapped action from initWithAction until destruction.
    ActionInterval* _inner = nullptr;
};

// An ease shaped by a rate (an exponent).
class EaseRateAction : public ActionEase {
public:
    // A new rate takes effect at the next update, including while the ease is running.
    void setRate(float rate) { _rate = rate; }
    float getRate() const { return _rate; }

    CC_CONSTRUCTOR_ACCESS : EaseRateAction() = default;
    // On failure the rate keeps its default of 2.
    bool initWithAction(ActionInterval* action, float rate);

protected:
    float _rate = 2.0f;
};

// Declares an ease class with a fixed curve.
#define CC_EASE_DECLARE(CLASS)                                                                                         \
    class CLASS : public ActionEase {                                                                                  \
    public:                                                                                                            \
        static CLASS* create(ActionInterval* action);                                                                  \
        CLASS* clone() const override;                                                                                 \
        ActionEase* reverse() const override;                                                                          \
        void update(float time) override;                                                                              \
                                                                                                                       \
        CC_CONSTRUCTOR_ACCESS : CLASS() = default;                                                                     \
    };

// Every class declared here has the same four members. reverse() is declared to return
// ActionEase*, so callers get the base type even though the object built is the counterpart class.
CC_EASE_DECLARE(EaseExponentialIn)
CC_EASE_DECLARE(EaseExponentialOut)
CC_EASE_DECLARE(EaseExponentialInOut)
CC_EASE_DECLARE(EaseSineIn)
CC_EASE_DECLARE(EaseSineOut)
CC_EASE_DECLARE(EaseSineInOut)
CC_EASE_DECLARE(EaseBounceIn)
CC_EASE_DECLARE(EaseBounceOut)
CC_EASE_DECLARE(EaseBounceInOut)
CC_EASE_DECLARE(EaseBackIn)
CC_EASE_DECLARE(EaseBackOut)
CC_EASE_DECLARE(EaseBackInOut)
CC_EASE_DECLARE(EaseQuadraticActionIn)
CC_EASE_DECLARE(EaseQuadraticActionOut)
CC_EASE_DECLARE(EaseQuadraticActionInOut)
CC_EASE_DECLARE(EaseCubicActionIn)
CC_EASE_DECLARE(EaseCubicActionOut)
CC_EASE_DECLARE(EaseCubicActionInOut)
CC_EASE_DECLARE(EaseQuarticActionIn)
CC_EASE_DECLARE(EaseQuarticActionOut)
CC_EASE_DECLARE(EaseQuarticActionInOut)
CC_EASE_DECLARE(EaseQuinticActionIn)
CC_EASE_DECLARE(EaseQuinticActionOut)
CC_EASE_DECLARE(EaseQuinticActionInOut)
CC_EASE_DECLARE(EaseCircleActionIn)
CC_EASE_DECLARE(EaseCircleActionOut)
CC_EASE_DECLARE(EaseCircleActionInOut)

#undef CC_EASE_DECLARE

// Declares a rate ease: t^rate and its mirrored forms.
#define CC_EASE_RATE_DECLARE(CLASS)                                                                                    \
    class CLASS : public EaseRateAction {                                                                              \
    public:                                                                                                            \
        static CLASS* create(ActionInterval* action, float rate);                                                      \
        CLASS* clone() const override;                                                                                 \
        EaseRateAction* reverse() const override;                                                                      \
        void update(float time) override;                                                                              \
                                                                                                                       \
        CC_CONSTRUCTOR_ACCESS : CLASS() = default;                                                                     \
    };

CC_EASE_RATE_DECLARE(EaseIn)
CC_EASE_RATE_DECLARE(EaseOut)
CC_EASE_RATE_DECLARE(EaseInOut)

#undef CC_EASE_RATE_DECLARE

// Springy eases; the period (default 0.3) sets how fast they oscillate.
class EaseElastic : public ActionEase {
public:
    // The period is read again at each update, so changing it while running takes effect at once.
    float getPeriod() const { return _period; }
    void setPeriod(float period) { _period = period; }

    CC_CONSTRUCTOR_ACCESS : EaseElastic() = default;
    // The period argument defaults to 0.3, the same value the field starts with.
    bool initWithAction(ActionInterval* action, float period = 0.3f);

protected:
    float _period = 0.3f;
};

// Declares an elastic ease whose create takes an optional period and whose clone and reverse carry
// that period over.
#define CC_EASE_ELASTIC_DECLARE(CLASS)                                                                                 \
    class CLASS : public EaseElastic {                                                                                 \
    public:                                                                                                            \
        static CLASS* create(ActionInterval* action, float period = 0.3f);                                             \
        CLASS* clone() const override;                                                                                 \
        EaseElastic* reverse() const override;                                                                         \
        void update(float time) override;                                                                              \
                                                                                                                       \
        CC_CONSTRUCTOR_ACCESS : CLASS() = default;                                                                     \
    };

// The three elastic eases. In and Out reverse to each other, and InOut reverses to itself.
CC_EASE_ELASTIC_DECLARE(EaseElasticIn)
CC_EASE_ELASTIC_DECLARE(EaseElasticOut)
CC_EASE_ELASTIC_DECLARE(EaseElasticInOut)

#undef CC_EASE_ELASTIC_DECLARE

NS_CC_END
