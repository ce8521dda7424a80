/*
 * Implements the small actions the timeline player uses. CCBRotateTo moves one of three angle
 * properties in a straight line from the value it reads at start to a fixed angle.
 * CCBSetSpriteFrame and CCBSoundEffect act once, when their instant runs. CCBEaseInstant drives an
 * inner interval straight to its end value. Each create fills its fields inside the
 * createAutoreleased lambda, and clone calls create again with the same fields, so a clone reads
 * its start angle afresh when it starts.
 */
#include "cocosbuilder/CCBAnimationActions.h"

#include "2d/CCNode.h"
#include "SimpleAudioEngine.h"
#include "base/AutoreleasedCreate.h"
#include "cocosbuilder/CCBResourceLookup.h"

using namespace cocos2d;

namespace cocosbuilder {

// --- CCBRotateTo ---

CCBRotateTo* CCBRotateTo::create(float duration, float angle, Axis axis)
{
    return createAutoreleased<CCBRotateTo>([&](CCBRotateTo* action) {
        action->initWithDuration(duration);
        action->_dstAngle = angle;
        action->_axis = axis;
        return true;
    });
}

CCBRotateTo* CCBRotateTo::clone() const { return create(_duration, _dstAngle, _axis); }

CCBRotateTo* CCBRotateTo::reverse() const
{
    // A turn to an absolute angle has no opposite; the editor's timelines never ask for one.
    return nullptr;
}

float CCBRotateTo::currentAngle() const
{
    switch (_axis) {
    case Axis::SKEW_X: return _target->getRotationSkewX();
    case Axis::SKEW_Y: return _target->getRotationSkewY();
    case Axis::ROTATION: break;
    }
    return _target->getRotation();
}

void CCBRotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The start angle is read when the action starts, not when it is created, so the turn begins
    // from wherever the node is at that moment. The difference is not wrapped: from 350 to 10 the
    // node turns by -340 degrees, not by +20.
    _startAngle = currentAngle();
    _diffAngle = _dstAngle - _startAngle;
}

void CCBRotateTo::update(float time)
{
    // time runs from 0 to 1; for example, start 30, destination 90 and time 0.5 give 60.
    float angle = _startAngle + _diffAngle * time;
    switch (_axis) {
    case Axis::SKEW_X: _target->setRotationSkewX(angle); break;
    case Axis::SKEW_Y: _target->setRotationSkewY(angle); break;
    case Axis::ROTATION: _target->setRotation(angle); break;
    }
}

// --- CCBSetSpriteFrame ---

CCBSetSpriteFrame* CCBSetSpriteFrame::create(Ref* spriteFrame)
{
    return createAutoreleased<CCBSetSpriteFrame>([&](CCBSetSpriteFrame* action) {
        action->_spriteFrame = spriteFrame;
        // The frame is retained here and released in the destructor, so it lives as long as the
        // action does. A null frame is accepted, and update then does nothing.
        CC_SAFE_RETAIN(spriteFrame);
        return true;
    });
}

CCBSetSpriteFrame::~CCBSetSpriteFrame() { CC_SAFE_RELEASE(_spriteFrame); }

CCBSetSpriteFrame* CCBSetSpriteFrame::clone() const { return create(_spriteFrame); }

// Showing a frame looks the same in either direction, so the reverse is just a copy.
CCBSetSpriteFrame* CCBSetSpriteFrame::reverse() const { return clone(); }

void CCBSetSpriteFrame::update(float time)
{
    ActionInstant::update(time);
    if (_spriteFrame != nullptr) {
        showSpriteFrame(_target, _spriteFrame);
    }
}

// --- CCBSoundEffect ---

CCBSoundEffect* CCBSoundEffect::create(const std::string& file, float pitch, float pan, float gain)
{
    return createAutoreleased<CCBSoundEffect>([&](CCBSoundEffect* action) {
        action->_soundFile = file;
        action->_pitch = pitch;
        action->_pan = pan;
        action->_gain = gain;
        return true;
    });
}

CCBSoundEffect* CCBSoundEffect::clone() const { return create(_soundFile, _pitch, _pan, _gain); }

// A sound key plays the same either way, so the reverse is just a copy.
CCBSoundEffect* CCBSoundEffect::reverse() const { return clone(); }

void CCBSoundEffect::update(float time)
{
    ActionInstant::update(time);
    // Pitch, pan and gain are kept with the key but the effect plays as recorded.
    CocosDenshion::SimpleAudioEngine::getInstance()->playEffect(_soundFile.c_str());
}

// --- CCBEaseInstant ---

CCBEaseInstant* CCBEaseInstant::create(ActionInterval* action)
{
    return createAutoreleased<CCBEaseInstant>([&](CCBEaseInstant* ease) { return ease->initWithAction(action); });
}

// Without an inner action there is nothing to copy or reverse, so null is returned.
CCBEaseInstant* CCBEaseInstant::clone() const { return _inner ? create(_inner->clone()) : nullptr; }

CCBEaseInstant* CCBEaseInstant::reverse() const { return _inner ? create(_inner->reverse()) : nullptr; }

// Any time of 0 or more maps to 1, so 0.0 and 0.4 both give the end value; only a negative time
// maps to 0.
void CCBEaseInstant::update(float time)
{
    // The segment's end value applies from its very start.
    _inner->update(time < 0.0f ? 0.0f : 1.0f);
}

}  // namespace cocosbuilder
