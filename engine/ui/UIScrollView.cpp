/*
 * A clipping, touch-enabled Layout that scrolls an inner container Layout holding all of its
 * children. Inner-container positions run from minPosition() (the top or left end shown) up to 0
 * (the bottom or right end). Finger input goes to a ScrollMotion and moves the container directly.
 * Throws, spring-backs and code-driven scrolls are applied frame by frame in update(). Each
 * movement reports to the event callback: container moved, scrolling, edge reached, and begin or
 * end of a drag or an automatic scroll.
 */
#include "ui/UIScrollView.h"

#include <algorithm>

NS_CC_BEGIN
namespace ui {

namespace {
// Seconds a released drag past the edges takes to spring back.
const float kBounceBackDuration = 1.0f;
}  // namespace

bool ScrollView::init()
{
    if (!Layout::init()) return false;
    // Content outside the view's box is cut off.
    setClippingEnabled(true);
    setTouchEnabled(true);
    // The view handles its own touches; its children's drags reach it through interception.
    setPropagateTouchEvents(false);
    return true;
}

void ScrollView::initRenderer()
{
    Layout::initRenderer();
    _innerContainer = Layout::create();
    // Colour and opacity that reach the container pass on to the scrolled children.
    _innerContainer->setCascadeOpacityEnabled(true);
    _innerContainer->setCascadeColorEnabled(true);
    // Added as a protected child, so the addChild and getChildren overrides below, which forward
    // to the container, never list the container itself.
    addProtectedChild(_innerContainer, 1, 1);
}

void ScrollView::onEnter()
{
    Layout::onEnter();
    // update(dt) must run every frame, both to apply motion and to advance the motion's clock.
    scheduleUpdate();
}

void ScrollView::onSizeChanged()
{
    Layout::onSizeChanged();
    // Re-applying the container's own size grows it to at least the view's size and re-aligns it
    // to the top, which resets the scroll position. The null check covers a size change before the
    // container exists.
    if (_innerContainer) setInnerContainerSize(_innerContainer->getContentSize());
}

// --------------------------------------------------------------------------------------------
// Inner container

void ScrollView::setInnerContainerSize(const Size& size)
{
    // Example: a 300 x 400 view given 300 x 1000 places the container at y = -600, with its top
    // showing. A request of 200 x 200 grows to 300 x 400 at y = 0.
    Size inner(std::max(size.width, _contentSize.width), std::max(size.height, _contentSize.height));
    _innerContainer->setContentSize(inner);
    // Top-aligned and left-aligned, as a list reads.
    _innerContainer->setPosition(0.0f, _contentSize.height - inner.height);
}

const Size& ScrollView::getInnerContainerSize() const { return _innerContainer->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& position)
{
    // An unchanged position sends no CONTAINER_MOVED.
    if (position == _innerContainer->getPosition()) return;
    _innerContainer->setPosition(position);
    dispatchEvent(EventType::CONTAINER_MOVED);
}

const Vec2& ScrollView::getInnerContainerPosition() const { return _innerContainer->getPosition(); }

Vec2 ScrollView::minPosition() const
{
    const Size& inner = _innerContainer->getContentSize();
    // The upper limit is 0 on both axes. For the example above this gives (0, -600).
    return Vec2(std::min(0.0f, _contentSize.width - inner.width), std::min(0.0f, _contentSize.height - inner.height));
}

Vec2 ScrollView::axisFilter(const Vec2& delta) const
{
    switch (_direction) {
    case Direction::VERTICAL: return Vec2(0.0f, delta.y);
    case Direction::HORIZONTAL: return Vec2(delta.x, 0.0f);
    case Direction::BOTH: return delta;
    case Direction::NONE: break;
    }
    // A NONE direction filters every delta to zero, so the content never moves.
    return Vec2::ZERO;
}

void ScrollView::moveInnerContainer(const Vec2& delta, bool canGoPastEdges)
{
    Vec2 before = _innerContainer->getPosition();
    // Only finger drags pass canGoPastEdges as true, and then going past also needs bounce to be
    // enabled.
    Vec2 next = limits().drag(before, axisFilter(delta), canGoPastEdges && _bounceEnabled);
    setInnerContainerPosition(next);
    dispatchEdgeEvents(before, next);
    dispatchEvent(EventType::SCROLLING);
}

void ScrollView::dispatchEdgeEvents(const Vec2& before, const Vec2& after)
{
    Vec2 low = minPosition();
    // An event fires only when the position crosses onto or past an edge from strictly inside it,
    // not on every frame spent at the edge.
    if (after.y <= low.y && before.y > low.y) dispatchEvent(EventType::SCROLL_TO_TOP);
    if (after.y >= 0.0f && before.y < 0.0f) dispatchEvent(EventType::SCROLL_TO_BOTTOM);
    if (after.x >= 0.0f && before.x < 0.0f) dispatchEvent(EventType::SCROLL_TO_LEFT);
    if (after.x <= low.x && before.x > low.x) dispatchEvent(EventType::SCROLL_TO_RIGHT);
}

void ScrollView::dispatchEvent(EventType event)
{
    if (!_eventCallback) return;
    // Holding a reference keeps the view alive if the callback removes it from the scene.
    retain();
    _eventCallback(this, event);
    release();
}

// --------------------------------------------------------------------------------------------
// Scrolling by code

void ScrollView::startAutoScrollTo(const Vec2& target, float timeInSec, bool attenuated)
{
    Vec2 destination = clampToBounds(target);
    // A zero or negative time jumps at once, cancels any running motion and sends edge events, but
    // no SCROLLING or AUTOSCROLL_ENDED.
    if (timeInSec <= 0.0f) {
        stopAutoScroll();
        Vec2 before = _innerContainer->getPosition();
        setInnerContainerPosition(destination);
        dispatchEdgeEvents(before, destination);
        return;
    }
    // The motion starts from the current position, and update() moves the container toward the
    // target.
    _motion.scrollTo(_innerContainer->getPosition(), destination, timeInSec, attenuated);
}

void ScrollView::stopAutoScroll() { _motion.stop(); }

void ScrollView::scrollToBottom(float timeInSec, bool attenuated)
{
    // A y of 0 shows the bottom end of the content.
    startAutoScrollTo(Vec2(_innerContainer->getPositionX(), 0.0f), timeInSec, attenuated);
}

void ScrollView::scrollToTop(float timeInSec, bool attenuated)
{
    startAutoScrollTo(Vec2(_innerContainer->getPositionX(), minPosition().y), timeInSec, attenuated);
}

void ScrollView::scrollToLeft(float timeInSec, bool attenuated)
{
    startAutoScrollTo(Vec2(0.0f, _innerContainer->getPositionY()), timeInSec, attenuated);
}

void ScrollView::scrollToRight(float timeInSec, bool attenuated)
{
    startAutoScrollTo(Vec2(minPosition().x, _innerContainer->getPositionY()), timeInSec, attenuated);
}

// 0 % is the top (or the left), 100 % the bottom (or the right).
void ScrollView::scrollToPercentVertical(float percent, float timeInSec, bool attenuated)
{
    // Example: min.y = -600 and 25 % give -450; 0 % gives -600 (the top) and 100 % gives 0.
    float y = minPosition().y * (1.0f - percent / 100.0f);
    startAutoScrollTo(Vec2(_innerContainer->getPositionX(), y), timeInSec, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float timeInSec, bool attenuated)
{
    // Horizontal runs the other way: 0 % gives x = 0 (the left) and 100 % gives min.x.
    float x = minPosition().x * percent / 100.0f;
    startAutoScrollTo(Vec2(x, _innerContainer->getPositionY()), timeInSec, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float timeInSec, bool attenuated)
{
    Vec2 low = minPosition();
    startAutoScrollTo(Vec2(low.x * percent.x / 100.0f, low.y * (1.0f - percent.y / 100.0f)), timeInSec, attenuated);
}

// The jump variants pass time 0, which takes the immediate branch of startAutoScrollTo.
void ScrollView::jumpToBottom() { scrollToBottom(0.0f, false); }
void ScrollView::jumpToTop() { scrollToTop(0.0f, false); }
void ScrollView::jumpToLeft() { scrollToLeft(0.0f, false); }
void ScrollView::jumpToRight() { scrollToRight(0.0f, false); }
void ScrollView::jumpToPercentVertical(float percent) { scrollToPercentVertical(percent, 0.0f, false); }
void ScrollView::jumpToPercentHorizontal(float percent) { scrollToPercentHorizontal(percent, 0.0f, false); }
void ScrollView::jumpToPercentBothDirection(const Vec2& percent) { scrollToPercentBothDirection(percent, 0.0f, false); }

void ScrollView::update(float dt)
{
    Vec2 next;
    // Throws and spring-backs from release() arrive here too, so they also end with
    // AUTOSCROLL_ENDED.
    ScrollMotion::Step step = _motion.step(dt, next);
    if (step == ScrollMotion::Step::IDLE) return;
    Vec2 before = _innerContainer->getPosition();
    setInnerContainerPosition(next);
    dispatchEdgeEvents(before, next);
    dispatchEvent(EventType::SCROLLING);
    // The final position is applied before AUTOSCROLL_ENDED fires.
    if (step == ScrollMotion::Step::ARRIVED) dispatchEvent(EventType::AUTOSCROLL_ENDED);
}

// --------------------------------------------------------------------------------------------
// Touches

void ScrollView::handlePressLogic(Touch* /*touch*/)
{
    // A press stops any throw or automatic scroll in progress.
    _motion.press();
    _bePressed = true;
    _scrolling = false;
}

void ScrollView::handleMoveLogic(Touch* touch)
{
    // The step since the touch's previous location. The first move of a press also sends
    // SCROLLING_BEGAN.
    Vec2 delta = touch->getLocation() - touch->getPreviousLocation();
    if (!_scrolling) {
        _scrolling = true;
        dispatchEvent(EventType::SCROLLING_BEGAN);
    }
    // The motion gets the axis-filtered delta for the throw. moveInnerContainer filters the same
    // delta itself.
    _motion.noteMove(axisFilter(delta));
    moveInnerContainer(delta, true);
}

void ScrollView::handleReleaseLogic(Touch* /*touch*/)
{
    _bePressed = false;
    // Decides between a spring-back and a throw from where the content is now.
    _motion.release(_innerContainer->getPosition(), limits(), _inertiaScrollEnabled, kBounceBackDuration);
    if (_scrolling) {
        _scrolling = false;
        dispatchEvent(EventType::SCROLLING_ENDED);
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event)
{
    bool claimed = Layout::onTouchBegan(touch, event);
    // The press logic runs only when _hitted is set after the base handling.
    if (_hitted) handlePressLogic(touch);
    return claimed;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event)
{
    Layout::onTouchMoved(touch, event);
    handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event)
{
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event)
{
    Layout::onTouchCancelled(touch, event);
    // A cancel is treated like a lift, so content past the edges still springs back.
    handleReleaseLogic(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    // A disabled view leaves interception to the Layout behaviour.
    if (!_touchEnabled) {
        Layout::interceptTouchEvent(event, sender, touch);
        return;
    }
    switch (event) {
    case TouchEventType::BEGAN:
        _touchBeganPosition = touch->getLocation();
        // A child's press also presses the view, which stops any scroll in progress.
        handlePressLogic(touch);
        break;
    case TouchEventType::MOVED: {
        // Travel is measured from the child's own touch-began point. Once the view is scrolling,
        // every later move goes to the view.
        Vec2 travel = axisFilter(touch->getLocation() - sender->getTouchBeganPosition());
        // Past the threshold the drag belongs to the view: the child's press is cancelled.
        if (_scrolling || ScrollMotion::screenInches(travel.length()) > _childFocusCancelOffsetInInch) {
            sender->setHighlighted(false);
            handleMoveLogic(touch);
        }
        break;
    }
    case TouchEventType::ENDED:
    // Ending or cancelling a child's touch still runs the view's release, so a drag taken from a
    // child springs back or throws.
    case TouchEventType::CANCELED: handleReleaseLogic(touch); break;
    }
}

// --------------------------------------------------------------------------------------------
// Children go to the inner container

void ScrollView::addChild(Node* child) { _innerContainer->addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { _innerContainer->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) { _innerContainer->addChild(child, localZOrder, tag); }
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name)
{
    _innerContainer->addChild(child, localZOrder, name);
}
// Clears the scrolled content; the container itself stays.
void ScrollView::removeAllChildren() { _innerContainer->removeAllChildren(); }
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _innerContainer->removeAllChildrenWithCleanup(cleanup); }
void ScrollView::removeChild(Node* child, bool cleanup) { _innerContainer->removeChild(child, cleanup); }
// The container's children, not the view's own, so a caller never sees the inner container.
Vector<Node*>& ScrollView::getChildren() { return _innerContainer->getChildren(); }
const Vector<Node*>& ScrollView::getChildren() const { return _innerContainer->getChildren(); }
ssize_t ScrollView::getChildrenCount() const { return _innerContainer->getChildrenCount(); }
Node* ScrollView::getChildByTag(int tag) const { return _innerContainer->getChildByTag(tag); }
Node* ScrollView::getChildByName(const std::string& name) const { return _innerContainer->getChildByName(name); }

}  // namespace ui
NS_CC_END
