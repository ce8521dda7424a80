#pragma once
// Small hand-written atlases and skeletons for the spine tests. The numbers are chosen so that
// the expected poses can be worked out by hand (see the tests).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "spine/Animation.h"
#include "spine/AnimationState.h"
#include "spine/Atlas.h"
#include "spine/Event.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"

namespace spine_test {

// A 256x128 page: "logo" upright and untrimmed, "star" trimmed from 64x64 and stored turned.
inline const char* const kAtlas = R"(
intro.png
size: 256,128
format: RGBA8888
filter: Linear,Linear
repeat: none
logo
  rotate: false
  xy: 2, 2
  size: 200, 100
  orig: 200, 100
  offset: 0, 0
  index: -1
star
  rotate: true
  xy: 204, 2
  size: 30, 50
  orig: 64, 64
  offset: 20, 8
  index: -1
box
  rotate: false
  xy: 0, 110
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
box2
  rotate: false
  xy: 30, 110
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
)";

// Bones: root at (100, 50); "arm" 10 along root, turned 90 and stretched 2 along its length;
// four children of arm at (5, 1), one per way of inheriting; "b" for the animations.
// Slots s1..s3 on b (draw order s1, s2, s3); "box" on root.
inline const char* const kSkeleton = R"({
"skeleton": { "spine": "3.8.99", "fps": 30 },
"bones": [
  { "name": "root", "x": 100, "y": 50 },
  { "name": "arm", "parent": "root", "x": 10, "rotation": 90, "scaleX": 2 },
  { "name": "hand", "parent": "arm", "x": 5, "y": 1 },
  { "name": "pinned", "parent": "arm", "x": 5, "y": 1, "transform": "onlyTranslation" },
  { "name": "unscaled", "parent": "arm", "x": 5, "y": 1, "transform": "noScale" },
  { "name": "upright", "parent": "arm", "x": 5, "y": 1, "transform": "noRotationOrReflection" },
  { "name": "b", "parent": "root", "x": 7, "rotation": 10, "scaleX": 2 }
],
"slots": [
  { "name": "s1", "bone": "b", "attachment": "img", "color": "ffffff80" },
  { "name": "s2", "bone": "b", "blend": "additive" },
  { "name": "s3", "bone": "b", "color": "ffffff" },
  { "name": "box", "bone": "root", "attachment": "box" }
],
"skins": [
  { "name": "default", "attachments": {
      "s1": { "img": { "name": "logo", "width": 200, "height": 100 },
              "img2": { "path": "box", "width": 20, "height": 10 } },
      "s2": { "star": { "width": 64, "height": 64, "rotation": 90 },
              "blob": { "type": "mesh", "uvs": [], "vertices": [] } },
      "box": { "box": { "x": 10, "width": 20, "height": 10 } }
  } },
  { "name": "other", "attachments": {
      "box": { "box": { "path": "box2", "x": -10, "width": 20, "height": 10 } }
  } }
],
"events": {
  "tick": { "int": 3, "string": "default" },
  "sound": { "string": "bell", "audio": "bell.wav", "volume": 0.5 }
},
"animations": {
  "move": { "bones": { "b": { "translate": [ { "x": 0 }, { "time": 1, "x": 100, "y": 40 } ] } } },
  "step": { "bones": { "b": { "translate": [ { "x": 0, "curve": "stepped" }, { "time": 1, "x": 100 } ] } } },
  "ease": { "bones": { "b": { "translate": [
      { "x": 0, "curve": 0.3333333333, "c2": 0, "c3": 0.6666666667, "c4": 1 }, { "time": 1, "x": 100 } ] } } },
  "turn": { "bones": { "b": { "rotate": [ { "angle": 170 }, { "time": 1, "angle": -170 } ] } } },
  "grow": { "bones": { "b": { "scale": [ { }, { "time": 1, "x": 3, "y": 0.5 } ] } } },
  "lean": { "bones": { "b": { "shear": [ { }, { "time": 1, "x": 20, "y": -10 } ] } } },
  "late": { "bones": { "b": { "translate": [ { "time": 0.5, "x": 50 }, { "time": 1, "x": 100, "curve": "stepped" } ] } } },
  "tint": { "slots": { "s1": { "color": [ { "color": "ff000080" }, { "time": 1, "color": "0000ffff" } ] } } },
  "swap": { "slots": { "s1": { "attachment": [ { "time": 0.5, "name": "img2" }, { "time": 1, "name": null } ] } } },
  "order": { "drawOrder": [ { "time": 0.5, "offsets": [ { "slot": "s1", "offset": 2 } ] }, { "time": 1 } ] },
  "ticks": { "events": [
      { "name": "tick" }, { "time": 0.5, "name": "tick", "string": "half", "int": 7 }, { "time": 1, "name": "sound" } ] },
  "still": { }
}
})";

inline std::unique_ptr<spine::Atlas> makeAtlas() { return spine::Atlas::parse(kAtlas, "", nullptr); }

inline std::unique_ptr<spine::SkeletonData> readSkeleton(spine::Atlas* atlas, const std::string& json = kSkeleton,
                                                         float scale = 1)
{
    spine::SkeletonJson reader(atlas);
    reader.setScale(scale);
    return reader.readSkeletonData(json);
}

// A skeleton and an animation state made from a skeleton file read with the atlas above; every
// notification is written to `_log`, as "start move" or "event ticks half" (the event's string).
class AnimationStateFixture : public ::testing::Test {
protected:
    explicit AnimationStateFixture(const char* json = kSkeleton) : _data(readSkeleton(_atlas.get(), json)) {}

    void SetUp() override
    {
        ASSERT_NE(_data, nullptr);
        _skeleton = std::make_unique<spine::Skeleton>(*_data);
        _state = std::make_unique<spine::AnimationState>(*_data);
        _state->setListener([this](spine::AnimationState*, spine::EventType type, spine::TrackEntry* entry,
                                   spine::Event* event) { _log.push_back(describe(type, entry, event)); });
    }

    static std::string describe(spine::EventType type, spine::TrackEntry* entry, spine::Event* event)
    {
        static const char* names[] = {"start", "interrupt", "end", "complete", "dispose", "event"};
        std::string line = std::string(names[type]) + " " + entry->getAnimation()->getName();
        if (event != nullptr) {
            line += " " + event->getStringValue();
        }
        return line;
    }

    std::unique_ptr<spine::Atlas> _atlas = makeAtlas();
    std::unique_ptr<spine::SkeletonData> _data;
    std::unique_ptr<spine::Skeleton> _skeleton;
    std::unique_ptr<spine::AnimationState> _state;
    std::vector<std::string> _log;
};

}  // namespace spine_test
