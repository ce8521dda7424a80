#pragma once
// A window onto a larger container node: the finger drags the container along the allowed axes,
// a throw carries on and slows down after the finger lifts, content pulled past an edge springs
// back (when bounceable), and drawing is clipped to the view rectangle.
//
// The view's own size is the view size; getContentSize()/setContentSize() are the container's,
// so setContentSize sets the scrollable area. Children added to the view go into the container.
#include "2d/CCLayer.h"
#include "extensions/ExtensionMacros.h"
#include "ui/UIScissorClip.h"
#include "ui/UIScrollMotion.h"

NS_CC_BEGIN
class EventListenerTouchOneByOne;
class Touch;
NS_CC_END

NS_CC_EXT_BEGIN

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

class ScrollView : public Layer {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL, BOTH };

    // A 200 x 200 view with an empty container.
    static ScrollView* create();
    // `container` null: an empty container is made.
    static ScrollView* create(Size size, Node* container = nullptr);

    bool init() override;
    bool initWithViewSize(Size size, Node* container = nullptr);

    // Content offset = the container's position; it lies between minContainerOffset() and
    // maxContainerOffset() unless the view is bounceable and being pulled. Animated: a short
    // linear scroll.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset() const;
    void setContentOffsetInDuration(Vec2 offset, float duration);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    Size getViewSize() const { return _viewSize; }
    void setViewSize(Size size);
    Node* getContainer() const { return _container; }
    // Replaces the container (and with it every child of the view); null is ignored.
    void setContainer(Node* container);

    Direction getDirection() const { return _direction; }
    virtual void setDirection(Direction direction) { _direction = direction; }
    bool isBounceable() const { return _bounceable; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isClippingToBounds() const { return _clippingToBounds; }
    void setClippingToBounds(bool clipping) { _clippingToBounds = clipping; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchListener != nullptr; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }

    ScrollViewDelegate* getDelegate() const { return _delegate; }
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }

    // The view rectangle in world points.
    Rect getViewRect() const;
    // Whether `node` (inside the container) is at least partly inside the view rectangle.
    bool isNodeVisible(Node* node) const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    std::string getDescription() const override { return "ScrollView"; }

    ScrollView();
    ~ScrollView() override;

protected:
    ui::ScrollLimits limits() const;
    Vec2 allowedAxes(const Vec2& delta) const;
    // The container goes to `offset` (as given) and the delegate hears of it.
    void moveContainer(const Vec2& offset);

    Node* _container = nullptr;
    Size _viewSize;
    Direction _direction = Direction::BOTH;
    bool _bounceable = true;
    bool _clippingToBounds = true;
    bool _swallowTouches = true;
    bool _dragging = false;
    bool _touchMoved = false;
    int _touchId = -1;  // the finger that drags
    EventListenerTouchOneByOne* _touchListener = nullptr;
    ScrollViewDelegate* _delegate = nullptr;
    ui::ScrollMotion _motion;
    ui::ScissorClip _clip;
};

NS_CC_EXT_END
