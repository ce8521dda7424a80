/*
 * Tests for the JSON skeleton reader, run against the fixture atlas through the readSkeleton
 * helper. They cover the setup pose: scale applies to positions but not to angles, and colours are
 * read from hex with alpha. Other tests cover events whose keys override the event defaults and
 * keys matched without regard to case. Broken input must give null with an error message, while
 * odd but harmless input must still load. Durations must count timelines the runtime does not
 * play, and two-colour timelines tint with their light colour.
 */
#include "spine/SkeletonJson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spine/SpineFixtures.h"
#include "spine/Animation.h"
#include "spine/EventTimeline.h"
#include "spine/Slot.h"

using spine::BlendMode;
using spine::TransformMode;

namespace {

class SkeletonJsonTest : public ::testing::Test {
protected:
    // Each test gets its own atlas, and the data keeps pointers to its regions (see img->getRegion
    // below), so the atlas must outlive the data.
    std::unique_ptr<spine::Atlas> _atlas = spine_test::makeAtlas();
};

TEST_F(SkeletonJsonTest, ReadsTheSetupPose)
{
    // The third argument is the scale: arm sits 10 from root, so 0.5 makes its x 5.
    auto data = spine_test::readSkeleton(_atlas.get(), spine_test::kSkeleton, 0.5f);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getVersion(), "3.8.99");

    // The seven bones include the four children of arm used by the pose tests.
    ASSERT_EQ(data->getBones().size(), 7u);
    const auto* arm = data->findBone("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->parent, data->findBone("root"));
    EXPECT_FLOAT_EQ(arm->x, 5) << "positions are scaled";
    EXPECT_FLOAT_EQ(arm->rotation, 90) << "angles are not";
    EXPECT_FLOAT_EQ(arm->scaleX, 2);
    EXPECT_EQ(data->findBone("pinned")->transformMode, TransformMode::OnlyTranslation);
    EXPECT_EQ(data->findBone("unscaled")->transformMode, TransformMode::NoScale);
    EXPECT_EQ(data->findBone("upright")->transformMode, TransformMode::NoRotationOrReflection);

    const auto* s1 = data->findSlot("s1");
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(s1->boneData, data->findBone("b"));
    EXPECT_EQ(s1->attachmentName, "img");
    // Alpha digits 80 are 128, so alpha is 128/255.
    EXPECT_NEAR(s1->color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(data->findSlot("s2")->blendMode, BlendMode::Additive);
    EXPECT_FLOAT_EQ(data->findSlot("s3")->color.a, 0) << "a colour without alpha digits is transparent";

    ASSERT_NE(data->getDefaultSkin(), nullptr);
    // Skins map a slot index and attachment name to an attachment.
    const auto* img = data->getDefaultSkin()->getAttachment(s1->index, "img");
    ASSERT_NE(img, nullptr);
    // The key is "img", but the attachment's name and path are both "logo", the region it draws.
    EXPECT_EQ(img->getName(), "logo");
    EXPECT_EQ(img->getPath(), "logo");
    EXPECT_FLOAT_EQ(img->width, 100);
    // The attachment holds the atlas's own region object, not a copy.
    EXPECT_EQ(img->getRegion(), _atlas->findRegion("logo"));
    EXPECT_EQ(data->getDefaultSkin()->getAttachment(data->findSlot("s2")->index, "blob"), nullptr)
        << "meshes are skipped";
    EXPECT_NE(data->findSkin("other"), nullptr);

    const auto* sound = data->findEvent("sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getAudioPath(), "bell.wav");
    EXPECT_FLOAT_EQ(sound->getVolume(), 0.5f);
    // The event's default int of 3 is what keys inherit when they do not set one.
    EXPECT_EQ(data->findEvent("tick")->getIntValue(), 3);

    EXPECT_EQ(data->getAnimations().size(), 12u);
    EXPECT_FLOAT_EQ(data->findAnimation("move")->getDuration(), 1);
    // An animation with no timed keys lasts 0.
    EXPECT_FLOAT_EQ(data->findAnimation("still")->getDuration(), 0);
}

TEST_F(SkeletonJsonTest, EventKeysOverrideTheEventDefaults)
{
    auto data = spine_test::readSkeleton(_atlas.get());
    ASSERT_NE(data, nullptr);
    // The first timeline must be an EventTimeline, or the reference cast throws std::bad_cast and
    // the test fails.
    const auto& timeline = dynamic_cast<const spine::EventTimeline&>(*data->findAnimation("ticks")->getTimelines()[0]);
    const auto& events = timeline.getEvents();
    ASSERT_EQ(events.size(), 3u);
    // The first key sets nothing, so it takes the event defaults; the second overrides both string
    // and int.
    EXPECT_EQ(events[0]->getStringValue(), "default");
    EXPECT_EQ(events[0]->getIntValue(), 3);
    EXPECT_EQ(events[1]->getStringValue(), "half");
    EXPECT_EQ(events[1]->getIntValue(), 7);
    EXPECT_FLOAT_EQ(events[1]->getTime(), 0.5f);
    EXPECT_EQ(events[2]->getStringValue(), "bell");
    EXPECT_FLOAT_EQ(events[2]->getVolume(), 1) << "a key's volume defaults to 1, not the event's";
}

TEST_F(SkeletonJsonTest, KeysAreMatchedWithoutRegardToCase)
{
    // Upper and mixed case at the top level, in bone and slot fields and in animation timeline
    // names.
    const std::string json = R"({ "BONES": [ { "Name": "root", "X": 4 } ], "Slots": [ { "NAME": "s", "Bone": "root" } ],
        "animations": { "a": { "DRAWORDER": [ { "time": 2 } ] } } })";
    auto data = spine_test::readSkeleton(_atlas.get(), json);
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->findBone("root")->x, 4);
    EXPECT_NE(data->findSlot("s"), nullptr);
    // The single draw order key at time 2 sets the duration to 2.
    EXPECT_FLOAT_EQ(data->findAnimation("a")->getDuration(), 2);
}

TEST_F(SkeletonJsonTest, BrokenOrHostileInputGivesNull)
{
    // Shared fragments: root with child b, and slots s and t on b, which the cases splice into
    // larger documents.
    const std::string bones = R"("bones": [ { "name": "root" }, { "name": "b", "parent": "root" } ])";
    const std::string slots = R"("slots": [ { "name": "s", "bone": "b" }, { "name": "t", "bone": "b" } ])";
    // Each case breaks one rule. The deep nesting cases check that very deep or unclosed brackets
    // also end in null with an error rather than a crash. The draw order cases cover unknown
    // slots, offsets outside the two slots, an offset beyond 32 bits, two slots landing on one
    // place, and offsets not listed in setup order.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"truncated", std::string(spine_test::kSkeleton).substr(0, 700)},
        {"not an object", "[1, 2, 3]"},
        {"deep nesting", std::string(200000, '[') + std::string(200000, ']')},
        {"deep nesting unclosed", "{ \"bones\": " + std::string(100000, '[')},
        {"no bones", R"({ "slots": [] })"},
        {"bones not an array", R"({ "bones": 5 })"},
        {"no bones at all", R"({ "bones": [] })"},
        {"bone without name", R"({ "bones": [ { "x": 1 } ] })"},
        {"unknown parent", R"({ "bones": [ { "name": "root" }, { "name": "b", "parent": "nope" } ] })"},
        {"parent after child",
         R"({ "bones": [ { "name": "root" }, { "name": "b", "parent": "c" }, { "name": "c", "parent": "root" } ] })"},
        {"unsupported editor version", R"({ "skeleton": { "spine": "3.8.75" }, "bones": [ { "name": "root" } ] })"},
        {"slot on unknown bone", R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "x" } ] })"},
        {"old skin layout", "{" + bones + "," + slots + R"(, "skins": { "default": {} } })"},
        {"skin names unknown slot",
         "{" + bones + "," + slots + R"(, "skins": [ { "name": "default", "attachments": { "zz": { "a": {} } } } ] })"},
        {"skin without name", "{" + bones + "," + slots + R"(, "skins": [ { "attachments": {} } ] })"},
        {"region not in atlas",
         "{" + bones + "," + slots +
             R"(, "skins": [ { "name": "default", "attachments": { "s": { "ghost": {} } } } ] })"},
        {"attachment not an object",
         "{" + bones + "," + slots + R"(, "skins": [ { "name": "default", "attachments": { "s": { "a": 3 } } } ] })"},
        {"timeline on unknown bone",
         "{" + bones + R"(, "animations": { "a": { "bones": { "zz": { "rotate": [ {} ] } } } } })"},
        {"unknown bone timeline",
         "{" + bones + R"(, "animations": { "a": { "bones": { "b": { "spin": [ {} ] } } } } })"},
        {"timeline not an array", "{" + bones + R"(, "animations": { "a": { "bones": { "b": { "rotate": 1 } } } } })"},
        {"unknown slot timeline",
         "{" + bones + "," + slots + R"(, "animations": { "a": { "slots": { "s": { "glow": [] } } } } })"},
        {"attachment key without name",
         "{" + bones + "," + slots +
             R"(, "animations": { "a": { "slots": { "s": { "attachment": [ { "time": 1 } ] } } } } })"},
        {"unknown event", "{" + bones + R"(, "animations": { "a": { "events": [ { "name": "boom" } ] } } })"},
        {"draw order slot unknown",
         "{" + bones + "," + slots +
             R"(, "animations": { "a": { "drawOrder": [ { "offsets": [ { "slot": "q", "offset": 1 } ] } ] } } })"},
        {"draw order out of range",
         "{" + bones + "," + slots +
             R"(, "animations": { "a": { "drawOrder": [ { "offsets": [ { "slot": "s", "offset": 5 } ] } ] } } })"},
        {"draw order below zero",
         "{" + bones + "," + slots +
             R"(, "animations": { "a": { "drawOrder": [ { "offsets": [ { "slot": "t", "offset": -2 } ] } ] } } })"},
        {"draw order huge offset",
         "{" + bones + "," + slots +
             R"(, "animations": { "a": { "drawOrder": [ { "offsets": [ { "slot": "s", "offset": 4294967297 } ] } ] } } })"},
        {"draw order collision",
         "{" + bones + "," + slots +
             R"(, "animations": { "a": { "drawOrder": [ { "offsets": [ { "slot": "s", "offset": 1 }, { "slot": "t", "offset": 0 } ] } ] } } })"},
        {"draw order not in setup order",
         "{" + bones + "," + slots +
             R"(, "animations": { "a": { "drawOrder": [ { "offsets": [ { "slot": "t", "offset": 0 }, { "slot": "s", "offset": 0 } ] } ] } } })"},
    };
    for (const auto& [what, json] : cases) {
        // A fresh reader per case keeps one case's error from showing up in the next.
        spine::SkeletonJson reader(_atlas.get());
        EXPECT_EQ(reader.readSkeletonData(json), nullptr) << what;
        // Every rejection must leave a message in getError.
        EXPECT_FALSE(reader.getError().empty()) << what;
    }
}

TEST_F(SkeletonJsonTest, OddButHarmlessInputIsAccepted)
{
    const std::string bones = R"("bones": [ { "name": "root" }, { "name": "b", "parent": "root" } ])";
    // The reader must accept all of these, including a curve on a key with nothing after it, the
    // array form of a curve, constraint timelines, values of the wrong type and numbers too big
    // for float; only the non-null result is checked.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"curve on the last key",
         "{" + bones +
             R"(, "animations": { "a": { "bones": { "b": { "rotate": [ { "angle": 1, "curve": 0.5, "c2": 0.1 } ] } } } } })"},
        {"curve in the old array form",
         "{" + bones +
             R"(, "animations": { "a": { "bones": { "b": { "rotate": [ { "curve": [0.1, 0.2, 0.3, 0.4] }, { "time": 1 } ] } } } } })"},
        {"empty timeline", "{" + bones + R"(, "animations": { "a": { "bones": { "b": { "rotate": [] } } } } })"},
        {"constraints",
         "{" + bones +
             R"(, "ik": [ { "name": "k", "bones": ["b"], "target": "root" } ], "animations": { "a": { "ik": { "k": [ {} ] }, "deform": { "default": {} } } } })"},
        {"wrong-typed optional values",
         "{" + std::string(R"("bones": [ { "name": "root", "x": "far", "rotation": null, "scaleX": [] } ])") + "}"},
        {"numbers beyond float",
         "{" + std::string(R"("bones": [ { "name": "root", "x": 1e300 } ], "events": { "e": { "int": 1e30 } })") + "}"},
    };
    for (const auto& [what, json] : cases) {
        EXPECT_NE(spine_test::readSkeleton(_atlas.get(), json), nullptr) << what;
    }
}

// Timelines the runtime does not play still set how long the animation lasts, so that it does
// not complete or loop early.
TEST_F(SkeletonJsonTest, DurationCoversTheKeysOfTimelinesThatAreNotPlayed)
{
    // One root bone and one slot s, so timelines on s resolve.
    const std::string bones = R"("bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root" } ])";
    // The expected duration is the latest key time in any timeline: mesh keys at 0.5 and 2.5 give
    // 2.5, and the ik key at 1.5 outlasts the rotate key at 1.
    const std::vector<std::pair<std::string, float>> cases = {
        {R"("deform": { "default": { "s": { "mesh": [ { "time": 0.5 }, { "time": 2.5 } ] } } })", 2.5f},
        {R"("ik": { "k": [ { "time": 1.5 } ] }, "bones": { "root": { "rotate": [ { "time": 1 } ] } })", 1.5f},
        {R"("transform": { "t": [ { "time": 0.25 } ] })", 0.25f},
        {R"("path": { "p": { "position": [ { "time": 3 } ], "mix": [ { "time": 1 } ] } })", 3.0f},
        {R"("deform": { "default": { "s": { "mesh": [ { "time": 1 } ] } } }, "drawOrder": [ { "time": 4 } ])", 4.0f},
    };
    for (const auto& [timelines, duration] : cases) {
        // Each fragment becomes the body of animation "a".
        auto data =
            spine_test::readSkeleton(_atlas.get(), "{" + bones + R"(, "animations": { "a": { )" + timelines + " } } }");
        ASSERT_NE(data, nullptr) << timelines;
        EXPECT_FLOAT_EQ(data->findAnimation("a")->getDuration(), duration) << timelines;
    }
}

// A two-colour tint's dark colour is not drawn, but its light colour and alpha tint the slot as
// a colour timeline would.
TEST_F(SkeletonJsonTest, TwoColourTimelinesTintWithTheirLightColour)
{
    // The slot has a dark colour, and the two keys two seconds apart differ in both light and
    // dark.
    const std::string json =
        R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root", "dark": "000000" } ],
        "animations": { "a": { "slots": { "s": { "twoColor": [
            { "time": 0, "light": "ff000080", "dark": "112233" },
            { "time": 2, "light": "0000ffff", "dark": "445566" } ] } } } } })";
    auto data = spine_test::readSkeleton(_atlas.get(), json);
    ASSERT_NE(data, nullptr);
    const spine::Animation* animation = data->findAnimation("a");
    EXPECT_FLOAT_EQ(animation->getDuration(), 2);
    spine::Skeleton skeleton(*data);
    // Time 1 is halfway between the keys, so the light colours mix evenly: r (1 + 0) / 2 = 0.5, b
    // (0 + 1) / 2 = 0.5, a (128/255 + 1) / 2, while the dark values change nothing visible.
    animation->apply(skeleton, 0, 1, false, nullptr);
    const spine::Color& color = skeleton.findSlot("s")->color;
    EXPECT_NEAR(color.r, 0.5f, 1e-3);
    EXPECT_NEAR(color.g, 0.0f, 1e-3);
    EXPECT_NEAR(color.b, 0.5f, 1e-3);
    EXPECT_NEAR(color.a, (128 / 255.0f + 1) / 2, 1e-3);
}

}  // namespace
