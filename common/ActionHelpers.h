#pragma once
// Engine actions in one call each, optionally eased and tagged, so an animation chain reads as
// one expression per step.
//
// Ease numbers: 1-3 sine in/out/in-out, 4-6 back, 7-9 bounce, 10-12 elastic (period 0.3); any
// other number leaves the action as it is. A tag of -1 means no tag; any other tag is set on the
// outermost action, after easing.

#include "base/CCVector.h"
#include "base/ccTypes.h"
#include "math/Vec2.h"

namespace cocos2d {
class ActionInterval;
class FiniteTimeAction;
class Action;
class Sequence;
class RepeatForever;
}  // namespace cocos2d

cocos2d::ActionInterval* applyEase(cocos2d::ActionInterval* action, int ease);

cocos2d::ActionInterval* createRotateXYAction(int ease, int tag, float duration, float angleX, float angleY);
cocos2d::ActionInterval* createRotateAction(int ease, int tag, float duration, float angle);
cocos2d::ActionInterval* createMoveAction(int ease, const cocos2d::Vec2& position, int tag, float duration);
cocos2d::ActionInterval* createMoveXYAction(int ease, int tag, float duration, float x, float y);
cocos2d::ActionInterval* createDelayAction(int tag, float duration);
cocos2d::ActionInterval* createFadeInAction(int tag, float duration);
cocos2d::ActionInterval* createFadeOutAction(int tag, float duration);
cocos2d::ActionInterval* createFadeToAction(int opacity, int tag, float duration);
cocos2d::ActionInterval* createTintAction(const cocos2d::Color3B& colour, int tag, float duration);
cocos2d::FiniteTimeAction* createHideAction(int tag);
// Null (with a log line) for an empty list: the engine has no empty sequence.
cocos2d::Sequence* createSequenceAction(const cocos2d::Vector<cocos2d::FiniteTimeAction*>& actions, int tag);
cocos2d::RepeatForever* createRepeatForeverAction(cocos2d::ActionInterval* action, int tag);
