/*
 * Builds one engine action per call and wraps it in two steps: interval actions go through
 * applyEase, and every result then goes through tagged. The rotate and move variants that take one
 * angle or two coordinates delegate to their siblings and pass -1 as the tag. The inner call
 * therefore sets no tag, and the caller's tag is set once, by the outer tagged, on the returned
 * object. Each function returns whatever pointer the last step produced.
 */
#include "common/ActionHelpers.h"

#include <vector>

#include "2d/CCActionEase.h"
#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "base/CCConsole.h"

namespace {

const float kElasticPeriod = 0.3f;

// A null action comes back unchanged, so a null from a failed create never reaches setTag. The
// template keeps the caller's concrete type, which lets createSequenceAction return a Sequence*.
template <typename ActionType>
ActionType* tagged(ActionType* action, int tag)
{
    if (action && tag != -1) {
        action->setTag(tag);
    }
    return action;
}

}  // namespace

cocos2d::ActionInterval* applyEase(cocos2d::ActionInterval* action, int ease)
{
    using namespace cocos2d;
    // Each case builds a new ease action with the given action inside it, and returns the ease
    // action instead. An unlisted number such as 0 or 13 returns the same pointer it was given.
    switch (ease) {
    case 1: return EaseSineIn::create(action);
    case 2: return EaseSineOut::create(action);
    case 3: return EaseSineInOut::create(action);
    case 4: return EaseBackIn::create(action);
    case 5: return EaseBackOut::create(action);
    case 6: return EaseBackInOut::create(action);
    case 7: return EaseBounceIn::create(action);
    case 8: return EaseBounceOut::create(action);
    case 9: return EaseBounceInOut::create(action);
    case 10: return EaseElasticIn::create(action, kElasticPeriod);
    case 11: return EaseElasticOut::create(action, kElasticPeriod);
    case 12: return EaseElasticInOut::create(action, kElasticPeriod);
    default: return action;
    }
}

cocos2d::ActionInterval* createRotateXYAction(int ease, int tag, float duration, float angleX, float angleY)
{
    return tagged(applyEase(cocos2d::RotateTo::create(duration, angleX, angleY), ease), tag);
}

cocos2d::ActionInterval* createRotateAction(int ease, int tag, float duration, float angle)
{
    // One angle is used for both X and Y, so an angle of 90 becomes RotateTo(duration, 90, 90).
    return tagged(createRotateXYAction(ease, -1, duration, angle, angle), tag);
}

cocos2d::ActionInterval* createMoveAction(int ease, const cocos2d::Vec2& position, int tag, float duration)
{
    return tagged(applyEase(cocos2d::MoveTo::create(duration, position), ease), tag);
}

cocos2d::ActionInterval* createMoveXYAction(int ease, int tag, float duration, float x, float y)
{
    return tagged(createMoveAction(ease, cocos2d::Vec2(x, y), -1, duration), tag);
}

cocos2d::ActionInterval* createDelayAction(int tag, float duration)
{
    return tagged(cocos2d::DelayTime::create(duration), tag);
}

cocos2d::ActionInterval* createFadeInAction(int tag, float duration)
{
    return tagged(cocos2d::FadeIn::create(duration), tag);
}

cocos2d::ActionInterval* createFadeOutAction(int tag, float duration)
{
    return tagged(cocos2d::FadeOut::create(duration), tag);
}

cocos2d::ActionInterval* createFadeToAction(int opacity, int tag, float duration)
{
    // The cast keeps the low eight bits, so 256 becomes 0 and 300 becomes 44.
    return tagged(cocos2d::FadeTo::create(duration, static_cast<uint8_t>(opacity)), tag);
}

cocos2d::ActionInterval* createTintAction(const cocos2d::Color3B& colour, int tag, float duration)
{
    return tagged(cocos2d::TintTo::create(duration, colour), tag);
}

cocos2d::FiniteTimeAction* createHideAction(int tag) { return tagged(cocos2d::Hide::create(), tag); }

cocos2d::Sequence* createSequenceAction(const cocos2d::Vector<cocos2d::FiniteTimeAction*>& actions, int tag)
{
    // Checked before Sequence::create, so an empty list never reaches the engine.
    if (actions.empty()) {
        cocos2d::log("createSequenceAction: no actions to chain");
        return nullptr;
    }
    return tagged(cocos2d::Sequence::create(actions), tag);
}

cocos2d::RepeatForever* createRepeatForeverAction(cocos2d::ActionInterval* action, int tag)
{
    // No ease number is taken here; any easing has to be applied to the action passed in.
    return tagged(cocos2d::RepeatForever::create(action), tag);
}
