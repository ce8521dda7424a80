// The pack galleries: swipes between packs, arrows, decorations and taps on pictures.

#include <cmath>

#include "MenuFixture.h"
#include "common/GameProgress.h"
#include "support/MenuSceneFile.h"

using namespace cocos2d;
using namespace menutest;

namespace {

class GalleryTest : public OpenMenuTest {
protected:
    void SetUp() override
    {
        OpenMenuTest::SetUp();
        // OpenMenuTest::SetUp's ASSERT returns only from that function, so a menu that failed to
        // open is caught here before enterGallery would use it.
        if (!menu) return;
        enterGallery(menu);
        // Forgets the click of the tap that entered the gallery, so each test counts only its own
        // sounds.
        clearSounds();
    }

    void settle() { stepSeconds(1.5f); }
    // Grids are tagged 300 plus their pack, so tag 308 reads as pack 8.
    int currentGridPack() const { return menu->getCurrentGrid()->getTag() - 300; }
};

// The x of a grid parked off the right edge: its centre is half a grid width past kW, which puts
// its left edge on the screen's right edge.
constexpr float kParkedRight = kW + kz_test::MenuSceneFile::kGridWidth / 2;

}  // namespace

TEST_F(GalleryTest, ASwipeOfTenPercentBringsTheNeighbouringPacksGallery)
{
    struct Case {
        float distance;
        int from, to;
    };
    // Display order 0, 8, 2, 6, 7, 3, 4, 5, 1: right of halloween's gallery comes animals'.
    const Case cases[] = {{0.08f * kW, 0, 0},  {-0.08f * kW, 0, 0}, {0.15f * kW, 0, 1},
                          {-0.15f * kW, 1, 0}, {-0.3f * kW, 0, 8},  {0.3f * kW, 8, 0}};
    // The cases run in sequence on one menu, each starting where the last ended, and the ASSERT
    // stops the chain if one went astray. A drag of 0.08 kW, about 107 points, keeps the pack. A
    // drag of 0.15 kW, about 200 points, moves one pack: rightward to pack 1, before 0 in display
    // order, and leftward back to 0. A drag of 0.3 kW leftward from 0 brings pack 8.
    for (const Case& c : cases) {
        ASSERT_EQ(currentGridPack(), c.from);
        clearSounds();
        slowDrag(kW / 2, kW / 2 + c.distance);
        settle();
        EXPECT_EQ(currentGridPack(), c.to) << c.distance;
        EXPECT_EQ(menu->getCurrentGrid()->getPosition(), Vec2(kW / 2, kH / 2));
        EXPECT_EQ(menu->getCurrentGrid()->getLocalZOrder(), 3);
        // The scroll sound plays once exactly when the pack changed, and a drag never clicks.
        EXPECT_EQ(countSound("gallery-scroll"), c.from == c.to ? 0 : 1);
        EXPECT_EQ(countSound("click"), 0);
        const float neighbourX = menu->getNeighbourGrid()->getPositionX();
        // The neighbour must be parked wholly off screen on one side or the other, with 0.01 of
        // float slack.
        EXPECT_TRUE(neighbourX <= -kz_test::MenuSceneFile::kGridWidth / 2 + 0.01f || neighbourX >= kParkedRight - 0.01f)
            << neighbourX;
    }
}

TEST_F(GalleryTest, ArrowsScrollOnceWhileAScrollRuns)
{
    // The second press lands while the first slide runs: both presses click, but only one scroll
    // starts.
    press(menu->getRightArrowButton());
    press(menu->getRightArrowButton());
    EXPECT_EQ(countSound("click"), 2);
    EXPECT_EQ(countSound("gallery-scroll"), 1);
    stepSeconds(0.6f);
    // 0.6 s outlasts the slide; the right arrow brings pack 8, which comes after 0 in display
    // order.
    EXPECT_EQ(currentGridPack(), 8);
    EXPECT_EQ(menu->getCurrentGrid()->getPosition(), Vec2(kW / 2, kH / 2));
    EXPECT_EQ(menu->getNeighbourGrid()->getPosition(), Vec2(-kz_test::MenuSceneFile::kGridWidth / 2, kH / 2));

    press(menu->getLeftArrowButton());
    stepSeconds(0.6f);
    // Each left press waits for the slide before it, so both presses scroll, 8 to 0 and then 0 to
    // 1, for three scroll sounds in all.
    press(menu->getLeftArrowButton());
    stepSeconds(0.6f);
    EXPECT_EQ(currentGridPack(), 1);
    EXPECT_EQ(countSound("gallery-scroll"), 3);
}

TEST_F(GalleryTest, ATapOnASlotOpensItsPictureOnTheNextFrame)
{
    tap(slotCentre(menu, 5));
    EXPECT_EQ(countSound("click"), 1);
    // The tap cuts input at once: the listener is gone and back is disabled while the opening
    // waits for the next frame.
    EXPECT_EQ(menu->getTouchListener(), nullptr);
    EXPECT_FALSE(menu->getBackButton()->isEnabled());
    step(2);
    EXPECT_EQ(GameProgress::getCurrentId(), PictureId(0, 5));
    // The last finished picture stays at the (-1, -1) that MenuTest::SetUp stored.
    EXPECT_EQ(GameProgress::getLastFinishedId(), PictureId(-1, -1));
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateBusy);
}

TEST_F(GalleryTest, TapsOutsideTheSlotsOpenNothing)
{
    const Vec2 slot0 = slotCentre(menu, 0);
    const Vec2 slot1 = slotCentre(menu, 1);
    // The midpoint of two neighbouring slot centres falls in the gap between them; the other two
    // points are near the bottom-left corner and near the right edge above the middle.
    for (const Vec2& point : {(slot0 + slot1) / 2, Vec2(20, 20), Vec2(kW - 20, kH / 2 + 200)}) {
        tap(point);
        step(2);
        EXPECT_EQ(menu->getState(), MainMenuScene::kStateGallery) << point.x;
    }
    EXPECT_EQ(countSound("click"), 0);
}

TEST_F(GalleryTest, OneTapOpensOnePictureWhereSlotsOverlap)
{
    Node* grid = menu->getCurrentGrid();
    // Moves slot 1 onto slot 0, so one tap point lies inside both.
    grid->getChildByTag(1)->setPosition(grid->getChildByTag(0)->getPosition());
    tap(slotCentre(menu, 0));
    step(2);
    EXPECT_EQ(countSound("click"), 1);
    EXPECT_EQ(GameProgress::getCurrentId(), PictureId(0, 0));
    // One wave, started from the chosen slot.
    EXPECT_GT(grid->getChildByTag(0)->getNumberOfRunningActions(), 0);
    // The wave starts from slot 0; slot 1 must run just one action, so it was not opened a second
    // time; slot 11 still has full scale after the two frames.
    EXPECT_EQ(grid->getChildByTag(1)->getNumberOfRunningActions(), 1) << "one shrink, no second opening";
    EXPECT_FLOAT_EQ(grid->getChildByTag(11)->getScale(), 1.0f);
}

TEST_F(GalleryTest, AGridCaughtWhileSlidingIsDraggedNotTapped)
{
    press(menu->getRightArrowButton());
    // Six frames into a 0.6 s slide the grid is still moving, so the touch catches it and counts
    // as a drag.
    step(6);
    clearSounds();
    tap(slotCentre(menu, 5));
    step(2);
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateGallery);
    EXPECT_EQ(countSound("click"), 0);
    // After settling, the caught grid still comes to rest centred.
    settle();
    EXPECT_EQ(menu->getCurrentGrid()->getPosition(), Vec2(kW / 2, kH / 2));
}

TEST_F(GalleryTest, ACancelledTouchIsNeverATap)
{
    touchBegan(slotCentre(menu, 2));
    touchCancelled(slotCentre(menu, 2));
    step(2);
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateGallery);
    EXPECT_EQ(countSound("click"), 0);
    // Unlike a tap, a cancelled touch leaves the listener in place.
    EXPECT_NE(menu->getTouchListener(), nullptr);
}

TEST_F(GalleryTest, ADragThatTurnsRoundSendsTheFormerNeighbourBackOut)
{
    // Drags 200 points right without lifting, so pack 1, before 0 in display order, starts in from
    // the left.
    slowDrag(kW / 2, kW / 2 + 200, kH / 2, false);
    Node* previous = menu->getGrid(1);
    EXPECT_EQ(menu->getNeighbourGrid(), previous);
    EXPECT_GT(previous->getPositionX(), -kz_test::MenuSceneFile::kGridWidth / 2);

    // Turning round past the starting point makes pack 8 the neighbour, and pack 1 must then lie
    // wholly past the right edge.
    slowMove(kW / 2 + 200, kW / 2 - 200);
    EXPECT_EQ(menu->getNeighbourGrid(), menu->getGrid(8));
    EXPECT_GE(previous->getPositionX() - previous->getBoundingBox().size.width / 2, kW) << "still on screen";
    // Lifting 200 points left of the start, about 15% of the width, settles on pack 8.
    touchEnded(Vec2(kW / 2 - 200, kH / 2));
    settle();
    EXPECT_EQ(currentGridPack(), 8);
}

TEST_F(GalleryTest, DecorationsTravelBetweenTheirMarkersWithTheGrid)
{
    Node* group = menu->getDecorationGroup(0);
    Node* grid = menu->getGrid(0);
    // Checks every item's picture (tag 0) at fraction t of the way from marker fromMarker to the
    // rest marker (tag 2), for position and rotation alike.
    auto expectOnFraction = [group](int fromMarker, float t, const char* where) {
        for (Node* item : group->getChildren()) {
            const Vec2 a = item->getChildByTag(fromMarker)->getPosition();
            const Vec2 b = item->getChildByTag(2)->getPosition();
            const float ra = item->getChildByTag(fromMarker)->getRotation();
            const float rb = item->getChildByTag(2)->getRotation();
            Node* picture = item->getChildByTag(0);
            EXPECT_NEAR(picture->getPositionX(), a.x + (b.x - a.x) * t, 0.01f) << where;
            EXPECT_NEAR(picture->getPositionY(), a.y + (b.y - a.y) * t, 0.01f) << where;
            EXPECT_NEAR(picture->getRotation(), ra + (rb - ra) * t, 0.01f) << where;
        }
    };
    expectOnFraction(2, 1.0f, "at rest");
    EXPECT_TRUE(group->isVisible());

    // The positions fit a fraction that falls linearly over 0.4 kW from the middle. At 0.3 kW it
    // is (0.3 - 0.1) / 0.4 = 0.5 from marker 1, and at 0.8 kW it is (0.9 - 0.8) / 0.4 = 0.25 from
    // marker 3. At 0.95 kW the grid is past 0.9 kW, where the group is hidden.
    grid->setPositionX(0.3f * kW);
    menu->updateDecoration(group);
    EXPECT_TRUE(group->isVisible());
    expectOnFraction(1, 0.5f, "half-way in from the left");

    grid->setPositionX(0.8f * kW);
    menu->updateDecoration(group);
    expectOnFraction(3, 0.25f, "three quarters out to the right");

    grid->setPositionX(0.95f * kW);
    menu->updateDecoration(group);
    EXPECT_FALSE(group->isVisible());
}

TEST_F(GalleryTest, GridsShrinkAwayFromTheMiddle)
{
    Node* grid = menu->getCurrentGrid();
    const struct {
        float x, scale;
    } cases[] = {{kW / 2, 1.0f}, {0.0f, 0.7f}, {kW, 0.7f}, {kW / 4, 0.85f}, {1.5f * kW, 0.4f}};
    for (const auto& c : cases) {
        // The cases fit scale = 1 - 0.6 * |x - kW/2| / kW: a quarter width off gives 0.85, half a
        // width gives 0.7, a full width gives 0.4.
        grid->setPositionX(c.x);
        menu->updateGridScale(grid);
        EXPECT_NEAR(grid->getScale(), c.scale, 1e-4f) << c.x;
    }
}

// The decorations' size comes from the generated scene file's markers.
TEST_F(MenuTest, DecorationsKeepTheirSizeHoweverTheGalleryWasReached)
{
    // useGeneratedMenu points the search paths at the bundle, so the menu opened below is the
    // generated one.
    if (!useGeneratedMenu()) GTEST_SKIP() << "no generated menu";
    MainMenuScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    enterGallery(menu);
    // Collects the scale of each decoration item's picture (tag 0) in a pack's group.
    auto scales = [menu](int pack) {
        std::vector<float> found;
        for (int item = 0; item < MainMenuScene::kDecorationItemCount; ++item) {
            found.push_back(menu->getDecorationGroup(pack)->getChildByTag(item)->getChildByTag(0)->getScale());
        }
        return found;
    };
    // Pack 0's decorations, reached from the carousel, are the reference for the packs reached
    // later.
    const std::vector<float> fromTheCarousel = scales(0);
    // Display order 0, 8, 2, ...: the right arrow brings dinosaurs, a swipe to the left then fairy tales.
    press(menu->getRightArrowButton());
    stepSeconds(0.8f);
    ASSERT_EQ(menu->getCurrentGrid()->getTag(), 308);
    EXPECT_EQ(scales(8), fromTheCarousel) << "by arrow";
    // A drag of 0.2 kW to the left brings the pack after 8 in display order.
    slowDrag(kW / 2, 0.3f * kW);
    stepSeconds(1.5f);
    ASSERT_EQ(menu->getCurrentGrid()->getTag(), 302);
    EXPECT_EQ(scales(2), fromTheCarousel) << "by swipe";
}
