// The carousel of pack pages: drags, flicks, re-anchoring, springing back and taps.

#include <cmath>

#include "MenuFixture.h"

using namespace cocos2d;
using namespace menutest;

namespace {

class CarouselTest : public OpenMenuTest {
protected:
    // Lets every spring and turn finish.
    void settle() { stepSeconds(2.0f); }
};

constexpr float kY = 0.42f * kH;

}  // namespace

TEST_F(CarouselTest, ASlowDragTurnsOnlyFromTenPercentOfTheWidth)
{
    struct Case {
        float distance;  // positive: the finger moves right
        int expectedPage;
    };
    const Case cases[] = {
        {-0.09f * kW, 100}, {0.09f * kW, 100}, {-0.15f * kW, 108}, {0.15f * kW, 101}, {-0.35f * kW, 108},
    };
    for (const Case& c : cases) {
        clearSounds();
        slowDrag(kW / 2, kW / 2 + c.distance);
        settle();
        EXPECT_EQ(menu->getCurrentPage()->getTag(), c.expectedPage) << c.distance;
        EXPECT_EQ(menu->getCurrentPage()->getPosition(), Vec2(kW / 2, kY)) << c.distance;
        EXPECT_EQ(countSound("gallery-scroll-short"), c.expectedPage == 100 ? 0 : 1) << c.distance;
        EXPECT_EQ(menu->getState(), MainMenuScene::kStateCarousel);
        // Back to pack 0 for the next case.
        while (menu->getCurrentPage()->getTag() != 100) {
            slowDrag(kW / 2, kW / 2 + (c.distance < 0 ? 0.2f : -0.2f) * kW);
            settle();
        }
    }
}

TEST_F(CarouselTest, AFlickTurnsByExactlyOnePageAndWrapsAroundTheRing)
{
    struct Case {
        float dx;
        int from, to;
    };
    // Animals' left neighbour is halloween, the last pack of the display order, and back.
    const Case cases[] = {{200, 100, 101}, {-200, 101, 100}, {-200, 100, 108}, {-200, 108, 102}, {200, 102, 108}};
    for (const Case& c : cases) {
        ASSERT_EQ(menu->getCurrentPage()->getTag(), c.from);
        clearSounds();
        // Two quick moves of 100 points; the second arrives while the turn still runs.
        drag(Vec2(kW / 2, 300), Vec2(kW / 2 + c.dx, 300), 2);
        settle();
        EXPECT_EQ(menu->getCurrentPage()->getTag(), c.to);
        EXPECT_EQ(countSound("gallery-scroll-short"), 1);
        EXPECT_EQ(countSound("click"), 0);
    }
}

TEST_F(CarouselTest, ALongDragReanchorsAndSettlesOnTheNearestPage)
{
    // Across nearly a screen: 108 passes the middle, 102 is nearest when the finger lifts.
    slowDrag(0.95f * kW, 0.1f * kW);
    settle();
    EXPECT_EQ(menu->getCurrentPage()->getTag(), 102);
    EXPECT_EQ(menu->getPreviousPage()->getTag(), 108);
    EXPECT_EQ(menu->getCurrentPage()->getPosition(), Vec2(kW / 2, kY));
}

TEST_F(CarouselTest, PagesCaughtInATurnFollowTheFingerWithoutJumping)
{
    drag(Vec2(900, 300), Vec2(700, 300), 2);  // a flick: the turn to pack 8 starts
    step(6);
    Node* caught = menu->getCurrentPage();
    ASSERT_EQ(caught->getTag(), 108);
    ASSERT_GT(std::fabs(caught->getPositionX() - kW / 2), 20.0f) << "the page should still be moving";

    float x = 1300.0f;
    touchBegan(Vec2(x, 300));
    EXPECT_EQ(caught->getNumberOfRunningActions(), 0) << "a touch stops the turn where it is";
    bool reanchored = false;
    // Moves of 10 points: the page under the finger moves by exactly as much, across re-anchoring.
    for (int move = 0; move < 125; ++move) {
        Node* under = menu->getCurrentPage();
        const float before = under->getPositionX();
        const bool wasDragging = menu->isDragging();
        x -= 10.0f;
        touchMoved(Vec2(x, 300));
        step(1);
        if (menu->getCurrentPage() != under) reanchored = true;
        // Once the drag has begun, the page under the finger moves exactly as far as the finger.
        if (wasDragging) {
            EXPECT_NEAR(under->getPositionX(), before - 10.0f, 0.01f) << "move " << move;
        }
    }
    touchEnded(Vec2(x, 300));
    EXPECT_TRUE(reanchored);
}

TEST_F(CarouselTest, ATapOnThePictureOpensTheGalleryAndElsewhereNothing)
{
    tap(Vec2(kW / 2, 40));  // below the picture area, on the page's title
    settle();
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateCarousel);
    tap(Vec2(60, 500));  // on the left neighbour
    settle();
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateCarousel);
    EXPECT_EQ(menu->getCurrentPage()->getTag(), 100);
    EXPECT_EQ(countSound("click"), 0);

    tap(pictureAreaCentre(menu));
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateBusy);
    EXPECT_EQ(menu->getTouchListener(), nullptr);
    EXPECT_EQ(countSound("click"), 1);
    EXPECT_EQ(countSound("menu-to-gallery"), 1);
}

TEST_F(CarouselTest, ACancelledTouchIsNeverATap)
{
    touchBegan(pictureAreaCentre(menu));
    touchCancelled(pictureAreaCentre(menu));
    settle();
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateCarousel);
    EXPECT_EQ(countSound("click"), 0);
    // The next touch is accepted again.
    tap(pictureAreaCentre(menu));
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateBusy);
}

TEST_F(CarouselTest, ASecondFingerIsRefusedWhileTheFirstIsDown)
{
    touchBegan(Vec2(900, 300), 1);
    // The second finger lifts on the picture: no gallery opens.
    tap(pictureAreaCentre(menu), 2);
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateCarousel);
    touchEnded(Vec2(900, 300), 1);
}

TEST_F(CarouselTest, PageScaleAndTitleTiltFollowThePosition)
{
    struct Case {
        float x, scale, tilt;
    };
    const Case cases[] = {{kW / 2, 1.0f, 0.0f},     {0.0f, 0.65f, -90.0f},     {kW, 0.65f, 90.0f},
                          {kW / 4, 0.825f, -45.0f}, {1.5f * kW, 0.3f, 180.0f}, {-kW, 0.0f, -270.0f},
                          {3.0f * kW, 0.0f, 450.0f}};
    Node* page = menu->getCurrentPage();
    for (const Case& c : cases) {
        page->setPositionX(c.x);
        menu->updatePageScale(page);
        menu->updateTitleRotation(page);
        EXPECT_NEAR(page->getScale(), c.scale, 1e-4f) << c.x;
        EXPECT_NEAR(page->getChildByTag(-100)->getRotation(), c.tilt, 1e-3f) << c.x;
    }
}
