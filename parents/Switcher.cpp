/*
 * Builds a toggle switch. Its track and knob are sized from two optional sizes, and a release
 * moves it between two precomputed knob positions. Only onReleased reports a change through the
 * callback; switchOn and switchOff animate the change quietly, so code can set the state without
 * an event.
 */
#include "parents/Switcher.h"

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCSprite.h"
#include "common/ActionHelpers.h"
#include "common/LayoutHelpers.h"
#include "parents/ParentsMetrics.h"
#include "parents/ParentsStyle.h"

namespace {
const float kSlideSeconds = 0.3f;
const int kSineInOut = 3;
}  // namespace

Switcher* Switcher::createWithState(const cocos2d::Size& widgetSize, const cocos2d::Size& trackSize, bool on,
                                    const PageEventCallback& callback)
{
    Switcher* switcher = Switcher::create();
    if (!switcher) return nullptr;
    switcher->callback = callback;
    switcher->on = on;
    switcher->initSwitcher(widgetSize, trackSize);
    return switcher;
}

void Switcher::initSwitcher(const cocos2d::Size& widgetSize, const cocos2d::Size& trackSize)
{
    // Each zero dimension falls back in turn. With a large font size of 30 the track is 30 by 48,
    // inside a widget 48 by 45.
    const float trackHeight = trackSize.height != 0.0f ? trackSize.height : getFontSize(kLargeFontSize);
    const float trackWidth = trackSize.width != 0.0f ? trackSize.width : trackHeight * 1.6f;
    const float width = widgetSize.width != 0.0f ? widgetSize.width : trackWidth;
    const float height = widgetSize.height != 0.0f ? widgetSize.height : trackHeight * 1.5f;
    setContentSize(cocos2d::Size(width, height));

    // The knob sits one pad inside the track on every side. With a small font size of 16, pad is 2
    // and the knob is 26 across, so in a 48-wide widget it rests at x = 33 when on and x = 15 when
    // off.
    const float pad = getFontSize(kSmallFontSize) / 8.0f;
    const float knobDiameter = trackHeight - 2.0f * pad;
    onPosition = cocos2d::Vec2(width - knobDiameter / 2.0f - pad, height / 2.0f);
    offPosition = cocos2d::Vec2(knobDiameter / 2.0f + pad, height / 2.0f);

    // Missing shapes leave plain nodes, so the switch still works, only unseen.
    cocos2d::Sprite* capsule = createCapsule(cocos2d::Color3B::WHITE, trackWidth, trackHeight);
    track = capsule ? static_cast<cocos2d::Node*>(capsule) : cocos2d::Node::create();
    track->setColor(on ? parents_colours::kAccent : parents_colours::kSwitchTrackOff);
    track->setPosition(cocos2d::Vec2(width / 2.0f, height / 2.0f));
    addChild(track);

    cocos2d::Sprite* circle = createCircle(cocos2d::Color3B::WHITE, knobDiameter);
    knob = circle ? static_cast<cocos2d::Node*>(circle) : cocos2d::Node::create();
    knob->setPosition(on ? onPosition : offPosition);
    // The z-order of 10 keeps the knob drawn above the track.
    addChild(knob, 10);
}

void Switcher::onPressed() {}

void Switcher::onCancelled() {}

void Switcher::onReleased()
{
    // The state flips first and the callback then gets the new state, so a listener reading isOn
    // sees the same value it is told.
    if (on) {
        switchOff();
        if (callback) callback(eventName, "off");
    } else {
        switchOn();
        if (callback) callback(eventName, "on");
    }
}

void Switcher::switchOn()
{
    // Already on: no animation is restarted and nothing changes.
    if (on) return;
    on = true;
    // Stopping the running slide first keeps a quick second toggle from fighting the unfinished
    // tint and move.
    track->stopAllActions();
    track->runAction(createTintAction(parents_colours::kAccent, -1, kSlideSeconds));
    knob->stopAllActions();
    knob->runAction(createMoveAction(kSineInOut, onPosition, -1, kSlideSeconds));
}

void Switcher::switchOff()
{
    if (!on) return;
    on = false;
    track->stopAllActions();
    track->runAction(createTintAction(parents_colours::kSwitchTrackOff, -1, kSlideSeconds));
    knob->stopAllActions();
    knob->runAction(createMoveAction(kSineInOut, offPosition, -1, kSlideSeconds));
}
