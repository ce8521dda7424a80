/*
 * Tests the node factories from LayoutHelpers, which take a parent, z-order, position, anchor,
 * tag, name and size and attach the node when a parent is given. createSprite looks for a file
 * first and then for a sprite frame of the same name, returning nullptr when neither gives a
 * picture. createButton makes a touch area of the requested size and returns nullptr without a
 * parent. The button test taps inside and outside that area and counts ended touches.
 */
#include <gtest/gtest.h>

#include "2d/CCSpriteFrameCache.h"
#include "common/LayoutHelpers.h"
#include "platform/CCFileUtils.h"
#include "support/TempFolder.h"
#include "support/TestHarness.h"
#include "support/TestTextures.h"
#include "ui/UIButton.h"

namespace {

class NodeFactories : public kz::test::EngineTest {};

TEST_F(NodeFactories, FactoriesConfigureAndAttachTheirNodes)
{
    cocos2d::Node* parent = cocos2d::Node::create();
    // A missing image gives nullptr and adds no child to the parent.
    EXPECT_EQ(createSprite("no-such-image.png", parent, 3, cocos2d::Vec2(1, 2), cocos2d::Vec2(0, 0), 5, "ghost", 1, 0),
              nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    cocos2d::LayerColor* layer = createColorLayer(cocos2d::Color4B(10, 20, 30, 128), parent, 4, cocos2d::Vec2(50, 60),
                                                  cocos2d::Vec2(0.5f, 0.5f), 7, "panel", 200, 100);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), parent);
    EXPECT_EQ(layer->getLocalZOrder(), 4);
    EXPECT_EQ(layer->getTag(), 7);
    EXPECT_EQ(layer->getName(), "panel");
    EXPECT_EQ(layer->getContentSize(), cocos2d::Size(200, 100));
    EXPECT_FALSE(layer->isIgnoreAnchorPointForPosition());
    // The anchor is honoured: position (50, 60) with anchor (0.5, 0.5) and size 200x100 puts the
    // box origin at (50 − 100, 60 − 50) = (−50, 10).
    EXPECT_EQ(layer->getBoundingBox().origin, cocos2d::Vec2(-50, 10));
    EXPECT_EQ(layer->getOpacity(), 128);

    // With a null parent the node stays detached, and anchor (1, 1) puts its origin at (5 − 30, 5
    // − 20) = (−25, −15).
    cocos2d::Layer* container = createNode(nullptr, 2, cocos2d::Vec2(5, 5), cocos2d::Vec2(1, 1), -1, "", 30, 20);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getParent(), nullptr);
    EXPECT_EQ(container->getBoundingBox().origin, cocos2d::Vec2(-25, -15));
}

TEST_F(NodeFactories, SpriteComesFromTheFileFirstAndElseFromAFrameOfThatName)
{
    kz_test::TempFolder folder;
    // file.png is a real 4x2 image and broken.png holds text, while the frames of the same names
    // are 16 wide. The width of the sprite therefore shows which source was used.
    ASSERT_TRUE(kz_test::writeWhitePNG(folder.path() + "file.png", 4, 2));
    folder.write("broken.png", "not a picture");
    const std::vector<std::string> savedSearchPaths = cocos2d::FileUtils::getInstance()->getSearchPaths();
    // true puts the folder first in the search order. The saved paths are put back at the end.
    cocos2d::FileUtils::getInstance()->addSearchPath(folder.path(), true);
    auto* frameTexture = kz_test::whiteTexture(16, 8);
    auto* cache = cocos2d::SpriteFrameCache::getInstance();
    for (const char* name : {"file.png", "broken.png", "frame-only.png"}) {
        cache->addSpriteFrame(cocos2d::SpriteFrame::createWithTexture(frameTexture, cocos2d::Rect(0, 0, 16, 8)), name);
    }

    const struct {
        const char* name;
        float width;  // 0: no sprite
    } cases[] = {
        {"file.png", 4},     // the file wins over a frame of the same name
        {"broken.png", 16},  // a file that does not decode falls back to the frame
        {"frame-only.png", 16},
        {"nothing.png", 0},
    };
    for (const auto& testCase : cases) {
        cocos2d::Sprite* sprite =
            createSprite(testCase.name, nullptr, 0, cocos2d::Vec2::ZERO, cocos2d::Vec2::ZERO, -1, "", 1, 0);
        if (testCase.width == 0) {
            EXPECT_EQ(sprite, nullptr) << testCase.name;
        } else {
            ASSERT_NE(sprite, nullptr) << testCase.name;
            EXPECT_EQ(sprite->getContentSize().width, testCase.width) << testCase.name;
        }
    }
    // Sprite frames and search paths are engine-wide, so both are reset here for later tests.
    cache->removeSpriteFrames();
    cocos2d::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
}

}  // namespace

TEST_F(NodeFactories, ButtonIsAnInvisibleTouchAreaOfTheGivenSize)
{
    auto* scene = cocos2d::Scene::create();
    runScene(scene);
    int ended = 0;
    // A 120x80 area centred at (300, 200) spans x 240–360 and y 160–240, so (355, 235) lies inside
    // and (365, 200) outside.
    cocos2d::ui::Button* button = createButton(scene, cocos2d::Vec2(300, 200), cocos2d::Vec2(0.5f, 0.5f), 7, 120, 80);
    ASSERT_NE(button, nullptr);
    button->addTouchEventListener([&ended](cocos2d::Ref*, cocos2d::ui::Widget::TouchEventType type) {
        if (type == cocos2d::ui::Widget::TouchEventType::ENDED) ++ended;
    });
    EXPECT_EQ(button->getParent(), scene);
    EXPECT_EQ(button->getLocalZOrder(), 7);
    EXPECT_NEAR(button->getBoundingBox().size.width, 120, 0.01);
    EXPECT_NEAR(button->getBoundingBox().size.height, 80, 0.01);
    tap(cocos2d::Vec2(355, 235));  // inside, near the corner
    tap(cocos2d::Vec2(365, 200));  // outside
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(createButton(nullptr, cocos2d::Vec2::ZERO, cocos2d::Vec2::ZERO, 0, 10, 10), nullptr);
}
