/*
 * Tests for the scene node that plays a skeleton. The fixture writes the skeleton JSON, its atlas
 * and a matching page image into a temporary folder. Each test builds the node from those files,
 * adds it to a scene run by the engine harness and advances frames with step. They check the order
 * of events and completions with listeners, how visible regions group into draw commands, and that
 * every load failure throws SpineException.
 */
#include "spine/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spine/SpineFixtures.h"
#include "platform/CCImage.h"
#include "spine/Event.h"
#include "spine/Skeleton.h"
#include "spine/SpineException.h"
#include "support/TempFolder.h"
#include "support/TestHarness.h"

namespace {

// Writes the fixture skeleton, its atlas and a 256x128 page image into a fresh folder.
class SkeletonAnimationTest : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        // The harness must be set up before any engine object, such as the image below, is
        // created.
        EngineTest::SetUp();
        _folder.write("intro.json", spine_test::kSkeleton);
        _folder.write("intro.atlas", spine_test::kAtlas);
        // Four bytes per pixel, every channel 200, matching the atlas's 256x128 page.
        std::vector<unsigned char> pixels(256 * 128 * 4, 200);
        cocos2d::Image image;
        // 8 bits per component and not premultiplied.
        ASSERT_TRUE(image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 256, 128, 8, false));
        // Passing false keeps the alpha channel in the saved file.
        ASSERT_TRUE(image.saveToFile(path("intro.png"), false));
    }

    spine::SkeletonAnimation* createOnStage()
    {
        auto* skeleton = spine::SkeletonAnimation::createWithJsonFile(path("intro.json"), path("intro.atlas"));
        auto* scene = cocos2d::Scene::create();
        scene->addChild(skeleton);
        runScene(scene);
        return skeleton;
    }

    // The folder path is joined to the name directly, so it must end with a separator.
    std::string path(const std::string& name) const { return _folder.path() + name; }

    kz_test::TempFolder _folder;
};

TEST_F(SkeletonAnimationTest, PlaysFrameByFrameAndTellsItsListeners)
{
    spine::SkeletonAnimation* skeleton = createOnStage();
    std::vector<std::string> heard;
    // Both listeners capture heard and skeleton by reference, and both outlive every step in this
    // test.
    skeleton->setEventListener([&](spine::TrackEntry*, spine::Event* event) {
        heard.push_back(event->getData().getName() + ":" + event->getStringValue());
    });
    skeleton->setCompleteListener([&](spine::TrackEntry* entry) {
        heard.push_back("complete " + entry->getAnimation()->getName());
        // A listener may start the next animation itself.
        if (entry->getAnimation()->getName() == "ticks") {
            skeleton->setAnimation(0, "move", false);
        }
    });
    // setAnimation returns the track entry, or nullptr for an unknown name, which leaves "ticks"
    // playing.
    ASSERT_NE(skeleton->setAnimation(0, "ticks", false), nullptr);
    EXPECT_EQ(skeleton->setAnimation(0, "no such animation", false), nullptr);
    // After 20 frames only the key at time 0 has fired; "half" at 0.5 s comes later.
    step(20);
    EXPECT_EQ(heard, (std::vector<std::string>{"tick:default"}));
    step(42);
    // Events arrive in key order, and completion follows the last one.
    EXPECT_EQ(heard, (std::vector<std::string>{"tick:default", "tick:half", "sound:bell", "complete ticks"}));

    step(70);  // "move" runs a second and holds its last pose: b at its setup x 7 + 100
    EXPECT_NEAR(skeleton->getSkeleton()->findBone("b")->x, 107, 1e-3);
    // With time scale 0, restarting "move" puts it at time 0 and keeps it there, so b returns to
    // its setup x of 7.
    skeleton->setTimeScale(0);
    skeleton->setAnimation(0, "move", false);
    step(10);
    EXPECT_NEAR(skeleton->getSkeleton()->findBone("b")->x, 7, 1e-3) << "time scale 0 holds the first frame";
}

TEST_F(SkeletonAnimationTest, DrawsVisibleRegionsBatchedByTextureAndBlend)
{
    spine::SkeletonAnimation* skeleton = createOnStage();
    // One frame is needed so that a draw happens and the counts are filled in.
    step();
    // Setup pose: s1 (half transparent) and box show; s2 has no attachment, s3 is transparent.
    EXPECT_EQ(skeleton->getLastDrawnQuadCount(), 2u);
    // Both visible quads share a texture and blend mode, so one command holds them.
    EXPECT_EQ(skeleton->getLastCommandCount(), 1u);

    // An additive slot between two normal ones splits the run into three commands.
    spine::Skeleton& pose = *skeleton->getSkeleton();
    spine::Slot& s2 = *pose.findSlot("s2");
    // Attachments are looked up by slot index and name.
    s2.setAttachment(pose.getAttachment(s2.getData().index, "star"));
    step();
    EXPECT_EQ(skeleton->getLastDrawnQuadCount(), 3u);
    // s2 is additive and sits between normal slots in draw order, so the run splits at each blend
    // change.
    EXPECT_EQ(skeleton->getLastCommandCount(), 3u);

    skeleton->setOpacity(0);
    step();
    EXPECT_EQ(skeleton->getLastDrawnQuadCount(), 0u) << "a transparent node draws nothing";
}

TEST_F(SkeletonAnimationTest, MissingOrBrokenFilesThrowOneExceptionType)
{
    // Truncated JSON, an atlas whose page image does not exist, and text that is no atlas at all.
    _folder.write("broken.json", "{ \"bones\": [ { \"name\": \"root\" }");
    _folder.write("nopage.atlas", "missing.png\nsize: 8,8\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n");
    _folder.write("garbage.atlas", "this is not an atlas");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {path("absent.json"), path("intro.atlas")},  {path("intro.json"), path("absent.atlas")},
        {path("broken.json"), path("intro.atlas")},  {path("intro.json"), path("nopage.atlas")},
        {path("intro.json"), path("garbage.atlas")},
    };
    for (const auto& [json, atlas] : cases) {
        // Missing files, bad JSON and bad atlases all surface as SpineException rather than as
        // null.
        EXPECT_THROW(spine::SkeletonAnimation::createWithJsonFile(json, atlas), spine::SpineException)
            << json << " + " << atlas;
    }
}

}  // namespace
