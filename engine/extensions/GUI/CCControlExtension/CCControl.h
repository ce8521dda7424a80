#pragma once
// The control base class as far as scene files need it: the event kinds and the handler
// type a selector resolver hands back for a control callback. No control widgets are built
// on it (the game's buttons are ui::Button), so it carries no behaviour of its own yet.

#include "2d/CCLayer.h"
#include "extensions/ExtensionMacros.h"

NS_CC_EXT_BEGIN

class Control : public Layer {
public:
    enum class EventType {
        TOUCH_DOWN = 1 << 0,
        DRAG_INSIDE = 1 << 1,
        DRAG_OUTSIDE = 1 << 2,
        DRAG_ENTER = 1 << 3,
        DRAG_EXIT = 1 << 4,
        TOUCH_UP_INSIDE = 1 << 5,
        TOUCH_UP_OUTSIDE = 1 << 6,
        TOUCH_CANCEL = 1 << 7,
        VALUE_CHANGED = 1 << 8,
    };
    typedef void (Ref::*Handler)(Ref*, EventType);
};

NS_CC_EXT_END

#define cccontrol_selector(_SELECTOR) static_cast<cocos2d::extension::Control::Handler>(&_SELECTOR)
