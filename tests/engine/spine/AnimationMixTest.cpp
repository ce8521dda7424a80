// Cross-fades between animations on a track: the blended pose, when entries leave, what the
// listeners hear, and queued entries that start early by the mix time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/spine/SpineFixtures.h"
#include "spine/Animation.h"
#include "spine/AnimationState.h"
#include "spine/Event.h"
#include "spine/RegionAttachment.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"

namespace {

// Bone "b": setup x 10, y 5, rotation 10. "a" moves b along x at 100 per second (so the old
// entry visibly keeps playing while it fades), turns it by 30, doubles its scaleX and shows "img2"
// in slot s; "b" holds b at (-20, 30) from setup, turned by 90 and sheared by 20; "c" holds it at
// (40, 0), turned by -30; "lean" only shears it by 20. All last one second.
const char* const kMixSkeleton = R"({
"bones": [ { "name": "root" }, { "name": "b", "parent": "root", "x": 10, "y": 5, "rotation": 10 } ],
"slots": [ { "name": "s", "bone": "b", "attachment": "img" } ],
"skins": [ { "name": "default", "attachments": {
    "s": { "img": { "path": "box", "width": 20, "height": 10 }, "img2": { "path": "box2", "width": 20, "height": 10 } }
} } ],
"events": { "beat": { "string": "beat" } },
"animations": {
  "a": {
    "bones": { "b": {
        "translate": [ { "x": 0 }, { "time": 1, "x": 100 } ],
        "rotate": [ { "angle": 30 } ],
        "scale": [ { "x": 2 } ] } },
    "slots": { "s": { "attachment": [ { "name": "img2" } ] } },
    "events": [ { "time": 0.6, "name": "beat" } ]
  },
  "b": {
    "bones": { "b": {
        "translate": [ { "x": -20, "y": 30 } ],
        "rotate": [ { "angle": 90 }, { "time": 1, "angle": 90 } ],
        "shear": [ { "x": 20 } ] } },
    "events": [ { "name": "beat" } ]
  },
  "c": { "bones": { "b": { "translate": [ { "x": 40 } ], "rotate": [ { "angle": -30 }, { "time": 1, "angle": -30 } ] } } },
  "lean": { "bones": { "b": { "shear": [ { "x": 20 }, { "time": 1, "x": 20 } ] } } }
}
})";

class AnimationMixTest : public spine_test::AnimationStateFixture {
protected:
    AnimationMixTest() : AnimationStateFixture(kMixSkeleton) {}

    // One frame as the node runs it; no time passes with delta 0.
    void frame(float delta)
    {
        if (delta > 0) {
            _state->update(delta);
        }
        _state->apply(*_skeleton);
    }

    const spine::Bone& bone() { return *_skeleton->findBone("b"); }

    std::string attachment()
    {
        const spine::RegionAttachment* shown = _skeleton->findSlot("s")->getAttachment();
        return shown != nullptr ? shown->getName() : "";
    }
};

TEST_F(AnimationMixTest, MixTimesArePerPairWithADefault)
{
    spine::AnimationStateData& mixes = _state->getData();
    spine::Animation* a = _data->findAnimation("a");
    spine::Animation* b = _data->findAnimation("b");
    EXPECT_EQ(mixes.getMix(a, b), 0);
    mixes.setDefaultMix(0.1f);
    mixes.setMix("a", "b", 0.2f);
    EXPECT_FLOAT_EQ(mixes.getMix(a, b), 0.2f);
    EXPECT_FLOAT_EQ(mixes.getMix(b, a), 0.1f) << "a pair is one way";

    testing::internal::CaptureStderr();
    mixes.setMix("a", "no such animation", 5);
    mixes.setMix("no such animation", "b", 5);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("no such animation"), std::string::npos) << logged;
    EXPECT_FLOAT_EQ(mixes.getMix(a, b), 0.2f);
    EXPECT_FLOAT_EQ(mixes.getMix(b, a), 0.1f);

    // An entry takes its pair's time when it is set or queued; it may be changed afterwards.
    _state->setAnimation(0, "a", false);
    spine::TrackEntry* entry = _state->addAnimation(0, "b", false, 0.5f);
    EXPECT_FLOAT_EQ(entry->getMixDuration(), 0.2f);
    entry->setMixDuration(0.3f);
    EXPECT_FLOAT_EQ(entry->getMixDuration(), 0.3f);
    _state->apply(*_skeleton);
    EXPECT_FLOAT_EQ(_state->setAnimation(0, "c", false)->getMixDuration(), 0.1f);
}

// "a" has played 0.5 s when "b" is set with a 0.2 s mix. `faded` is how far b has faded in, e
// the time since the change (a keeps playing through the fade).
TEST_F(AnimationMixTest, CrossFadeBlendsTheTwoPoses)
{
    _state->getData().setMix("a", "b", 0.2f);
    _state->setAnimation(0, "a", false);
    frame(0.5f);
    ASSERT_FLOAT_EQ(bone().x, 10 + 50);
    ASSERT_EQ(attachment(), "img2");
    _state->setAnimation(0, "b", false);

    struct Step {
        float delta;
        float elapsed;
        float faded;
    };
    const std::vector<Step> steps = {{0, 0, 0}, {0.05f, 0.05f, 0.25f}, {0.05f, 0.1f, 0.5f}, {0.1f, 0.2f, 1}};
    for (const Step& step : steps) {
        frame(step.delta);
        const float w = step.faded;
        const float oldX = 100 * (0.5f + step.elapsed);
        SCOPED_TRACE(testing::Message() << step.faded * 100 << " % faded in");
        EXPECT_NEAR(bone().x, 10 + oldX * (1 - w) - 20 * w, 1e-3);
        EXPECT_NEAR(bone().y, 5 + 30 * w, 1e-3);
        EXPECT_NEAR(bone().rotation, 10 + 30 * (1 - w) + 90 * w, 1e-3);
        EXPECT_NEAR(bone().scaleX, 1 + (1 - w), 1e-4) << "keyed only by the old animation: back to setup";
        EXPECT_NEAR(bone().shearX, 20 * w, 1e-4) << "keyed only by the new animation: from setup";
        EXPECT_EQ(attachment(), "img") << "attachments switch as the fade starts";
        EXPECT_NE(_state->getCurrent(0)->getMixingFrom(), nullptr);
    }

    frame(0.1f);
    EXPECT_EQ(_state->getCurrent(0)->getMixingFrom(), nullptr) << "the old entry left once all faded";
    EXPECT_FLOAT_EQ(bone().x, -10);
    EXPECT_FLOAT_EQ(bone().y, 35);
    EXPECT_FLOAT_EQ(bone().rotation, 100);
    EXPECT_FLOAT_EQ(bone().scaleX, 1);
    EXPECT_FLOAT_EQ(bone().shearX, 20);
}

// On a higher track an entry fades out towards the lower track's pose where that one keys the
// property, and towards the setup pose where nothing below keys it. Track 0 holds b at x 50,
// turned to -20; track 1 fades from "a" (at x 70, turned to 40, scaleX 2) to "lean".
TEST_F(AnimationMixTest, HigherTrackFadesOverTheTracksBelow)
{
    _state->getData().setMix("a", "lean", 0.2f);
    _state->setAnimation(0, "c", true);
    _state->setAnimation(1, "a", false);
    frame(0.5f);
    EXPECT_FLOAT_EQ(bone().x, 60) << "track 1 over track 0";
    _state->setAnimation(1, "lean", false);
    frame(0.1f);
    EXPECT_NEAR(bone().x, (70 + 50) / 2.0f, 1e-3);
    EXPECT_NEAR(bone().rotation, (40 - 20) / 2.0f, 1e-3);
    EXPECT_NEAR(bone().scaleX, 1.5f, 1e-4);
    EXPECT_NEAR(bone().shearX, 10, 1e-4);

    frame(0.1f);
    frame(0.1f);
    EXPECT_EQ(_state->getCurrent(1)->getMixingFrom(), nullptr);
    EXPECT_FLOAT_EQ(bone().x, 50);
    EXPECT_FLOAT_EQ(bone().rotation, -20);
    EXPECT_FLOAT_EQ(bone().scaleX, 1) << "nothing below keys the scale: back to setup";
    EXPECT_FLOAT_EQ(bone().shearX, 20);
}

TEST_F(AnimationMixTest, ListenersHearTheOldEntryEndWhenItsFadeIsDone)
{
    _state->getData().setMix("a", "b", 0.2f);
    _state->setAnimation(0, "a", false);
    frame(0.5f);
    _state->setAnimation(0, "b", false);
    const std::vector<std::string> changed = {"start a", "interrupt a", "start b"};
    EXPECT_EQ(_log, changed);

    frame(0);
    frame(0.1f);
    frame(0.1f);  // b all faded in (a at 0.7 passed its "beat" key: an entry fading out fires none)
    std::vector<std::string> expected = changed;
    expected.push_back("event b beat");
    EXPECT_EQ(_log, expected) << "a is still applied, at no weight";
    ASSERT_NE(_state->getCurrent(0)->getMixingFrom(), nullptr);

    frame(0.1f);
    expected.insert(expected.end(), {"end a", "dispose a"});
    EXPECT_EQ(_log, expected);
}

// Queued with delay 0 behind a one-second animation and a 0.25 s mix, "b" starts 0.25 s before
// the end of "a", so that the fade is done as "a" ends. Frames of 1/8 s.
TEST_F(AnimationMixTest, QueuedEntryStartsTheMixTimeBeforeTheEnd)
{
    _state->getData().setMix("a", "b", 0.25f);
    spine::TrackEntry* first = _state->setAnimation(0, "a", false);
    spine::TrackEntry* next = _state->addAnimation(0, "b", false, 0);
    EXPECT_FLOAT_EQ(next->getDelay(), 0.75f);

    int frameNumber = 0, startFrame = 0, endFrame = 0;
    float firstTimeAtEnd = 0;
    _state->setListener([&](spine::AnimationState*, spine::EventType type, spine::TrackEntry* entry, spine::Event*) {
        if (type == spine::EventType_Start && entry == next) {
            startFrame = frameNumber;
        }
        if (type == spine::EventType_End && entry == first) {
            endFrame = frameNumber;
            firstTimeAtEnd = entry->getAnimationTime();
        }
    });
    frame(0);
    for (frameNumber = 1; frameNumber <= 10; ++frameNumber) {
        frame(0.125f);
    }
    EXPECT_EQ(startFrame, 7) << "a had played 0.75 s before that frame";
    EXPECT_EQ(endFrame, 9) << "the frame after the fade was applied complete";
    EXPECT_FLOAT_EQ(firstTimeAtEnd, 1) << "a was applied up to its end";
    EXPECT_FLOAT_EQ(bone().x, -10);
}

// c is set while b is still fading in over a. Nothing jumps as entries leave, and the pose
// ends as c's alone.
TEST_F(AnimationMixTest, ChainedMixesSettleOnTheLastAnimation)
{
    _state->getData().setDefaultMix(0.2f);
    _state->setAnimation(0, "a", true);
    frame(0.3f);
    _state->setAnimation(0, "b", false);
    for (int i = 0; i < 5; ++i) {
        frame(0.02f);
    }
    _state->setAnimation(0, "c", false);
    ASSERT_EQ(_state->getCurrent(0)->getMixingFrom()->getMixingFrom()->getAnimation()->getName(), "a");

    float largestStep = 0;
    float lastX = bone().x, lastRotation = bone().rotation;
    for (int i = 0; i < 60; ++i) {
        frame(0.01f);
        largestStep = std::max({largestStep, std::fabs(bone().x - lastX), std::fabs(bone().rotation - lastRotation)});
        lastX = bone().x;
        lastRotation = bone().rotation;
    }
    EXPECT_LT(largestStep, 8) << "no entry may jump in or out";
    EXPECT_EQ(_state->getCurrent(0)->getMixingFrom(), nullptr);
    EXPECT_FLOAT_EQ(bone().x, 50);
    EXPECT_FLOAT_EQ(bone().y, 5);
    EXPECT_FLOAT_EQ(bone().rotation, -20);
    EXPECT_FLOAT_EQ(bone().scaleX, 1);
    EXPECT_FLOAT_EQ(bone().shearX, 0);
    EXPECT_EQ(attachment(), "img");
    const std::vector<std::string> ends = {"end a", "dispose a", "end b", "dispose b"};
    std::vector<std::string> heard;
    std::copy_if(_log.begin(), _log.end(), std::back_inserter(heard),
                 [](const std::string& line) { return line.rfind("end", 0) == 0 || line.rfind("dispose", 0) == 0; });
    EXPECT_EQ(heard, ends);
}

}  // namespace
