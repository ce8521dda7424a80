#pragma once
// The vocabulary of the pack pages' idle animations, one engine action per word, so that a chain
// reads like its row in the animation tables: forever(node, {wait(6), frame(node, 1), ...}).
// Steps without an ease are linear; an ease wraps the one step it is given.

#include <functional>
#include <initializer_list>

#include "math/Vec2.h"

namespace cocos2d {
class ActionInterval;
class FiniteTimeAction;
class Node;
}  // namespace cocos2d

namespace idle {

using Step = cocos2d::FiniteTimeAction;

cocos2d::ActionInterval* wait(float t);
cocos2d::ActionInterval* rotateTo(float angle, float t);
cocos2d::ActionInterval* turnBy(float angle, float t);
cocos2d::ActionInterval* moveTo(const cocos2d::Vec2& position, float t);
cocos2d::ActionInterval* moveBy(const cocos2d::Vec2& offset, float t);
// An arc away from the start and back to it; a negative height arcs downwards.
cocos2d::ActionInterval* jump(float height, float t);
cocos2d::ActionInterval* jumpTo(const cocos2d::Vec2& position, float height, float t);
cocos2d::ActionInterval* scaleTo(float scale, float t);
cocos2d::ActionInterval* scaleTo(float scaleX, float scaleY, float t);
cocos2d::ActionInterval* fadeIn(float t);
cocos2d::ActionInterval* fadeOut(float t);
cocos2d::ActionInterval* fadeTo(int opacity, float t);
// Shows only the child of `node` tagged `tag` (the frame switch), at the moment the step runs.
Step* frame(cocos2d::Node* node, int tag);
Step* call(const std::function<void()>& callback);
cocos2d::ActionInterval* together(Step* first, Step* second);
cocos2d::ActionInterval* times(unsigned int count, Step* step);
cocos2d::ActionInterval* sequence(std::initializer_list<Step*> steps);

cocos2d::ActionInterval* sineIn(cocos2d::ActionInterval* step);
cocos2d::ActionInterval* sineOut(cocos2d::ActionInterval* step);
cocos2d::ActionInterval* sineInOut(cocos2d::ActionInterval* step);
cocos2d::ActionInterval* backOut(cocos2d::ActionInterval* step);

// Runs the steps on `node` in a loop that restarts at once after the last step; a null node is
// skipped (whoever looked it up has logged it).
void forever(cocos2d::Node* node, std::initializer_list<Step*> steps);
// The same with one sine in-out ease over the whole sequence instead of per step.
void foreverSineWhole(cocos2d::Node* node, std::initializer_list<Step*> steps);
// Runs the steps on `node` one time.
void once(cocos2d::Node* node, std::initializer_list<Step*> steps);
void onceSineWhole(cocos2d::Node* node, std::initializer_list<Step*> steps);

}  // namespace idle
