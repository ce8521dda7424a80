#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spine/SpineFixtures.h"
#include "spine/RegionAttachment.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"

namespace {

class SkeletonPoseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(_data, nullptr);
        _skeleton = std::make_unique<spine::Skeleton>(*_data);
        _skeleton->updateWorldTransform();
    }

    const spine::Bone& bone(const std::string& name) { return *_skeleton->findBone(name); }

    std::unique_ptr<spine::Atlas> _atlas = spine_test::makeAtlas();
    std::unique_ptr<spine::SkeletonData> _data = spine_test::readSkeleton(_atlas.get());
    std::unique_ptr<spine::Skeleton> _skeleton;
};

// World matrices worked out by hand. root: identity at (100, 50). arm: 10 along root, turned
// 90 with scaleX 2, so its x axis is (0, 2) and its y axis (-1, 0). Each child of arm sits at
// arm * (5, 1) + (110, 50) = (109, 60) and differs only in what it inherits.
TEST_F(SkeletonPoseTest, WorldTransformsFollowTheParentChainAndTransformModes)
{
    struct Expected {
        const char* bone;
        float a, b, c, d, worldX, worldY;
    };
    const std::vector<Expected> cases = {
        {"root", 1, 0, 0, 1, 100, 50},      {"arm", 0, -1, 2, 0, 110, 50},
        {"hand", 0, -1, 2, 0, 109, 60},      // normal: the parent's matrix
        {"pinned", 1, 0, 0, 1, 109, 60},     // only translation: its own (unit) matrix
        {"unscaled", 0, -1, 1, 0, 109, 60},  // no scale: the parent's turn at unit length
        {"upright", 1, 0, 0, 2, 109, 60},    // no rotation: the parent's scale laid flat
    };
    for (const auto& e : cases) {
        const spine::Bone& b = bone(e.bone);
        EXPECT_NEAR(b.getA(), e.a, 1e-5) << e.bone;
        EXPECT_NEAR(b.getB(), e.b, 1e-5) << e.bone;
        EXPECT_NEAR(b.getC(), e.c, 1e-5) << e.bone;
        EXPECT_NEAR(b.getD(), e.d, 1e-5) << e.bone;
        EXPECT_NEAR(b.getWorldX(), e.worldX, 1e-4) << e.bone;
        EXPECT_NEAR(b.getWorldY(), e.worldY, 1e-4) << e.bone;
    }
    EXPECT_NEAR(bone("arm").getWorldRotationX(), 90, 1e-4);
    EXPECT_NEAR(bone("arm").getWorldScaleX(), 2, 1e-5);
}

TEST_F(SkeletonPoseTest, ShearTurnsTheAxesApart)
{
    spine::Bone& root = *_skeleton->getRootBone();
    root.shearX = 90;
    root.updateWorldTransform();
    // The x axis turns a quarter, the y axis stays: [a b; c d] = [0 0; 1 1].
    EXPECT_NEAR(root.getA(), 0, 1e-6);
    EXPECT_NEAR(root.getB(), 0, 1e-6);
    EXPECT_NEAR(root.getC(), 1, 1e-6);
    EXPECT_NEAR(root.getD(), 1, 1e-6);
}

TEST_F(SkeletonPoseTest, RegionQuadsInWorldSpace)
{
    // "box" on root: a 20x10 image centred 10 to the right of (100, 50).
    const spine::Slot& box = *_skeleton->findSlot("box");
    ASSERT_NE(box.getAttachment(), nullptr);
    float vertices[8];
    box.getAttachment()->computeWorldVertices(box.getBone(), vertices);
    const float expected[8] = {100, 45, 100, 55, 120, 55, 120, 45};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(vertices[i], expected[i], 1e-4) << i;
    }
    const float* uvs = box.getAttachment()->getUVs();
    const float boxUVs[8] = {0, 120 / 128.0f, 0, 110 / 128.0f, 20 / 256.0f, 110 / 128.0f, 20 / 256.0f, 120 / 128.0f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(uvs[i], boxUVs[i]) << i;
    }
}

TEST_F(SkeletonPoseTest, TrimmedTurnedRegionKeepsItsPlaceInTheOriginalImage)
{
    // "star": 64x64 original, packed 30x50 from (20, 8); attachment turned 90 degrees.
    // Before turning: x from -32+20 = -12 to 18, y from -32+8 = -24 to 26; turning maps (x, y)
    // to (-y, x).
    const auto* star = _data->getDefaultSkin()->getAttachment(_data->findSlot("s2")->index, "star");
    ASSERT_NE(star, nullptr);
    const float* offset = star->getOffset();
    const float expected[8] = {24, -12, -26, -12, -26, 18, 24, 18};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(offset[i], expected[i], 1e-4) << i;
    }
    // Stored a quarter turn counter-clockwise: the image's bottom-left is the packed area's
    // bottom-right (u2, v2), its top-left the packed bottom-left (u, v2), and so on.
    const float u = 204 / 256.0f, v = 2 / 128.0f, u2 = 254 / 256.0f, v2 = 32 / 128.0f;
    const float uvs[8] = {u2, v2, u, v2, u, v, u2, v};
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(star->getUVs()[i], uvs[i]) << i;
    }
}

TEST_F(SkeletonPoseTest, SetupSlotsAndSkins)
{
    EXPECT_EQ(_skeleton->findSlot("s1")->getAttachment()->getName(), "logo");
    EXPECT_EQ(_skeleton->findSlot("s2")->getAttachment(), nullptr);
    ASSERT_EQ(_skeleton->getDrawOrder().size(), 4u);
    EXPECT_EQ(_skeleton->getDrawOrder()[0], _skeleton->findSlot("s1"));

    // Switching skin replaces the attachments shown from the default skin by name.
    spine::Slot& box = *_skeleton->findSlot("box");
    ASSERT_TRUE(_skeleton->setSkin("other"));
    EXPECT_EQ(box.getAttachment()->getPath(), "box2");
    EXPECT_FALSE(_skeleton->setSkin("missing"));
    EXPECT_EQ(box.getAttachment()->getPath(), "box2");
    _skeleton->setSlotsToSetupPose();
    EXPECT_EQ(box.getAttachment()->getPath(), "box2") << "the current skin comes before the default skin";
}

TEST(SkeletonSkinBones, BonesThatNeedASkinAreActiveOnlyWithIt)
{
    const std::string json = R"({
      "bones": [ { "name": "root" }, { "name": "hat", "parent": "root", "skin": true },
                 { "name": "feather", "parent": "hat" } ],
      "skins": [ { "name": "default", "attachments": {} }, { "name": "fancy", "bones": [ "hat" ], "attachments": {} } ]
    })";
    auto atlas = spine_test::makeAtlas();
    auto data = spine_test::readSkeleton(atlas.get(), json);
    ASSERT_NE(data, nullptr);
    spine::Skeleton skeleton(*data);
    EXPECT_FALSE(skeleton.findBone("hat")->isActive());
    EXPECT_FALSE(skeleton.findBone("feather")->isActive());
    skeleton.setSkin("fancy");
    EXPECT_TRUE(skeleton.findBone("hat")->isActive());
    EXPECT_TRUE(skeleton.findBone("feather")->isActive());
}

}  // namespace
