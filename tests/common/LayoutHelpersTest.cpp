/*
 * Tests the layout helpers against several frame sizes by restarting the engine harness with each
 * size, then checks node measures that include the node's scale. The screen cases pin where the
 * landscape, tablet-aspect and long-screen answers change, and the margin each frame gets.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/LayoutHelpers.h"
#include "support/TestHarness.h"

namespace {

class LayoutOn : public kz::test::EngineTest {
protected:
    // The frame size is passed only as a start option, so the harness is stopped and started again
    // for each case.
    void onFrame(float width, float height)
    {
        Harness::stop();
        Options options;
        options.frameSize = cocos2d::Size(width, height);
        Harness::start(options);
    }
};

TEST_F(LayoutOn, ScreenMeasuresAndProportions)
{
    struct Case {
        float width, height;
        float margin;
        bool landscape, tablet, longScreen;
    };
    // In every case the margin is 8% of the shorter side, for example 0.08 × 375 = 30 for 812x375.
    // The pair 1900x1000 and 1901x1000 differ only in isLongScreen, which places that border
    // between them.
    const std::vector<Case> cases = {
        {1024, 768, 61.44f, true, true, false},  {812, 375, 30.0f, true, false, true},
        {768, 1024, 61.44f, false, true, false}, {1550, 1000, 80.0f, true, true, false},
        {1900, 1000, 80.0f, true, false, false}, {1901, 1000, 80.0f, true, false, true},
        {1334, 750, 60.0f, true, false, false},
    };
    for (const Case& c : cases) {
        onFrame(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_FLOAT_EQ(getScreenMargin(), c.margin);
        EXPECT_EQ(isLandscape(), c.landscape);
        EXPECT_EQ(isTabletAspect(), c.tablet);
        EXPECT_EQ(isLongScreen(), c.longScreen);
        EXPECT_FLOAT_EQ(getScreenWidth(0.5f), c.width / 2);
        EXPECT_FLOAT_EQ(getShorterScreenSide(1.0f), std::min(c.width, c.height));
        EXPECT_EQ(getScreenMiddlePosition(), cocos2d::Vec2(c.width / 2, c.height / 2));
    }
}

TEST_F(LayoutOn, NodeMeasuresIncludeTheNodesScale)
{
    cocos2d::Node* node = cocos2d::Node::create();
    node->setContentSize(cocos2d::Size(100, 40));
    node->setScale(2.0f, 0.5f);
    // Measures use the scaled size, so the width is 100 × 2 × 0.25 = 50 and the height is 40 × 0.5
    // × 1 = 20.
    EXPECT_FLOAT_EQ(getNodeBBWidth(node, 0.25f), 50.0f);
    EXPECT_FLOAT_EQ(getNodeBBHeight(node, 1.0f), 20.0f);
    EXPECT_EQ(getNodeBBPercentPosition(node, 0.5f, 1.0f), cocos2d::Vec2(100, 20));
    // With one percentage it applies to both axes of the scaled 200x20 box, giving (100, 10).
    EXPECT_EQ(getNodeBBPercentPosition(node, 0.5f), cocos2d::Vec2(100, 10));
    cocos2d::Director::getInstance()->setContentScaleFactor(0.8f);
    // The inverse of a content scale factor of 0.8 is 1 / 0.8 = 1.25.
    EXPECT_FLOAT_EQ(getInverseContentScaleFactor(), 1.25f);
}

}  // namespace
