#pragma once
// The root of every action: something that changes a node over time while the
// ActionManager steps it once per frame.
#include <string>

#include "base/CCRef.h"
#include "platform/CCPlatformMacros.h"

// Constructors and init functions stay reachable for subclasses and factories elsewhere.
#ifndef CC_CONSTRUCTOR_ACCESS
#define CC_CONSTRUCTOR_ACCESS public
#endif

NS_CC_BEGIN

class Node;
class ActionInterval;

class Action : public Ref {
public:
    static const int INVALID_TAG = -1;

    // A fresh, unstarted copy that can run on another node.
    virtual Action* clone() const;
    // An action doing the opposite; nullptr (and an assertion) where none exists.
    virtual Action* reverse() const;

    virtual std::string description() const;

    virtual bool isDone() const;
    // Binds the action to `target` and captures its start values.
    virtual void startWithTarget(Node* target);
    // Called on natural completion or by a containing action; detaches from the target.
    virtual void stop();
    // Advances by `dt` seconds of frame time.
    virtual void step(float dt);
    // Applies normalised time `time` (0 = start, 1 = end).
    virtual void update(float time);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* originalTarget) { _originalTarget = originalTarget; }

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    unsigned int getFlags() const { return _flags; }
    void setFlags(unsigned int flags) { _flags = flags; }

    CC_CONSTRUCTOR_ACCESS : Action() = default;
    ~Action() override = default;

protected:
    Node* _originalTarget = nullptr;
    Node* _target = nullptr;
    int _tag = INVALID_TAG;
    unsigned int _flags = 0;
};

// An action with a known length in seconds; only these can go into sequences and spawns.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    FiniteTimeAction* reverse() const override;
    FiniteTimeAction* clone() const override;

    CC_CONSTRUCTOR_ACCESS : FiniteTimeAction() = default;
    ~FiniteTimeAction() override = default;

protected:
    float _duration = 0.0f;
};

// Runs an interval action faster or slower; the factor may change while it runs.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    void setInnerAction(ActionInterval* action);
    ActionInterval* getInnerAction() const { return _innerAction; }

    Speed* clone() const override;
    Speed* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;

    CC_CONSTRUCTOR_ACCESS : Speed() = default;
    ~Speed() override;
    bool initWithAction(ActionInterval* action, float speed);

protected:
    float _speed = 1.0f;
    ActionInterval* _innerAction = nullptr;
};

NS_CC_END
