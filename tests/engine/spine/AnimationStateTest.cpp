/*
 * Checks how an animation state poses a skeleton from its timelines and what its listener hears:
 * bone and slot values at given times, draw order, events and completions across loops, replacing
 * and queueing entries on a track, changing animation from inside a callback, and clearing tracks.
 * Tests drive the state through `frame`, which updates and then applies, or through `poseAt`,
 * which rebuilds the skeleton and plays one animation from time zero. Expectations on `_log`
 * compare whole sequences of recorded events, so the order in which the state fires them matters
 * as much as which fire.
 */
#include "spine/AnimationState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/spine/SpineFixtures.h"
#include "spine/Animation.h"
#include "spine/Event.h"
#include "spine/RegionAttachment.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"

namespace {

class AnimationStateTest : public spine_test::AnimationStateFixture {
protected:
    // One frame as the node runs it: advance, then pose.
    void frame(float delta)
    {
        // Updating before applying poses the skeleton at the new time: a fresh entry given a delta
        // of 0.25 is applied at 0.25.
        _state->update(delta);
        _state->apply(*_skeleton);
    }

    // The pose of `animation` at `time`, played once from a fresh skeleton.
    spine::Skeleton& poseAt(const std::string& animation, float time)
    {
        // A new skeleton drops whatever the previous case set, so properties the animation does
        // not key read as setup; `clearTracks` ends the old entry, so nothing mixes in from it.
        _skeleton = std::make_unique<spine::Skeleton>(*_data);
        _state->clearTracks();
        _state->setAnimation(0, animation, false);
        frame(time);
        return *_skeleton;
    }
};

// Bone "b" has setup x 7, rotation 10, scale (2, 1).
TEST_F(AnimationStateTest, BoneTimelinesInterpolateFromTheSetupPose)
{
    struct Case {
        const char* animation;
        float time;
        std::function<float(const spine::Bone&)> property;
        float expected;
    };
    auto x = [](const spine::Bone& b) { return b.x; };
    const std::vector<Case> cases = {
        {"move", 0.25f, x, 7 + 25},
        {"move", 0.25f, [](const spine::Bone& b) { return b.y; }, 10},
        {"move", 5, x, 7 + 100},  // past the end: the last key
        {"step", 0.9f, x, 7},     // stepped: held until the next key
        {"step", 1, x, 107},
        {"ease", 0.5f, x, 7 + 50},                                                  // a curve sample falls on 0.5
        {"ease", 0.25f, x, 7 + 16},                                                 // between samples 0.104 and 0.216
        {"turn", 0.5f, [](const spine::Bone& b) { return b.rotation; }, 10 + 180},  // 170 to -170: the short way
        {"turn", 0.25f, [](const spine::Bone& b) { return b.rotation; }, 10 + 175},
        {"grow", 0.5f, [](const spine::Bone& b) { return b.scaleX; }, 2 * 2},
        {"grow", 0.5f, [](const spine::Bone& b) { return b.scaleY; }, 0.75f},
        {"lean", 0.5f, [](const spine::Bone& b) { return b.shearX; }, 10},
        {"lean", 0.5f, [](const spine::Bone& b) { return b.shearY; }, -5},
        {"late", 0.25f, x, 7},  // before the first key: setup
        {"late", 0.75f, x, 7 + 75},
    };
    // Each case starts from a fresh skeleton, so the cases do not depend on one another's order.
    for (const auto& c : cases) {
        spine::Skeleton& skeleton = poseAt(c.animation, c.time);
        EXPECT_NEAR(c.property(*skeleton.findBone("b")), c.expected, 1e-3) << c.animation << " at " << c.time;
    }

    // And the world transform follows: at 0.25 of "move", b is at root + (32, 10).
    spine::Skeleton& moved = poseAt("move", 0.25f);
    // World positions are computed only by `updateWorldTransform`; local (32, 10) becoming (132,
    // 60) puts the root at (100, 50).
    moved.updateWorldTransform();
    EXPECT_NEAR(moved.findBone("b")->getWorldX(), 132, 1e-3);
    EXPECT_NEAR(moved.findBone("b")->getWorldY(), 60, 1e-3);
}

TEST_F(AnimationStateTest, SlotTimelinesAndDrawOrder)
{
    spine::Skeleton& tinted = poseAt("tint", 0.5f);
    const spine::Color& color = tinted.findSlot("s1")->color;
    EXPECT_NEAR(color.r, 0.5f, 1e-5);
    EXPECT_NEAR(color.g, 0, 1e-5);
    EXPECT_NEAR(color.b, 0.5f, 1e-5);
    // Halfway through "tint", each channel is halfway between its two keys: alpha lies between
    // 128/255 and 1.
    EXPECT_NEAR(color.a, (128 / 255.0f + 1) / 2, 1e-5);

    // Pairs of time and expected attachment name; the empty name stands for no attachment, which
    // is what the key at 1 leaves.
    const std::vector<std::pair<float, std::string>> swaps = {
        {0.25f, "logo"}, {0.5f, "img2"}, {0.99f, "img2"}, {1, ""}};
    for (const auto& [time, name] : swaps) {
        const auto* attachment = poseAt("swap", time).findSlot("s1")->getAttachment();
        EXPECT_EQ(attachment ? attachment->getName() : "", name) << time;
    }

    // Slot names in draw order, back to front, each followed by a space.
    auto names = [](spine::Skeleton& skeleton) {
        std::string order;
        for (auto* slot : skeleton.getDrawOrder()) {
            order += slot->getData().name + " ";
        }
        return order;
    };
    EXPECT_EQ(names(poseAt("order", 0.25f)), "s1 s2 s3 box ");
    EXPECT_EQ(names(poseAt("order", 0.5f)), "s2 s3 s1 box ") << "s1 moved two places towards the front";
    EXPECT_EQ(names(poseAt("order", 1)), "s1 s2 s3 box ") << "a key without offsets is the setup order";
}

TEST_F(AnimationStateTest, LoopingEventsAndCompleteComeInOrder)
{
    _state->setAnimation(0, "ticks", true);
    _state->apply(*_skeleton);
    // Four quarter-second frames reach 1.0, one full loop, so the completion and the next loop's
    // key at 0 both appear.
    for (int i = 0; i < 4; ++i) {
        frame(0.25f);
    }
    const std::vector<std::string> expected = {
        "start ticks",      "event ticks default",  // a key at 0 fires on the first frame
        "event ticks half", "event ticks bell",     // 0.5, then 1.0 as the loop wraps
        "complete ticks",   "event ticks default",  // the next loop begins
    };
    EXPECT_EQ(_log, expected);
}

TEST_F(AnimationStateTest, OneShotCompletesOnceAndHoldsItsLastPose)
{
    _state->setAnimation(0, "move", false);
    // Twelve frames are 3 s, well past the one-second "move": completion is logged once and x
    // stays at its last key, 7 + 100.
    for (int i = 0; i < 12; ++i) {
        frame(0.25f);
    }
    EXPECT_EQ(_log, (std::vector<std::string>{"start move", "complete move"}));
    EXPECT_FLOAT_EQ(_skeleton->findBone("b")->x, 107);
    ASSERT_NE(_state->getCurrent(0), nullptr);
    EXPECT_TRUE(_state->getCurrent(0)->isComplete());
}

TEST_F(AnimationStateTest, ReplacingReturnsTheOldAnimationsPropertiesToSetup)
{
    _state->setAnimation(0, "move", false);
    // Half of "move" puts x at 7 + 50 = 57.
    frame(0.5f);
    EXPECT_FLOAT_EQ(_skeleton->findBone("b")->x, 57);

    _state->setAnimation(0, "turn", false);
    EXPECT_EQ(_log, (std::vector<std::string>{"start move", "interrupt move", "start turn"}));
    frame(0.5f);
    EXPECT_FLOAT_EQ(_skeleton->findBone("b")->x, 7) << "translation keyed only by the old animation";
    EXPECT_NEAR(_skeleton->findBone("b")->rotation, 190, 1e-3);
    // The replaced entry is ended and disposed only on a later frame, so the last two log lines
    // come from this one.
    frame(0.1f);
    EXPECT_EQ(_log.back(), "dispose move");
    EXPECT_EQ(_log[_log.size() - 2], "end move");
}

TEST_F(AnimationStateTest, ReplacingAnEntryNeverAppliedEndsItAtOnce)
{
    _state->setAnimation(0, "move", false);
    // "move" was never applied, so replacing it ends and disposes it at once and leaves no entry
    // mixing from it.
    _state->setAnimation(0, "turn", false);
    EXPECT_EQ(_log,
              (std::vector<std::string>{"start move", "interrupt move", "end move", "dispose move", "start turn"}));
    EXPECT_EQ(_state->getCurrent(0)->getMixingFrom(), nullptr);
}

TEST_F(AnimationStateTest, QueuedAnimationsStartWhenThePreviousOneEnds)
{
    _state->setAnimation(0, "move", false);
    spine::TrackEntry* next = _state->addAnimation(0, "turn", true, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(next->getDelay(), 1) << "delay 0 means: at the end of the one-second animation";
    _state->apply(*_skeleton);
    for (int i = 0; i < 4; ++i) {
        frame(0.25f);
    }
    EXPECT_EQ(_log, (std::vector<std::string>{"start move", "complete move"}));
    // The fifth frame takes the track to 1.25, past the end of "move", so "turn" takes over with
    // the 0.25 left over.
    frame(0.25f);
    EXPECT_EQ(_state->getCurrent(0), next);
    EXPECT_FLOAT_EQ(next->getTrackTime(), 0.25f) << "the time past the end is carried over";
    EXPECT_EQ(_log, (std::vector<std::string>{"start move", "complete move", "interrupt move", "start turn"}));

    // A positive delay counts from the start of the entry before it.
    spine::TrackEntry* later = _state->addAnimation(0, "move", false, 0.3f);
    EXPECT_FLOAT_EQ(later->getDelay(), 0.3f);
    // An unknown name queues nothing and returns null.
    EXPECT_EQ(_state->addAnimation(0, "no such animation", false, 0), nullptr);
}

TEST_F(AnimationStateTest, ListenersMayStartAnimationsFromACallback)
{
    int completions = 0;
    // On the first completion the callback sets "turn" and swaps in a listener that only logs, so
    // later completions change nothing; the counter guards the first listener as well.
    _state->setListener(
        [&](spine::AnimationState* state, spine::EventType type, spine::TrackEntry* entry, spine::Event*) {
            _log.push_back(describe(type, entry, nullptr));
            if (type == spine::EventType_Complete && ++completions == 1) {
                state->setAnimation(0, "turn", false);
                state->setListener([this](spine::AnimationState*, spine::EventType t, spine::TrackEntry* e,
                                          spine::Event* ev) { _log.push_back(describe(t, e, ev)); });
            }
        });
    _state->setAnimation(0, "move", false);
    for (int i = 0; i < 8; ++i) {
        frame(0.5f);
    }
    EXPECT_EQ(_state->getCurrent(0)->getAnimation()->getName(), "turn");
    // "move" was applied before the switch, so its end and disposal come a frame later, after
    // "start turn"; "turn" does not loop and completes once in the remaining time.
    const std::vector<std::string> expected = {"start move", "complete move", "interrupt move", "start turn",
                                               "end move",   "dispose move",  "complete turn"};
    EXPECT_EQ(_log, expected);
}

TEST_F(AnimationStateTest, ClearingAndTracks)
{
    _state->setAnimation(0, "move", false);
    spine::TrackEntry* upper = _state->setAnimation(1, "late", false);
    ASSERT_NE(upper, nullptr);
    frame(0.25f);
    // "late" has no key before 0.5, so at 0.25 the lower track's 7 + 25 shows; at 0.75 the upper
    // track gives 7 + 75 = 82.
    EXPECT_FLOAT_EQ(_skeleton->findBone("b")->x, 32) << "before the upper track's first key the lower one shows";
    frame(0.5f);
    EXPECT_FLOAT_EQ(_skeleton->findBone("b")->x, 82) << "then the upper track wins";

    _log.clear();
    // Clearing ends and disposes each track's entry, track 0 first.
    _state->clearTracks();
    EXPECT_EQ(_log, (std::vector<std::string>{"end move", "dispose move", "end late", "dispose late"}));
    EXPECT_EQ(_state->getCurrent(0), nullptr);
    // With no tracks left, `apply` has nothing to pose and returns false.
    EXPECT_FALSE(_state->apply(*_skeleton));
    EXPECT_EQ(_state->setAnimation(0, "no such animation", true), nullptr);
}

TEST_F(AnimationStateTest, ZeroLengthLoopCompletesEveryFrame)
{
    // A looping animation of zero length completes on each update, once per frame here.
    _state->setAnimation(0, "still", true);
    frame(0.1f);
    frame(0.1f);
    EXPECT_EQ(_log, (std::vector<std::string>{"start still", "complete still", "complete still"}));
}

}  // namespace
