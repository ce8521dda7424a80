#pragma once
// The building blocks every pack page's idle animation is made of: the frame switch, the
// delayed start, spin, random jump, drift, the emerging group and the idle pick with its effects.
// Random draws go through the game's one random source (common/RandomSource.h), so a test that
// seeds it sees the same chains every run.

#include <functional>
#include <vector>

#include "math/Vec2.h"

namespace cocos2d {
class Node;
}  // namespace cocos2d

namespace idle {

// Shows the child of `parent` tagged `tag` and hides every other child, frames or not.
void showChildWithTag(cocos2d::Node* parent, int tag);

// Measures of a node as the tables use them: its bounding box in its parent's space (scale
// included), its position and its uniform scale. Zero for a null node.
float widthOf(const cocos2d::Node* node);
float heightOf(const cocos2d::Node* node);

// Waits r seconds (drawn now), then starts `block` on the node.
void delayedStart(cocos2d::Node* node, const std::function<void(cocos2d::Node*)>& block);

// Turns a full circle one way and back in 4 + r seconds each, r drawn once.
void spin(cocos2d::Node* node);

// Jumps (factor x its height) over and over in 3 + r seconds, up or down by a coin drawn once.
void randomJump(cocos2d::Node* node, float factor);

// Children tagged 0..n-1 of `parent` sway between two targets, each a share of the child's width
// left or right of where it starts: child i goes to a[i] then b[i] in d[i] seconds each.
struct DriftTable {
    std::vector<float> a;
    std::vector<float> b;
    std::vector<float> d;
};
void drift(cocos2d::Node* parent, const DriftTable& table);

// A group whose children rise or fall from where they start, growing from nothing on every trip,
// while the group itself sways from side to side.
struct EmergingGroup {
    float swayDelay = 0.0f;
    bool rightFirst = false;
    float swayFactor = 1.0f;   // k: the sway is k x 2% of the picture's height
    float startSpread = 0.0f;  // q: each child waits q x r before its first trip
    float tripBase = 0.0f;     // t0 ...
    float tripSpread = 0.0f;   // ... + u x r: a child's trip time, drawn once
    float travel = 0.0f;       // v: the trip's length as a share of the picture's height, up > 0
    float scaleFactor = 1.0f;  // m: the size each child grows to, times its own scale
    bool fading = false;       // fade out over the last quarter of each trip
};
void emergingGroup(cocos2d::Node* group, float pictureHeight, const EmergingGroup& settings);

// The trip loop of an emerging child, also used by the sea page's risers: from `start`, at scale
// 0 growing to `scale` in half a second, to `target` in `tripTime` seconds, again and again.
void travelLoop(cocos2d::Node* child, const cocos2d::Vec2& start, const cocos2d::Vec2& target, float scale,
                float tripTime, bool fading);

// An idle-pick effect sees every pick: it makes the draws it makes at every tick, then acts only
// when `idle` is true (the picked item runs no action).
using IdleEffect = std::function<void(cocos2d::Node* item, bool idle)>;

// Every `period` seconds picks the group's child tagged (pick of `count`) and hands it to the
// effect; a busy item is not replaced by another one.
void idlePick(cocos2d::Node* group, float period, int count, const IdleEffect& effect);

// Child 0 pops up with a bounce and child 1 flashes at its end; the item stays busy throughout.
IdleEffect popFlash();
// A jump of 30% of the item's height in 1.2 s; `downward` is asked at every tick.
IdleEffect hop(const std::function<bool()>& downward);
// Turns 30 degrees one way and back in 1 s; the way is a coin drawn at every tick.
IdleEffect wiggle();

}  // namespace idle
