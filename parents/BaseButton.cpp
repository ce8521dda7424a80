/*
 * A touchable widget, anchored at its bottom-left corner, that routes touch phases to three
 * overridable hooks. By default, pressing fades it to a dimmed opacity, and releasing or
 * cancelling fades it back.
 */
#include "parents/BaseButton.h"

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "common/ActionHelpers.h"

namespace {
const float kFadeSeconds = 0.1f;
const int kPressedOpacity = 150;
}  // namespace

bool BaseButton::init()
{
    if (!cocos2d::ui::Widget::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(cocos2d::Vec2(0.0f, 0.0f));
    setPosition(cocos2d::Vec2(0.0f, 0.0f));
    // Cascading opacity lets the fade dim the button's child nodes as well.
    setCascadeOpacityEnabled(true);
    setTouchEnabled(true);
    addTouchEventListener([this](cocos2d::Ref*, TouchEventType type) {
        switch (type) {
        case TouchEventType::BEGAN: onPressed(); break;
        case TouchEventType::ENDED: onReleased(); break;
        case TouchEventType::CANCELED: onCancelled(); break;
        // Moves are ignored, so the pressed look lasts until the touch ends or is cancelled.
        case TouchEventType::MOVED: break;
        }
    });
    return true;
}

void BaseButton::setEnabled(bool enabled) { setTouchEnabled(enabled); }

void BaseButton::onPressed() { fadePressed(); }

void BaseButton::onReleased() { fadeBack(); }

void BaseButton::onCancelled() { fadeBack(); }

void BaseButton::fadePressed()
{
    // Stopping all actions ends a fade still running, so the two fades never overlap; it also
    // stops any other action on the button.
    stopAllActions();
    runAction(createFadeToAction(kPressedOpacity, -1, kFadeSeconds));
}

void BaseButton::fadeBack()
{
    stopAllActions();
    runAction(createFadeInAction(-1, kFadeSeconds));
}

void BaseButton::setEvent(const std::string& event, const std::string& value)
{
    eventName = event;
    eventValue = value;
}
