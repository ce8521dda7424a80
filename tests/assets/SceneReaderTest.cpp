// The picture scene files read by the engine's scene reader, on a tablet and
// on a phone: members bound as sprites, frames in the cache, sizes that
// follow the content scale, jigsaw data the play scene can use.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "BundleLayout.h"
#include "DeviceFixture.h"
#include "cocos2d.h"
#include "cocosbuilder/CocosBuilder.h"
#include "support/TestHarness.h"

using namespace cocos2d;

namespace {

// Stands in for the play scene's root: takes the seven members and notes the load.
class PictureRootProbe : public Layer,
                         public cocosbuilder::CCBMemberVariableAssigner,
                         public cocosbuilder::NodeLoaderListener {
public:
    CREATE_FUNC(PictureRootProbe);
    // Stores each node aimed at this root under its member name; for any other target it returns
    // false and stores nothing.
    bool onAssignCCBMemberVariable(Ref* target, const char* name, Node* node) override
    {
        if (target != this) return false;
        members[name] = node;
        return true;
    }
    // Set once the reader has finished building this node, so a true value shows the load ran to
    // its end.
    void onNodeLoaded(Node*, cocosbuilder::NodeLoader*) override { loaded = true; }
    Sprite* sprite(const std::string& name) const
    {
        auto it = members.find(name);
        // Gives null both for an unknown name and for a member that is not a Sprite, so callers
        // test both with one check.
        return it == members.end() ? nullptr : dynamic_cast<Sprite*>(it->second);
    }
    std::map<std::string, Node*> members;  // children of this node, kept alive by it
    bool loaded = false;
};

// Makes the reader build a PictureRootProbe where the scene file names GameScene, the name load
// registers it under.
class PictureRootProbeLoader : public cocosbuilder::LayerLoader {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(PictureRootProbeLoader, loader);

protected:
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(PictureRootProbe);
};

using bundletest::Device;

class PictureSceneReading : public bundletest::DeviceTest {
protected:
    // Reads one picture's scene file with a library in which GameScene builds the probe; the
    // reader is released straight after, and the result is null if the root is not a probe.
    PictureRootProbe* load(int pack, int picture)
    {
        auto* library = cocosbuilder::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        library->registerNodeLoader("GameScene", PictureRootProbeLoader::loader());
        auto* reader = new cocosbuilder::CCBReader(library);
        Node* node = reader->readNodeGraphFromFile(assetgen::sceneFileName(pack, picture).c_str());
        reader->release();
        return dynamic_cast<PictureRootProbe*>(node);
    }
};

TEST_P(PictureSceneReading, EveryPictureLoadsWithItsMembersFramesAndJigsaw)
{
    const Device& device = GetParam();
    useDeviceArt();
    // The board is 1024 art pixels in the hd set and 512 in sd, turned into points by the content
    // scale; on the phone 512 / (640 / 750) = 600.
    const float board = (std::string(device.set) == "hd" ? 1024.0f : 512.0f) / device.contentScale;
    const Size visible = Director::getInstance()->getVisibleSize();
    for (int pack = 0; pack < 9; ++pack) {
        for (int picture = 0; picture < 12; ++picture) {
            std::string name = assetgen::sceneFileName(pack, picture);
            PictureRootProbe* root = load(pack, picture);
            ASSERT_NE(root, nullptr) << name;
            EXPECT_TRUE(root->loaded) << name;
            for (const char* member : {"bg", "drawingLayer", "puzzlesLayer", "animationLayer", "brushPositionsLayer",
                                       "puzzlesPositionsLayer", "dashLayer"})
                EXPECT_NE(root->sprite(member), nullptr) << name << " " << member;
            Sprite* drawing = root->sprite("drawingLayer");
            Sprite* puzzles = root->sprite("puzzlesLayer");
            Sprite* positions = root->sprite("puzzlesPositionsLayer");
            ASSERT_TRUE(drawing && puzzles && positions) << name;
            EXPECT_NEAR(drawing->getContentSize().width, board, 1.0f) << name;
            // The child tagged 10 must sit horizontally at the board's centre, and a child tagged
            // 7 must exist.
            Node* full = drawing->getChildByTag(10);
            ASSERT_NE(full, nullptr) << name;
            EXPECT_NEAR(full->getPosition().x, board / 2, 1.0f) << name;
            EXPECT_NE(drawing->getChildByTag(7), nullptr) << name;

            std::string key = assetgen::pictureKey(pack, picture);
            auto* frames = SpriteFrameCache::getInstance();
            EXPECT_NE(frames->getSpriteFrameByName(key + "-full.png"), nullptr) << name;
            EXPECT_NE(frames->getSpriteFrameByName(key + "-full-white.png"), nullptr) << name;

            int pieces = 0;
            while (puzzles->getChildByTag(pieces)) ++pieces;
            EXPECT_GE(pieces, 4) << name;
            EXPECT_GE(static_cast<int>(positions->getChildrenCount()), pieces) << name;
            // The play scene centres the board and lays the resting places out in its space.
            Vec2 origin(visible.width / 2 - board / 2, visible.height / 2 - board / 2);
            for (Node* place : positions->getChildren()) {
                // Each resting place, shifted by the centred board's origin, must fall strictly
                // inside the visible area.
                Vec2 onScreen = origin + place->getPosition();
                EXPECT_TRUE(onScreen.x > 0 && onScreen.x < visible.width && onScreen.y > 0 &&
                            onScreen.y < visible.height)
                    << name << " resting place off screen";
            }
            for (int tag = 0; tag < pieces; ++tag) {
                Node* piece = puzzles->getChildByTag(tag);
                Rect box = piece->getBoundingBox();
                // A piece's bounding box may stick out past the board by at most one point on any
                // side.
                EXPECT_TRUE(box.getMinX() >= -1 && box.getMaxX() <= board + 1 && box.getMinY() >= -1 &&
                            box.getMaxY() <= board + 1)
                    << name << " piece " << tag << " leaves the board";
            }
            // Emptying the frame and texture caches after each picture keeps frames loaded for
            // earlier pictures from letting later ones pass.
            frames->removeSpriteFrames();
            Director::getInstance()->getTextureCache()->removeAllTextures();
        }
    }
}

// The phone uses the sd set at content scale 640 / 750 and the tablet the hd set at scale 1; each
// test instance is named after its device.
INSTANTIATE_TEST_SUITE_P(Devices, PictureSceneReading,
                         ::testing::Values(Device{"Phone", Size(1334, 750), "sd", 640.0f / 750},
                                           Device{"Tablet", Size(2048, 1536), "hd", 1.0f}),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

}  // namespace
