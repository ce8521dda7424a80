/*
 * Implements the scroll view. Touch handlers turn finger movement into container moves, a
 * ScrollMotion stepped every frame carries throws, bounces and animated offsets onward, and visit
 * clips drawing to the view rectangle. Every position change goes through moveContainer, which
 * also tells the delegate. limits() derives the allowed offset range from the view size and the
 * container's size, scale and anchor, and both dragging and clamping use it.
 */
#include "extensions/GUI/CCScrollView/CCScrollView.h"

#include <algorithm>

#include "base/AutoreleasedCreate.h"
#include "base/CCTouch.h"
#include "ui/UITouchListening.h"

NS_CC_EXT_BEGIN

namespace {
// Spring back inside the edges, and animated offsets, take this long (seconds).
const float kBounceDuration = 0.15f;
const Size kDefaultViewSize(200.0f, 200.0f);
// Means that no finger owns the drag; onTouchBegan refuses any touch while _touchId differs from
// it.
const int kNoTouch = -1;
}  // namespace

ScrollView::ScrollView() = default;

ScrollView::~ScrollView()
{
    CC_SAFE_RELEASE(_container);
    // The dispatcher forgets this node's listeners as the node goes.
    CC_SAFE_RELEASE(_touchListener);
}

ScrollView* ScrollView::create() { return create(kDefaultViewSize, nullptr); }

ScrollView* ScrollView::create(Size size, Node* container)
{
    return createAutoreleased<ScrollView>([&](ScrollView* view) { return view->initWithViewSize(size, container); });
}

bool ScrollView::init() { return initWithViewSize(kDefaultViewSize, nullptr); }

bool ScrollView::initWithViewSize(Size size, Node* container)
{
    if (!Layer::init()) return false;
    _viewSize = size;
    // A null container is replaced by an empty Layer because setContainer ignores null and later
    // methods such as getContentOffset dereference _container.
    setContainer(container != nullptr ? container : Layer::create());
    setTouchEnabled(true);
    return true;
}

// --------------------------------------------------------------------------------------------
// Container and offsets

void ScrollView::setViewSize(Size size)
{
    _viewSize = size;
    Layer::setContentSize(size);
}

void ScrollView::setContainer(Node* container)
{
    if (container == nullptr) return;
    removeAllChildrenWithCleanup(true);
    // The new container is retained before the old one is released, so passing in the current
    // container again does not free it partway through.
    container->retain();
    CC_SAFE_RELEASE(_container);
    _container = container;
    // The offset is the container's bottom-left corner.
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2::ZERO);
    Layer::addChild(_container);
    setViewSize(_viewSize);
}

void ScrollView::setContentSize(const Size& size)
{
    if (_container != nullptr) {
        _container->setContentSize(size);
    } else {
        Layer::setContentSize(size);
    }
}

const Size& ScrollView::getContentSize() const
{
    return _container != nullptr ? _container->getContentSize() : Layer::getContentSize();
}

Vec2 ScrollView::getContentOffset() const { return _container->getPosition(); }

Vec2 ScrollView::minContainerOffset() const
{
    Vec2 anchor = _container->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : _container->getAnchorPoint();
    // Example: with a 200-wide view and a 500-wide container at scale 1 and anchor 0, min x = 200
    // - 500 = -300, which puts the container's right edge on the view's right edge.
    float width = _container->getContentSize().width * _container->getScaleX();
    float height = _container->getContentSize().height * _container->getScaleY();
    return Vec2(_viewSize.width - (1.0f - anchor.x) * width, _viewSize.height - (1.0f - anchor.y) * height);
}

Vec2 ScrollView::maxContainerOffset() const
{
    Vec2 anchor = _container->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : _container->getAnchorPoint();
    return Vec2(anchor.x * _container->getContentSize().width * _container->getScaleX(),
                anchor.y * _container->getContentSize().height * _container->getScaleY());
}

ui::ScrollLimits ScrollView::limits() const
{
    // A container smaller than the view stays at the maximum offset (its bottom-left corner
    // on the view's).
    Vec2 low = minContainerOffset();
    Vec2 high = maxContainerOffset();
    // Example: with a 200 view and a 150 container at anchor 0, min is 50 and max is 0, so the
    // range becomes [0, 0] and low never exceeds high.
    return {Vec2(std::min(low.x, high.x), std::min(low.y, high.y)), high};
}

void ScrollView::setContentOffset(Vec2 offset, bool animated)
{
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    _motion.stop();
    // A bounceable view accepts any offset as given; otherwise the offset is clamped into
    // limits().
    moveContainer(_bounceable ? offset : limits().clamp(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float duration)
{
    // The scroll starts from the current offset, and the container only moves as update steps
    // _motion, which happens after onEnter has scheduled update.
    _motion.scrollTo(getContentOffset(), offset, duration, false);
}

void ScrollView::moveContainer(const Vec2& offset)
{
    _container->setPosition(offset);
    if (_delegate != nullptr) _delegate->scrollViewDidScroll(this);
}

void ScrollView::onEnter()
{
    Layer::onEnter();
    scheduleUpdate();
}

void ScrollView::update(float dt)
{
    Vec2 next;
    // The container moves only on frames whose step is not IDLE, so a resting view does not call
    // the delegate every frame.
    if (_motion.step(dt, next) != ui::ScrollMotion::Step::IDLE) moveContainer(next);
}

Vec2 ScrollView::allowedAxes(const Vec2& delta) const
{
    // Keeps only the delta components that the direction allows; for example, HORIZONTAL turns (5,
    // 3) into (5, 0), and NONE gives zero.
    switch (_direction) {
    case Direction::HORIZONTAL: return Vec2(delta.x, 0.0f);
    case Direction::VERTICAL: return Vec2(0.0f, delta.y);
    case Direction::BOTH: return delta;
    case Direction::NONE: break;
    }
    return Vec2::ZERO;
}

// --------------------------------------------------------------------------------------------
// Children go to the container

void ScrollView::addChild(Node* child) { addChild(child, child->getLocalZOrder(), child->getTag()); }

void ScrollView::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child->getTag()); }

void ScrollView::addChild(Node* child, int localZOrder, int tag)
{
    // The container itself, and anything added before a container exists, goes onto the layer;
    // everything else goes into the container so that it scrolls.
    if (child == _container || _container == nullptr) {
        Layer::addChild(child, localZOrder, tag);
    } else {
        _container->addChild(child, localZOrder, tag);
    }
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (child == _container || _container == nullptr) {
        Layer::addChild(child, localZOrder, name);
    } else {
        _container->addChild(child, localZOrder, name);
    }
}

// --------------------------------------------------------------------------------------------
// Clipping

Rect ScrollView::getViewRect() const { return ui::ScissorClip::worldBox(this, _viewSize); }

bool ScrollView::isNodeVisible(Node* node) const
{
    // intersectsRect uses strict comparisons, so a node whose box only touches the view's edge
    // counts as visible.
    return node != nullptr && getViewRect().intersectsRect(ui::ScissorClip::worldBox(node, node->getContentSize()));
}

void ScrollView::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible) return;
    if (!_clippingToBounds) {
        Layer::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The clip brackets the whole layer visit, so the container and all its children are cut to
    // the view rectangle.
    _clip.begin(renderer, _globalZOrder, getViewRect());
    Layer::visit(renderer, parentTransform, parentFlags);
    _clip.end(renderer, _globalZOrder);
}

// --------------------------------------------------------------------------------------------
// Touches

void ScrollView::setTouchEnabled(bool enabled)
{
    // Setting the current state again does nothing; a real change drops any drag in progress.
    if (enabled == isTouchEnabled()) return;
    _dragging = false;
    _touchMoved = false;
    _touchId = kNoTouch;
    if (enabled) {
        _touchListener = ui::listenToTouches(this, _swallowTouches);
    } else {
        ui::stopListeningToTouches(this, _touchListener);
    }
}

void ScrollView::setSwallowTouches(bool swallow)
{
    _swallowTouches = swallow;
    if (_touchListener != nullptr) _touchListener->setSwallowTouches(swallow);
}

bool ScrollView::onTouchBegan(Touch* touch, Event*)
{
    // One finger drags; a second one is left to others.
    if (_touchId != kNoTouch || !ui::isVisibleWithAncestors(this) ||
        !getViewRect().containsPoint(touch->getLocation())) {
        // Returning false declines the touch, so the one-by-one listener sends this view no move
        // or end for it.
        return false;
    }
    _touchId = touch->getID();
    _dragging = true;
    _touchMoved = false;
    _motion.press();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*)
{
    if (touch->getID() != _touchId) return;
    if (!_touchMoved) {
        // A small wobble of a tap does not scroll.
        Vec2 travel = allowedAxes(touch->getLocation() - touch->getStartLocation());
        // Travel is measured from where the touch began and only along the allowed axes, so
        // movement across a forbidden axis never counts toward the threshold.
        if (ui::ScrollMotion::screenInches(travel.length()) < ui::ScrollMotion::kDragStartInches) return;
        _touchMoved = true;
    }
    // The container moves in this view's space, whatever scale the view is shown at.
    Vec2 delta =
        allowedAxes(convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation()));
    _motion.noteMove(delta);
    moveContainer(limits().drag(getContentOffset(), delta, _bounceable));
}

void ScrollView::onTouchEnded(Touch* touch, Event*)
{
    if (touch->getID() != _touchId) return;
    if (_touchMoved) {
        // Only a touch that passed the drag threshold hands its offset and limits to _motion for
        // the movement after the finger lifts; a tap does not.
        _motion.release(getContentOffset(), limits(), true, kBounceDuration);
    }
    _touchId = kNoTouch;
    _dragging = false;
    _touchMoved = false;
}

// A cancelled touch finishes exactly like a lifted one, release into _motion included.
void ScrollView::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

NS_CC_EXT_END
