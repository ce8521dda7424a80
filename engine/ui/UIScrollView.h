/*
 * ScrollView is a Layout that keeps a separate inner container Layout, reached through
 * getInnerContainer, and moves that container rather than itself. Every addChild, removal and
 * child lookup is overridden, so the usual Node child calls work on the container. Timed scrolling
 * state lives in the ScrollMotion member _motion, which isAutoScrolling reads, while _scrolling
 * and _bePressed are separate flags. Children's touches reach the view through its
 * interceptTouchEvent override as well as its own onTouch handlers. The position limits come from
 * limits(), which pairs minPosition() with the zero vector, and events go to one stored callback
 * through dispatchEvent.
 */
#pragma once
// A clipping view whose inner container the finger drags along the allowed axes, with inertia,
// optional bounce, and scrolling by code. A drag that starts on a child button is taken over by
// the view once it passes a small distance: the button's press is cancelled.
#include <functional>

#include "ui/UILayout.h"
#include "ui/UIScrollMotion.h"

NS_CC_BEGIN
namespace ui {

class ScrollView : public Layout {
public:
    // The view starts VERTICAL, and in this class the virtual setDirection below only stores the
    // value.
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    // Passed as the second argument to the single callback stored by addEventListener.
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        CONTAINER_MOVED,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED
    };
    typedef std::function<void(Ref*, EventType)> ccScrollViewCallback;

    // create() from CREATE_FUNC builds the view with the protected default constructor, runs
    // init() and returns it autoreleased, or returns null when init fails.
    CREATE_FUNC(ScrollView);
    bool init() override;

    virtual void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    Layout* getInnerContainer() const { return _innerContainer; }
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaScrollEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaScrollEnabled; }
    void setScrollBarEnabled(bool enabled) { _scrollBarEnabled = enabled; }  // no bar is drawn
    bool isScrollBarEnabled() const { return _scrollBarEnabled; }
    bool isScrolling() const { return _scrolling; }
    // Reads ScrollMotion's state rather than _scrolling, so it reports timed scrolling that was
    // started by code.
    bool isAutoScrolling() const { return _motion.isActive(); }

    void scrollToBottom(float timeInSec, bool attenuated);
    void scrollToTop(float timeInSec, bool attenuated);
    void scrollToLeft(float timeInSec, bool attenuated);
    void scrollToRight(float timeInSec, bool attenuated);
    void scrollToPercentVertical(float percent, float timeInSec, bool attenuated);
    void scrollToPercentHorizontal(float percent, float timeInSec, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float timeInSec, bool attenuated);
    void jumpToBottom();
    void jumpToTop();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    void stopAutoScroll();

    // Replaces any earlier callback, because only one listener is kept.
    void addEventListener(const ccScrollViewCallback& callback) { _eventCallback = callback; }

    // Children live in the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChild(Node* child, bool cleanup = true) override;
    Vector<Node*>& getChildren() override;
    const Vector<Node*>& getChildren() const override;
    ssize_t getChildrenCount() const override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void update(float dt) override;
    void onEnter() override;
    std::string getDescription() const override { return "ScrollView"; }

protected:
    ScrollView() = default;
    void initRenderer() override;
    void onSizeChanged() override;

    Vec2 minPosition() const;  // the container's lowest allowed position (both axes <= 0)
    // clampToBounds passes a position through this pair, which runs from minPosition() up to the
    // origin.
    ScrollLimits limits() const { return {minPosition(), Vec2::ZERO}; }
    Vec2 clampToBounds(const Vec2& position) const { return limits().clamp(position); }
    Vec2 axisFilter(const Vec2& delta) const;
    void moveInnerContainer(const Vec2& delta, bool canStartBounceBack);
    void startAutoScrollTo(const Vec2& target, float timeInSec, bool attenuated);
    void handlePressLogic(Touch* touch);
    void handleMoveLogic(Touch* touch);
    void handleReleaseLogic(Touch* touch);
    void dispatchEvent(EventType event);
    void dispatchEdgeEvents(const Vec2& before, const Vec2& after);

    Layout* _innerContainer = nullptr;
    // Bounce starts off and inertia starts on, and their setters only store the flags.
    Direction _direction = Direction::VERTICAL;
    bool _bounceEnabled = false;
    bool _inertiaScrollEnabled = true;
    bool _scrollBarEnabled = true;
    // These track the finger's drag apart from _motion.
    bool _scrolling = false;
    bool _bePressed = false;
    // Starts at ScrollMotion::kDragStartInches and is measured in inches, not points.
    float _childFocusCancelOffsetInInch = ScrollMotion::kDragStartInches;
    ScrollMotion _motion;
    // Empty until addEventListener is called.
    ccScrollViewCallback _eventCallback;
};

}  // namespace ui
NS_CC_END
