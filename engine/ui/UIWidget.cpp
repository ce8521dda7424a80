/*
 * Widget decides whether to claim a touch and then turns its phases into BEGAN, MOVED, ENDED or
 * CANCELED callbacks and a click. A touch is claimed only when this widget and every ancestor are
 * visible and enabled, the point hits the widget's rectangle, and no clipping Layout above hides
 * it. Each phase is first handed to parent widgets through interceptTouchEvent, so a container can
 * take over a drag. The highlight state drives the normal, pressed and disabled look hooks through
 * setBrightStyle. Sizing keeps a custom size next to the renderer's size, with percent sizes and
 * positions measured against the parent.
 */
#include "ui/UIWidget.h"

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "ui/UILayout.h"
#include "ui/UITouchListening.h"

NS_CC_BEGIN
namespace ui {

Widget::Widget() = default;

// Unregisters and releases the touch listener if one is held.
Widget::~Widget() { setTouchEnabled(false); }

bool Widget::init()
{
    // initRenderer runs before ignoreContentAdaptWithSize(true), so the renderer's size exists
    // when the widget adopts it. _ignoreSize starts false, so that call is never skipped here.
    if (!ProtectedNode::init()) return false;
    initRenderer();
    setBright(true);
    ignoreContentAdaptWithSize(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void Widget::onEnter()
{
    ProtectedNode::onEnter();
    // The parent's size is known once the widget is on stage, so the stored percent is turned into
    // a position here.
    if (_positionType == PositionType::PERCENT) setPositionPercent(_positionPercent);
}

void Widget::onExit()
{
    // Widgets stop their per-frame update when they leave the stage.
    unscheduleUpdate();
    ProtectedNode::onExit();
}

// --------------------------------------------------------------------------------------------
// States and looks

void Widget::setEnabled(bool enabled)
{
    // Disabling also removes brightness, which shows the disabled look.
    _enabled = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright)
{
    _bright = bright;
    if (_bright) {
        // Resetting to NONE first means setBrightStyle(NORMAL) does not return early, so the
        // normal look hook runs even when the style was already NORMAL.
        _brightStyle = BrightStyle::NONE;
        setBrightStyle(BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style)
{
    // Repeated calls fire no hook, and NONE fires none at all.
    if (_brightStyle == style) return;
    _brightStyle = style;
    if (style == BrightStyle::NORMAL) onPressStateChangedToNormal();
    if (style == BrightStyle::HIGHLIGHT) onPressStateChangedToPressed();
}

void Widget::setHighlighted(bool highlight)
{
    if (highlight == _highlight) return;
    _highlight = highlight;
    if (_bright) {
        setBrightStyle(_highlight ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
    } else {
        // A widget that is not bright keeps its disabled look whatever its touch does.
        onPressStateChangedToDisabled();
    }
}

// --------------------------------------------------------------------------------------------
// Touches

void Widget::setTouchEnabled(bool enabled)
{
    // The listener is made or removed only when the flag changes, so it is never registered twice.
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    if (_touchEnabled) {
        _touchListener = listenToTouches(this, _swallowTouches);
    } else {
        stopListeningToTouches(this, _touchListener);
    }
}

void Widget::setSwallowTouches(bool swallow)
{
    _swallowTouches = swallow;
    // A live listener is updated at once; otherwise the flag is used at the next enable.
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

bool Widget::isSwallowTouches() const { return _swallowTouches; }

bool Widget::hitTest(const Vec2& worldPoint) const
{
    // The point is tested in node space against a rectangle from the origin to the content size.
    // For example, a 100x40 widget contains the local point (50, 20) whatever its anchor.
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const
{
    // Walks every ancestor and fails on the first clipping Layout whose own hitTest misses the
    // point.
    for (const Node* node = getParent(); node != nullptr; node = node->getParent()) {
        auto* layout = dynamic_cast<const Layout*>(node);
        if (layout && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::isAncestorsEnabled()
{
    for (Node* node = getParent(); node != nullptr; node = node->getParent()) {
        auto* widget = dynamic_cast<Widget*>(node);
        // Ancestors that are not Widgets are skipped.
        if (widget && !widget->isEnabled()) return false;
    }
    return true;
}

bool Widget::isAncestorsVisible(Node* node) { return isVisibleWithAncestors(node); }

bool Widget::onTouchBegan(Touch* touch, Event* /*event*/)
{
    // Cleared on every touch, so a failed check never reuses an earlier hit. Returning false
    // leaves the touch unclaimed, and this listener then gets no move or end phases for it.
    _hitted = false;
    if (isVisible() && isEnabled() && isAncestorsEnabled() && isAncestorsVisible(this)) {
        _touchBeganPosition = touch->getLocation();
        _hitted = hitTest(_touchBeganPosition) && isClippingParentContainsPoint(_touchBeganPosition);
    }
    if (!_hitted) return false;
    // The order is: show the pressed look, let parent widgets see BEGAN, then run the callback.
    setHighlighted(true);
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* /*event*/)
{
    _touchMovePosition = touch->getLocation();
    // The highlight follows whether the finger is still inside the rectangle, without the clipping
    // check used at the start.
    setHighlighted(hitTest(_touchMovePosition));
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::MOVED, this, touch);
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event* /*event*/)
{
    _touchEndPosition = touch->getLocation();
    // The callbacks below may remove this widget; keep it alive until they return.
    retain();
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // Read before setHighlighted(false) clears it. A finger lifted inside gives ENDED plus the
    // click; one lifted outside gives CANCELED.
    bool highlighted = _highlight;
    setHighlighted(false);
    if (highlighted) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
    release();
}

void Widget::onTouchCancelled(Touch* touch, Event* /*event*/)
{
    retain();
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    setHighlighted(false);
    cancelUpEvent();
    release();
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

void Widget::pushDownEvent()
{
    // Each event helper holds a retain across its callbacks, so the widget survives a callback
    // that removes it.
    retain();
    if (_touchEventCallback) _touchEventCallback(this, TouchEventType::BEGAN);
    release();
}

void Widget::moveEvent()
{
    retain();
    if (_touchEventCallback) _touchEventCallback(this, TouchEventType::MOVED);
    release();
}

void Widget::releaseUpEvent()
{
    retain();
    if (_touchEventCallback) _touchEventCallback(this, TouchEventType::ENDED);
    if (_clickEventListener) _clickEventListener(this);
    release();
}

void Widget::cancelUpEvent()
{
    retain();
    if (_touchEventCallback) _touchEventCallback(this, TouchEventType::CANCELED);
    release();
}

// Null when the parent is not a Widget, which ends the chain of interceptTouchEvent calls.
Widget* Widget::getWidgetParent() { return dynamic_cast<Widget*>(getParent()); }

// --------------------------------------------------------------------------------------------
// Size and position

void Widget::setContentSize(const Size& contentSize)
{
    // The custom size is always stored, even when the renderer's size is the one applied.
    _customSize = contentSize;
    // The size is taken first: a widget without a renderer of its own (a plain container) reports
    // its content size as its renderer's, so it keeps the size it is given.
    ProtectedNode::setContentSize(contentSize);
    Size applied = _ignoreSize ? getVirtualRendererSize() : contentSize;
    if (Node* parent = getParent()) {
        Size parentSize = parent->getContentSize();
        // Measured from the custom size, and zero on a side where the parent has no size. For
        // example, 50x25 in a 200x100 parent gives (0.25, 0.25).
        _sizePercent = Vec2(parentSize.width > 0 ? _customSize.width / parentSize.width : 0.0f,
                            parentSize.height > 0 ? _customSize.height / parentSize.height : 0.0f);
    }
    ProtectedNode::setContentSize(applied);
    onSizeChanged();
}

void Widget::setSizePercent(const Vec2& percent)
{
    _sizePercent = percent;
    Size size = _customSize;
    if (Node* parent = getParent()) {
        // For example, percent (0.5, 1) in a 200x100 parent gives 100x100. Without a parent the
        // current custom size is kept.
        size = Size(parent->getContentSize().width * percent.x, parent->getContentSize().height * percent.y);
    }
    setContentSize(size);
}

void Widget::ignoreContentAdaptWithSize(bool ignore)
{
    if (_ignoreSize == ignore) return;
    _ignoreSize = ignore;
    // Switches between the renderer's size and the stored custom size without changing the custom
    // size.
    ProtectedNode::setContentSize(_ignoreSize ? getVirtualRendererSize() : _customSize);
    onSizeChanged();
}

void Widget::updateContentSizeWithTextureSize(const Size& size)
{
    ProtectedNode::setContentSize(_ignoreSize ? size : _customSize);
    onSizeChanged();
}

void Widget::setPositionPercent(const Vec2& percent)
{
    _positionPercent = percent;
    if (Node* parent = getParent()) {
        Size parentSize = parent->getContentSize();
        // Without a parent the percent is only stored, and onEnter applies it later when the type
        // is PERCENT. For example, (0.5, 0.5) in a 200x100 parent gives (100, 50).
        setPosition(parentSize.width * percent.x, parentSize.height * percent.y);
    }
}

const Vec2& Widget::getPositionPercent()
{
    if (Node* parent = getParent()) {
        Size parentSize = parent->getContentSize();
        // Recomputed from the current position, so it reflects any later setPosition; a side where
        // the parent has zero size gives 0.
        _positionPercent = Vec2(parentSize.width > 0 ? getPositionX() / parentSize.width : 0.0f,
                                parentSize.height > 0 ? getPositionY() / parentSize.height : 0.0f);
    }
    return _positionPercent;
}

void Widget::setPositionType(PositionType type)
{
    _positionType = type;
    // Choosing PERCENT applies the stored percent at once.
    if (type == PositionType::PERCENT) setPositionPercent(_positionPercent);
}

}  // namespace ui
NS_CC_END
