#pragma once
// Actions that run over a duration: the ActionManager steps them with the frame time and
// they apply the normalised time to their target in update().
#include <cstddef>
#include <vector>

#include "2d/CCAction.h"
#include "base/CCVector.h"
#include "base/ccTypes.h"
#include "math/Vec2.h"

NS_CC_BEGIN

class Node;
class Animation;
class SpriteFrame;

class ActionInterval : public FiniteTimeAction {
public:
    float getElapsed() const { return _elapsed; }
    void setAmplitudeRate(float amp) { _amplitudeRate = amp; }
    float getAmplitudeRate() const { return _amplitudeRate; }

    bool isDone() const override;
    // The first step after a start only marks the action as begun (the frame's dt is not
    // counted); later steps add dt. The last update always receives exactly 1.
    void step(float dt) override;
    void startWithTarget(Node* target) override;

    ActionInterval* reverse() const override = 0;
    ActionInterval* clone() const override = 0;

    // A duration of (nearly) zero becomes a tiny positive one, so the action completes on
    // its first step.
    bool initWithDuration(float d);

    CC_CONSTRUCTOR_ACCESS : ActionInterval() = default;
    ~ActionInterval() override = default;

protected:
    float _elapsed = 0.0f;
    bool _firstTick = true;
    bool _done = false;
    float _amplitudeRate = 1.0f;
};

// A zero-length action that does nothing; pads single-action sequences and spawns.
class ExtraAction : public FiniteTimeAction {
public:
    static ExtraAction* create();
    ExtraAction* clone() const override;
    ExtraAction* reverse() const override;
    void update(float time) override;
    void step(float dt) override;
};

// Runs actions one after another. Built as nested pairs; time left over when one child
// finishes flows into the next within the same frame.
class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c, nullptr): the list ends at the first null.
    template <typename... MoreActions>
    static Sequence* create(FiniteTimeAction* first, MoreActions... more)
    {
        FiniteTimeAction* list[] = {first, more...};
        return createFromList(list, sizeof(list) / sizeof(list[0]));
    }
    static Sequence* create(const Vector<FiniteTimeAction*>& arrayOfActions);
    static Sequence* createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void update(float t) override;

    CC_CONSTRUCTOR_ACCESS : Sequence() = default;
    ~Sequence() override;
    static Sequence* createFromList(FiniteTimeAction* const* list, std::size_t count);
    bool initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);

protected:
    FiniteTimeAction* _actions[2] = {nullptr, nullptr};
    float _split = 0.0f;
    int _last = -1;
};

// Runs an action `times` times; start values are captured again for every pass.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    void setInnerAction(FiniteTimeAction* action);
    FiniteTimeAction* getInnerAction() const { return _innerAction; }

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float dt) override;
    bool isDone() const override;

    CC_CONSTRUCTOR_ACCESS : Repeat() = default;
    ~Repeat() override;
    bool initWithAction(FiniteTimeAction* action, unsigned int times);

protected:
    unsigned int _times = 0;
    unsigned int _total = 0;
    float _nextDt = 0.0f;
    bool _actionInstant = false;
    FiniteTimeAction* _innerAction = nullptr;
};

// Runs an interval action again and again, carrying overshoot into the next cycle so the
// cadence stays exact. Never done; cannot go into a Sequence or Spawn.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);

    void setInnerAction(ActionInterval* action);
    ActionInterval* getInnerAction() const { return _innerAction; }

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

    CC_CONSTRUCTOR_ACCESS : RepeatForever() = default;
    ~RepeatForever() override;
    bool initWithAction(ActionInterval* action);

protected:
    ActionInterval* _innerAction = nullptr;
};

// Runs actions at the same time; the shorter of each pair is padded with a delay.
class Spawn : public ActionInterval {
public:
    // Spawn::create(a, b, c, nullptr): the list ends at the first null.
    template <typename... MoreActions>
    static Spawn* create(FiniteTimeAction* first, MoreActions... more)
    {
        FiniteTimeAction* list[] = {first, more...};
        return createFromList(list, sizeof(list) / sizeof(list[0]));
    }
    static Spawn* create(const Vector<FiniteTimeAction*>& arrayOfActions);
    static Spawn* createWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : Spawn() = default;
    ~Spawn() override;
    static Spawn* createFromList(FiniteTimeAction* const* list, std::size_t count);
    bool initWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2);

protected:
    FiniteTimeAction* _one = nullptr;
    FiniteTimeAction* _two = nullptr;
};

// Turns to an angle (clockwise degrees) the shortest way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float dstAngle);
    static RotateTo* create(float duration, float dstAngleX, float dstAngleY);

    RotateTo* clone() const override;
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : RotateTo() = default;
    bool initWithDuration(float duration, float dstAngleX, float dstAngleY);

protected:
    static void calculateAngles(float& startAngle, float& diffAngle, float dstAngle);

    Vec2 _dstAngle;
    Vec2 _startAngle;
    Vec2 _diffAngle;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    static RotateBy* create(float duration, float deltaAngleX, float deltaAngleY);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : RotateBy() = default;
    bool initWithDuration(float duration, float deltaAngleX, float deltaAngleY);

protected:
    Vec2 _deltaAngle;
    Vec2 _startAngle;
};

// Moves by an offset. Movements made by others while it runs are kept (they add up).
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& deltaPosition);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : MoveBy() = default;
    bool initWithDuration(float duration, const Vec2& deltaPosition);

protected:
    Vec2 _positionDelta;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);

    MoveTo* clone() const override;
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;

    CC_CONSTRUCTOR_ACCESS : MoveTo() = default;
    bool initWithDuration(float duration, const Vec2& position);

protected:
    Vec2 _endPosition;
};

class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float t, float sx, float sy);

    SkewTo* clone() const override;
    SkewTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : SkewTo() = default;
    bool initWithDuration(float t, float sx, float sy);

protected:
    float _skewX = 0.0f;
    float _skewY = 0.0f;
    float _startSkewX = 0.0f;
    float _startSkewY = 0.0f;
    float _endSkewX = 0.0f;
    float _endSkewY = 0.0f;
    float _deltaX = 0.0f;
    float _deltaY = 0.0f;
};

class SkewBy : public SkewTo {
public:
    static SkewBy* create(float t, float deltaSkewX, float deltaSkewY);

    SkewBy* clone() const override;
    SkewBy* reverse() const override;
    void startWithTarget(Node* target) override;

    CC_CONSTRUCTOR_ACCESS : SkewBy() = default;
    bool initWithDuration(float t, float sx, float sy);
};

// Moves by an offset along `jumps` parabolic hops of the given height.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& position, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : JumpBy() = default;
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

protected:
    Vec2 _startPosition;
    Vec2 _delta;
    float _height = 0.0f;
    int _jumps = 0;
    Vec2 _previousPos;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    JumpTo* reverse() const override;
    void startWithTarget(Node* target) override;

    CC_CONSTRUCTOR_ACCESS : JumpTo() = default;
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

protected:
    Vec2 _endPosition;
};

// Control points and end point of a cubic Bezier path.
typedef struct _ccBezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
} ccBezierConfig;

// Follows a cubic Bezier path whose points are relative to the start position.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float t, const ccBezierConfig& c);

    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : BezierBy() = default;
    bool initWithDuration(float t, const ccBezierConfig& c);

protected:
    ccBezierConfig _config;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// Follows a cubic Bezier path given in the parent's coordinates.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float t, const ccBezierConfig& c);

    BezierTo* clone() const override;
    BezierTo* reverse() const override;
    void startWithTarget(Node* target) override;

    CC_CONSTRUCTOR_ACCESS : BezierTo() = default;
    bool initWithDuration(float t, const ccBezierConfig& c);

protected:
    ccBezierConfig _toConfig;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);

    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : ScaleTo() = default;
    bool initWithDuration(float duration, float sx, float sy);

protected:
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _startScaleX = 1.0f;
    float _startScaleY = 1.0f;
    float _endScaleX = 1.0f;
    float _endScaleY = 1.0f;
    float _deltaX = 0.0f;
    float _deltaY = 0.0f;
};

// Scales linearly from the start scale to start × factor.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

    CC_CONSTRUCTOR_ACCESS : ScaleBy() = default;
};

// Hides and shows the target `times` times; the visibility it found is restored at the end.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);

    Blink* clone() const override;
    Blink* reverse() const override;
    void update(float time) override;
    void startWithTarget(Node* target) override;
    void stop() override;

    CC_CONSTRUCTOR_ACCESS : Blink() = default;
    bool initWithDuration(float duration, int blinks);

protected:
    int _times = 1;
    bool _originalState = false;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : FadeTo() = default;
    bool initWithDuration(float duration, uint8_t opacity);

protected:
    uint8_t _toOpacity = 0;
    uint8_t _fromOpacity = 0;
    friend class FadeOut;
    friend class FadeIn;
};

// FadeIn and FadeOut reverse into each other; a reversed fade returns to the opacity its
// original started from.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float d);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void setReverseAction(FadeTo* ac);

    CC_CONSTRUCTOR_ACCESS : FadeIn() = default;
    ~FadeIn() override;

protected:
    FadeTo* _reverseAction = nullptr;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float d);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void setReverseAction(FadeTo* ac);

    CC_CONSTRUCTOR_ACCESS : FadeOut() = default;
    ~FadeOut() override;

protected:
    FadeTo* _reverseAction = nullptr;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);

    TintTo* clone() const override;
    TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : TintTo() = default;
    bool initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue);

protected:
    Color3B _to;
    Color3B _from;
};

// Adds signed deltas to each colour channel; channels wrap around outside 0..255.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : TintBy() = default;
    bool initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

protected:
    int16_t _deltaR = 0, _deltaG = 0, _deltaB = 0;
    int16_t _fromR = 0, _fromG = 0, _fromB = 0;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float d);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : DelayTime() = default;
};

// Plays an action backwards in time (a copy of it, so the original stays free to run).
class ReverseTime : public ActionInterval {
public:
    static ReverseTime* create(FiniteTimeAction* action);

    ReverseTime* clone() const override;
    ReverseTime* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

    CC_CONSTRUCTOR_ACCESS : ReverseTime() = default;
    ~ReverseTime() override;
    bool initWithAction(FiniteTimeAction* action);

protected:
    FiniteTimeAction* _other = nullptr;
};

// Runs an action on another node while belonging to (pausing and stopping with) the node
// that runs this action.
class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);

    void setForcedTarget(Node* forcedTarget);
    Node* getForcedTarget() const { return _forcedTarget; }
    FiniteTimeAction* getAction() const { return _action; }

    TargetedAction* clone() const override;
    TargetedAction* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    bool isDone() const override;

    CC_CONSTRUCTOR_ACCESS : TargetedAction() = default;
    ~TargetedAction() override;
    bool initWithTarget(Node* target, FiniteTimeAction* action);

protected:
    FiniteTimeAction* _action = nullptr;
    Node* _forcedTarget = nullptr;
};

// Plays a sprite-frame animation on a Sprite; several frames may be passed in one update when
// frames are short, the last one set is what shows.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);

    void setAnimation(Animation* animation);
    Animation* getAnimation() { return _animation; }
    const Animation* getAnimation() const { return _animation; }
    int getCurrentFrameIndex() const { return _currFrameIndex; }

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    CC_CONSTRUCTOR_ACCESS : Animate() = default;
    ~Animate() override;
    bool initWithAnimation(Animation* animation);

protected:
    // Normalised start time of each frame within one pass.
    std::vector<float> _splitTimes;
    int _nextFrame = 0;
    SpriteFrame* _origFrame = nullptr;
    int _currFrameIndex = 0;
    unsigned int _executedLoops = 0;
    Animation* _animation = nullptr;
};

NS_CC_END
