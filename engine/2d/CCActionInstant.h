#pragma once
// Actions that happen at once: they fire in their single update and are then done.
#include <functional>

#include "2d/CCAction.h"
#include "math/Vec2.h"

NS_CC_BEGIN

class Node;

class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

    bool isDone() const override;
    void step(float dt) override;
    // Marks the action as fired; subclasses do their work after calling this.
    void update(float time) override;
    void startWithTarget(Node* target) override;

protected:
    // True exactly once per start: later updates of the same run (a container stepping a
    // finished child again) must not fire a second time.
    bool fireOnce();

    bool _done = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float time) override;
    ActionInstant* reverse() const override;
    Show* clone() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float time) override;
    ActionInstant* reverse() const override;
    Hide* clone() const override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float time) override;
    ToggleVisibility* reverse() const override;
    ToggleVisibility* clone() const override;
};

// Removes the target from its parent; with cleanup its actions (this one included) and
// timers go too, so nothing after it in a sequence runs.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool isNeedCleanUp = true);
    void update(float time) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;

    CC_CONSTRUCTOR_ACCESS : bool init(bool isNeedCleanUp);

protected:
    bool _isNeedCleanUp = true;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& pos);
    void update(float time) override;
    Place* reverse() const override;
    Place* clone() const override;

    CC_CONSTRUCTOR_ACCESS : bool initWithPosition(const Vec2& pos);

protected:
    Vec2 _position;
};

// Flips a Sprite horizontally; does nothing on other nodes.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool x);
    void update(float time) override;
    FlipX* reverse() const override;
    FlipX* clone() const override;

    CC_CONSTRUCTOR_ACCESS : bool initWithFlipX(bool x);

protected:
    bool _flipX = false;
};

// Flips a Sprite vertically; does nothing on other nodes.
class FlipY : public ActionInstant {
public:
    static FlipY* create(bool y);
    void update(float time) override;
    FlipY* reverse() const override;
    FlipY* clone() const override;

    CC_CONSTRUCTOR_ACCESS : bool initWithFlipY(bool y);

protected:
    bool _flipY = false;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& func);
    static CallFunc* create(Ref* target, SEL_CallFunc selector);

    virtual void execute();

    Ref* getTargetCallback() const { return _selectorTarget; }
    void setTargetCallback(Ref* sel);

    void update(float time) override;
    CallFunc* reverse() const override;
    CallFunc* clone() const override;

    CC_CONSTRUCTOR_ACCESS : CallFunc() = default;
    ~CallFunc() override;
    bool initWithFunction(const std::function<void()>& func);
    bool initWithTarget(Ref* target);

protected:
    Ref* _selectorTarget = nullptr;
    SEL_CallFunc _callFunc = nullptr;
    SEL_CallFuncN _callFuncN = nullptr;
    std::function<void()> _function;
};

// Calls a function with the node the action runs on.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(const std::function<void(Node*)>& func);
    static CallFuncN* create(Ref* target, SEL_CallFuncN selector);

    void execute() override;
    CallFuncN* clone() const override;

    CC_CONSTRUCTOR_ACCESS : CallFuncN() = default;
    bool initWithFunction(const std::function<void(Node*)>& func);
    bool initWithTarget(Ref* target, SEL_CallFuncN selector);

protected:
    std::function<void(Node*)> _functionN;
};

NS_CC_END
