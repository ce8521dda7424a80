#pragma once
// The base of every ui widget: touch claiming and the BEGAN / MOVED / ENDED / CANCELED callbacks,
// enabled and bright states, the pressed (highlighted) look, and content size that follows the
// widget's image or label unless a custom size is used.
#include <functional>
#include <string>

#include "2d/CCProtectedNode.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCTouch.h"

NS_CC_BEGIN
namespace ui {

class Widget : public ProtectedNode {
public:
    enum class PositionType { ABSOLUTE, PERCENT };
    enum class SizeType { ABSOLUTE, PERCENT };
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class TextureResType { LOCAL = 0, PLIST = 1 };
    enum class BrightStyle { NONE = -1, NORMAL, HIGHLIGHT };

    typedef std::function<void(Ref*, Widget::TouchEventType)> ccWidgetTouchCallback;
    typedef std::function<void(Ref*)> ccWidgetClickCallback;

    CREATE_FUNC(Widget);
    bool init() override;

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style);
    bool isHighlighted() const { return _highlight; }
    void setHighlighted(bool highlight);

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

    void addTouchEventListener(const ccWidgetTouchCallback& callback) { _touchEventCallback = callback; }
    void addClickEventListener(const ccWidgetClickCallback& callback) { _clickEventListener = callback; }

    // True when a world point lies inside the widget's rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // True unless a clipping Layout above the widget hides the world point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // Parents see their children's touches (a scroll view takes over a drag this way).
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);

    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    void setContentSize(const Size& contentSize) override;
    virtual void setSizePercent(const Vec2& percent);
    const Vec2& getSizePercent() const { return _sizePercent; }
    void setSizeType(SizeType type) { _sizeType = type; }
    SizeType getSizeType() const { return _sizeType; }
    const Size& getCustomSize() const { return _customSize; }
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    virtual Size getVirtualRendererSize() const { return _contentSize; }
    virtual Node* getVirtualRenderer() { return this; }

    void setPositionPercent(const Vec2& percent);
    const Vec2& getPositionPercent();
    void setPositionType(PositionType type);
    PositionType getPositionType() const { return _positionType; }

    Widget* getWidgetParent();
    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override { return "Widget"; }

protected:
    Widget();
    ~Widget() override;

    virtual void initRenderer() {}
    virtual void onSizeChanged() {}
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // Sets the content size from the renderer when sizes follow it, else keeps the custom size.
    void updateContentSizeWithTextureSize(const Size& size);

    void pushDownEvent();
    void moveEvent();
    void releaseUpEvent();
    void cancelUpEvent();
    bool isAncestorsEnabled();
    static bool isAncestorsVisible(Node* node);

    bool _enabled = true;
    bool _bright = true;
    bool _touchEnabled = false;
    bool _highlight = false;
    bool _hitted = false;
    bool _propagateTouchEvents = true;
    bool _swallowTouches = true;
    bool _ignoreSize = false;
    bool _affectByClipping = false;
    BrightStyle _brightStyle = BrightStyle::NONE;
    SizeType _sizeType = SizeType::ABSOLUTE;
    PositionType _positionType = PositionType::ABSOLUTE;
    Vec2 _sizePercent;
    Vec2 _positionPercent;
    Size _customSize;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    ccWidgetTouchCallback _touchEventCallback;
    ccWidgetClickCallback _clickEventListener;
};

}  // namespace ui
NS_CC_END
