#pragma once
// An on/off switch: a capsule track and a round knob that slides across it.

#include "parents/BaseButton.h"

class Switcher : public BaseButton {
public:
    CREATE_FUNC(Switcher);
    // Zero sizes take the defaults: a track as high as the large font and 1.6 times as wide, in
    // a widget as wide as the track and 1.5 times as high.
    static Switcher* createWithState(const cocos2d::Size& widgetSize, const cocos2d::Size& trackSize, bool on,
                                     const PageEventCallback& callback);

    // A switch neither fades nor clicks; a release toggles it and reports "on" or "off".
    void onPressed() override;
    void onReleased() override;
    void onCancelled() override;

    void switchOn();
    void switchOff();
    bool isOn() const { return on; }

private:
    void initSwitcher(const cocos2d::Size& widgetSize, const cocos2d::Size& trackSize);

    bool on = false;
    PageEventCallback callback;
    cocos2d::Vec2 onPosition;
    cocos2d::Vec2 offPosition;
    cocos2d::Node* track = nullptr;
    cocos2d::Node* knob = nullptr;
};
