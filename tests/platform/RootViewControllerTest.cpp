/*
 * Checks RootViewController's wide-screen rule, the fixed answers it gives about rotation, system
 * chrome and gestures, and how sharedController follows the newest instance.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/desktop/RootViewController.h"

namespace {

TEST(RootViewController, OnlyScreensMoreThanTwiceAsLongAsHighUseAContainer)
{
    struct Case {
        float width, height;
        bool wide;
    };
    // The longer side is compared with the shorter, so orientation does not matter: 812x375 and
    // 375x812 are both wide. Exactly 2:1 (2000x1000) is not wide, while 2001x1000 is.
    const std::vector<Case> cases = {
        {812, 375, true}, {375, 812, true}, {1024, 768, false}, {2000, 1000, false}, {2001, 1000, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RootViewController::isWideScreen(cocos2d::Size(c.width, c.height)), c.wide)
            << c.width << "x" << c.height;
    }
}

TEST(RootViewController, StaysInLandscapeWithoutSystemChrome)
{
    RootViewController controller;
    EXPECT_EQ(RootViewController::sharedController(), &controller);
    EXPECT_TRUE(controller.shouldAutorotate());
    EXPECT_EQ(controller.supportedInterfaceOrientations(), 24);
    EXPECT_TRUE(controller.prefersStatusBarHidden());
    EXPECT_TRUE(controller.prefersHomeIndicatorAutoHidden());
    EXPECT_EQ(controller.preferredScreenEdgesDeferringSystemGestures(), 15);
    EXPECT_FALSE(controller.shouldBeginScribble());
    {
        // Making a second controller makes it the shared one. The inner scope then destroys it
        // while the first controller still exists.
        RootViewController newer;
        EXPECT_EQ(RootViewController::sharedController(), &newer);
    }
    // With the newest gone a fresh one is made for alerts.
    EXPECT_NE(RootViewController::sharedController(), nullptr);
}

}  // namespace
