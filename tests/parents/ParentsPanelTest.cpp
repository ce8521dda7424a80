/*
 * Tests the sliding parents panel on an upright 750x1334 frame, where it rests at minus its own
 * width, fully off screen. SetUp adds the panel to the base scene and records its width and the
 * large font size, which serves as the swipe distance to beat. swipe drags in six moves and then
 * waits 0.4 s so the slide can finish. The last test restarts on a wide frame, where the panel
 * stays in place.
 */
#include <gtest/gtest.h>

#include "ParentsFixture.h"
#include "parents/ForParentsPanel.h"
#include "parents/ParentsMetrics.h"
#include "parents/ParentsPage.h"
#include "ui/UIButton.h"

using namespace cocos2d;

namespace {

// A phone held upright: the panel hides beyond the left edge.
class NarrowPanelTest : public parentstest::ParentsTest {
protected:
    NarrowPanelTest() : ParentsTest(Size(750, 1334)) {}
    void SetUp() override
    {
        ParentsTest::SetUp();
        panel = ForParentsPanel::createWithCallback(recorder());
        baseScene->addChild(panel);
        step();
        width = panel->getPanelNode()->getContentSize().width;
        edge = getFontSize(kLargeFontSize);
    }
    float panelX() const { return panel->getPanelNode()->getPositionX(); }
    void swipe(float fromX, float toX, float y = 600)
    {
        drag(Vec2(fromX, y), Vec2(toX, y), 6);
        stepSeconds(0.4f);
    }

    ForParentsPanel* panel = nullptr;
    float width = 0;
    float edge = 0;
};

TEST_F(NarrowPanelTest, TheMenuButtonOpensAndAnOutsideTapFromTheRightCloses)
{
    // The checks below rely on this frame producing layout class 4.
    ASSERT_EQ(getLayoutClass(), 4);
    EXPECT_FLOAT_EQ(panelX(), -width);
    EXPECT_FALSE(panel->getOverlay()->isVisible());
    tap(centreOf(panel->getMenuButton()));
    stepSeconds(0.4f);
    EXPECT_TRUE(panel->isOpen());
    EXPECT_FLOAT_EQ(panelX(), 0);
    EXPECT_TRUE(panel->getOverlay()->isVisible());

    // Started in the left half, ended outside the panel: stays open.
    touchBegan(Vec2(300, 300));
    // Starting at x 300, in the left half of 750, and ending past the panel does not count as an
    // outside tap.
    touchEnded(Vec2(width + 40, 300));
    stepSeconds(0.4f);
    EXPECT_TRUE(panel->isOpen());
    // Started in the right half and ended outside: closes.
    tap(Vec2(700, 300));
    stepSeconds(0.4f);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_FLOAT_EQ(panelX(), -width);
    EXPECT_FALSE(panel->getOverlay()->isVisible());
}

TEST_F(NarrowPanelTest, ASwipeFromTheLeftEdgeOpensAndOneToTheLeftCloses)
{
    struct Case {
        const char* what;
        float from, to;
        bool open;
    };
    // A swipe must start within the edge distance and travel more than that distance. Starting at
    // edge + 1 does nothing, and a move of exactly edge does not open the panel while edge + 1
    // does. A leftward move longer than edge closes it.
    const std::vector<Case> cases = {
        {"starts away from the edge", edge + 1, edge + 300, false},
        {"exactly the threshold", 2, 2 + edge, false},
        {"longer than the threshold", 2, 3 + edge, true},
        {"back to the left", 400, 400 - edge - 1, false},
    };
    for (const Case& c : cases) {
        swipe(c.from, c.to);
        EXPECT_EQ(panel->isOpen(), c.open) << c.what;
    }
    // Asking for the state it is in starts nothing.
    panel->closePanel();
    // Closing an already closed panel starts no action. Opening twice leaves a single running
    // action.
    EXPECT_EQ(panel->getPanelNode()->getNumberOfRunningActions(), 0u);
    panel->openPanel();
    panel->openPanel();
    EXPECT_EQ(panel->getPanelNode()->getNumberOfRunningActions(), 1u);
}

TEST_F(NarrowPanelTest, EveryPageSwitchClosesThePanel)
{
    ParentsPage* page = nullptr;
    Scene* scene = ParentsPage::createScene();
    director()->pushScene(scene);
    step(2);
    page = dynamic_cast<ParentsPage*>(scene->getChildren().at(0));
    ASSERT_NE(page, nullptr);
    // Each event is sent with the panel open, and every one of them must close it.
    for (const auto& event :
         std::vector<std::pair<std::string, std::string>>{{"change-page", "Settings"},
                                                          {"button-clicked", "change-locale"},
                                                          {"button-clicked", "back-to-settins-page"}}) {
        page->getPanel()->openPanel();
        page->onPageEvent(event.first, event.second);
        EXPECT_FALSE(page->getPanel()->isOpen()) << event.second;
    }
}

TEST_F(NarrowPanelTest, WideScreensShowThePanelForGood)
{
    restartOn(Size(1334, 750));
    auto* wide = ForParentsPanel::createWithCallback(recorder());
    baseScene->addChild(wide);
    step();
    // On a wide frame, the panel sits at the page margin and the menu button is moved far below
    // the screen, so a swipe cannot open anything.
    EXPECT_FLOAT_EQ(wide->getPanelNode()->getPositionX(), getPageMarginX());
    EXPECT_LT(wide->getMenuButton()->getPositionY(), -1000.0f);
    swipe(2, 400);
    EXPECT_FALSE(wide->isOpen());
    EXPECT_FLOAT_EQ(wide->getPanelNode()->getPositionX(), getPageMarginX());
}

}  // namespace
