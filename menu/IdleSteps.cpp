/*
 * Wraps each cocos2d action the idle tables use in a short function that takes the duration last.
 * It also adds runners that start a sequence on a node once or in an endless loop. Each wrapper
 * returns a new action from the engine's create function, and the runners do nothing for a null
 * node.
 */
#include "menu/IdleSteps.h"

#include "2d/CCActionEase.h"
#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCNode.h"
#include "menu/IdleBlocks.h"

using namespace cocos2d;

namespace idle {

ActionInterval* wait(float t) { return DelayTime::create(t); }

ActionInterval* rotateTo(float angle, float t) { return RotateTo::create(t, angle); }

ActionInterval* turnBy(float angle, float t) { return RotateBy::create(t, angle); }

ActionInterval* moveTo(const Vec2& position, float t) { return MoveTo::create(t, position); }

ActionInterval* moveBy(const Vec2& offset, float t) { return MoveBy::create(t, offset); }

// A zero offset and one jump: the node arcs by height and lands where it began.
ActionInterval* jump(float height, float t) { return JumpBy::create(t, Vec2::ZERO, height, 1); }

ActionInterval* jumpTo(const Vec2& position, float height, float t) { return JumpTo::create(t, position, height, 1); }

ActionInterval* scaleTo(float scale, float t) { return ScaleTo::create(t, scale); }

ActionInterval* scaleTo(float scaleX, float scaleY, float t) { return ScaleTo::create(t, scaleX, scaleY); }

ActionInterval* fadeIn(float t) { return FadeIn::create(t); }

ActionInterval* fadeOut(float t) { return FadeOut::create(t); }

// The cast to uint8_t wraps values outside 0-255; 256, for example, becomes 0.
ActionInterval* fadeTo(int opacity, float t) { return FadeTo::create(t, static_cast<uint8_t>(opacity)); }

Step* frame(Node* node, int tag)
{
    // Captures the node pointer; the visible child is chosen when the step runs, not when it is
    // built.
    return CallFunc::create([node, tag]() { showChildWithTag(node, tag); });
}

Step* call(const std::function<void()>& callback) { return CallFunc::create(callback); }

ActionInterval* together(Step* first, Step* second) { return Spawn::createWithTwoActions(first, second); }

ActionInterval* times(unsigned int count, Step* step) { return Repeat::create(step, count); }

ActionInterval* sequence(std::initializer_list<Step*> steps)
{
    return Sequence::createFromList(steps.begin(), steps.size());
}

ActionInterval* sineIn(ActionInterval* step) { return EaseSineIn::create(step); }

ActionInterval* sineOut(ActionInterval* step) { return EaseSineOut::create(step); }

ActionInterval* sineInOut(ActionInterval* step) { return EaseSineInOut::create(step); }

ActionInterval* backOut(ActionInterval* step) { return EaseBackOut::create(step); }

void forever(Node* node, std::initializer_list<Step*> steps)
{
    if (node) node->runAction(RepeatForever::create(sequence(steps)));
}

void foreverSineWhole(Node* node, std::initializer_list<Step*> steps)
{
    // One ease over the whole sequence: with two 0.5 s steps, the slow start falls only on the
    // first and the slow end only on the last.
    if (node) node->runAction(RepeatForever::create(sineInOut(sequence(steps))));
}

void once(Node* node, std::initializer_list<Step*> steps)
{
    if (node) node->runAction(sequence(steps));
}

void onceSineWhole(Node* node, std::initializer_list<Step*> steps)
{
    if (node) node->runAction(sineInOut(sequence(steps)));
}

}  // namespace idle
