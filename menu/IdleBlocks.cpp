/*
 * Builds the pack pages' reusable idle animations from the IdleSteps vocabulary and draws every
 * random value from the shared random source. Most blocks draw their timings once when called and
 * then loop forever with those values. emergingGroup draws each child's trip time when that
 * child's start wait ends. idlePick calls its effect at every tick with a fresh pick.
 */
#include "menu/IdleBlocks.h"

#include <cmath>

#include "2d/CCActionInterval.h"
#include "2d/CCNode.h"
#include "base/CCConsole.h"
#include "common/RandomSource.h"
#include "menu/IdleSteps.h"

using namespace cocos2d;

namespace idle {

void showChildWithTag(Node* parent, int tag)
{
    if (!parent) return;
    // When no child has the tag, every child ends up hidden.
    for (Node* child : parent->getChildren()) child->setVisible(child->getTag() == tag);
}

float widthOf(const Node* node) { return node ? node->getBoundingBox().size.width : 0.0f; }

float heightOf(const Node* node) { return node ? node->getBoundingBox().size.height : 0.0f; }

void delayedStart(Node* node, const std::function<void(Node*)>& block)
{
    if (!node) return;
    // The delay is drawn now, at the call, not when the block starts.
    once(node, {wait(randomFraction()), call([node, block]() { block(node); })});
}

void spin(Node* node)
{
    const float t = 4.0f + randomFraction();
    // Both halves use the same t, so the node comes back to its start angle on every loop.
    forever(node, {sineInOut(turnBy(360.0f, t)), sineInOut(turnBy(-360.0f, t))});
}

void randomJump(Node* node, float factor)
{
    const float t = 3.0f + randomFraction();
    float h = factor * heightOf(node);
    if (randomCoinIsEven()) h = -h;
    forever(node, {sineInOut(jump(h, t))});
}

void drift(Node* parent, const DriftTable& table)
{
    if (!parent) return;
    // Stops at the shortest of the three tables; a missing child is logged and skipped while the
    // others still drift.
    for (size_t i = 0; i < table.a.size() && i < table.b.size() && i < table.d.size(); ++i) {
        Node* child = parent->getChildByTag(static_cast<int>(i));
        if (!child) {
            log("idle animation: drift group %d has no child %zu", parent->getTag(), i);
            continue;
        }
        const Vec2 start = child->getPosition();
        const float w = widthOf(child);
        // The targets are absolute and come from the position at the call: with a[i] = -0.1, b[i]
        // = 0.1 and a width of 200, the child swings between start.x - 20 and start.x + 20.
        forever(child, {sineInOut(moveTo(Vec2(start.x + table.a[i] * w, start.y), table.d[i])),
                        sineInOut(moveTo(Vec2(start.x + table.b[i] * w, start.y), table.d[i]))});
    }
}

void travelLoop(Node* child, const Vec2& start, const Vec2& target, float scale, float tripTime, bool fading)
{
    auto reset = [child, start, scale, fading]() {
        if (fading) child->setOpacity(255);
        child->setPosition(start);
        child->setScale(0.0f);
        // The growth runs as its own action beside the loop, so the child grows while it travels.
        once(child, {scaleTo(scale, 0.5f)});
    };
    if (fading) {
        // The fade branch runs alongside the trip and lasts exactly tripTime: with 4 s, the child
        // fades from 3 s to 4 s, and the next loop's reset restores full opacity.
        forever(child, {together(sequence({call(reset), moveTo(target, tripTime)}),
                                 sequence({wait(0.75f * tripTime), fadeOut(0.25f * tripTime)}))});
    } else {
        forever(child, {call(reset), moveTo(target, tripTime)});
    }
}

void emergingGroup(Node* group, float pictureHeight, const EmergingGroup& settings)
{
    if (!group) return;
    // With k = 1.5 and a picture 1000 high, the group moves 30 to the right (to the left unless
    // rightFirst) and back, 2 s each way.
    const float sway = (settings.rightFirst ? 1.0f : -1.0f) * settings.swayFactor * 0.02f * pictureHeight;
    once(group, {wait(settings.swayDelay), call([group, sway]() {
                     forever(group, {sineIn(moveBy(Vec2(sway, 0.0f), 2.0f)), sineIn(moveBy(Vec2(-sway, 0.0f), 2.0f))});
                 })});
    for (Node* child : group->getChildren()) {
        const Vec2 start = child->getPosition();
        const Vec2 target(start.x, start.y + settings.travel * pictureHeight);
        // The scale is read before travelLoop sets it to 0, so m multiplies the child's loaded
        // scale.
        const float scale = settings.scaleFactor * child->getScale();
        once(child, {wait(settings.startSpread * randomFraction()), call([child, start, target, scale, settings]() {
                         const float tripTime = settings.tripBase + settings.tripSpread * randomFraction();
                         travelLoop(child, start, target, scale, tripTime, settings.fading);
                     })});
    }
}

void idlePick(Node* group, float period, int count, const IdleEffect& effect)
{
    if (!group) return;
    forever(group, {wait(period), call([group, count, effect]() {
                        const int tag = randomPick(count);
                        Node* item = group->getChildByTag(tag);
                        if (!item) return;
                        // A missing item skips the effect for this tick; a busy one is still
                        // passed, with idle false.
                        effect(item, item->getNumberOfRunningActions() == 0);
                    })});
}

IdleEffect popFlash()
{
    return [](Node* item, bool idle) {
        if (!idle) return;
        const float t = 0.7f + 0.3f * randomFraction();
        if (Node* pop = item->getChildByTag(0)) {
            pop->setScale(0.0f);
            pop->setOpacity(255);
            once(pop, {backOut(scaleTo(1.0f, t)), fadeOut(0.1f)});
        }
        if (Node* flash = item->getChildByTag(1)) {
            flash->setOpacity(0);
            once(flash, {wait(t), fadeIn(0.1f), wait(0.05f), fadeOut(0.05f)});
        }
        // This wait covers both the pop (t + 0.1 s) and the flash (t + 0.2 s), so later picks see
        // the item as busy until both end.
        once(item, {wait(t + 0.2f)});
    };
}

IdleEffect hop(const std::function<bool()>& downward)
{
    return [downward](Node* item, bool idle) {
        float h = 0.3f * heightOf(item);
        if (downward()) h = -h;
        if (idle) onceSineWhole(item, {jump(h, 1.2f)});
    };
}

IdleEffect wiggle()
{
    return [](Node* item, bool idle) {
        const float a = randomCoinIsEven() ? 30.0f : -30.0f;
        if (idle) onceSineWhole(item, {turnBy(-a, 0.5f), turnBy(a, 0.5f)});
    };
}

}  // namespace idle
