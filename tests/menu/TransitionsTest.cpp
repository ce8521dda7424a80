// The four choreographies: their timing, and the state each leaves behind.

#include "MenuFixture.h"
#include "common/GameProgress.h"

using namespace cocos2d;
using namespace menutest;

namespace {

// Checks the menu's four animated transitions (carousel to gallery, gallery to carousel, into a
// picture and back) by stepping the engine at 60 frames per second and sampling slot scales,
// button positions, menu state and sounds at set moments. Each test resets elapsedFrames at the
// tap or press that starts a transition, then asks stepToSeconds for rising times.
// expectDecorationsOn tells which resting layout the decorations ended in by comparing each
// picture with one of its marker children.
class TransitionsTest : public OpenMenuTest {
protected:
    Node* slot(int index) const { return menu->getCurrentGrid()->getChildByTag(index); }
    // Steps up to just before `seconds` after the start (counted from `started`, in frames).
    void stepToSeconds(float seconds)
    {
        // Rounds to the nearest frame: 0.68 s gives 40.8 + 0.5, so 41 frames. A time earlier than
        // the clock steps nothing.
        const int target = static_cast<int>(seconds * 60.0f + 0.5f);
        if (target > elapsedFrames) step(target - elapsedFrames);
        elapsedFrames = std::max(elapsedFrames, target);
    }
    void expectDecorationsOn(int pack, int marker)
    {
        // Child 0 of each item is the picture and child `marker` is its resting place; position
        // and rotation must match within 0.01.
        for (Node* item : menu->getDecorationGroup(pack)->getChildren()) {
            Node* picture = item->getChildByTag(0);
            Node* target = item->getChildByTag(marker);
            EXPECT_NEAR(picture->getPositionX(), target->getPositionX(), 0.01f) << "item " << item->getTag();
            EXPECT_NEAR(picture->getPositionY(), target->getPositionY(), 0.01f) << "item " << item->getTag();
            EXPECT_NEAR(picture->getRotation(), target->getRotation(), 0.01f) << "item " << item->getTag();
        }
    }

    int elapsedFrames = 0;
};

}  // namespace

TEST_F(TransitionsTest, OpeningAGalleryPopsTheSlotsFromTheLastAndReturnsInputAfter2_4s)
{
    tap(pictureAreaCentre(menu));
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateBusy);
    EXPECT_EQ(GameProgress::getCurrentPack(), 0);
    EXPECT_EQ(menu->getCurrentGrid()->getTag(), 300);
    // Slots pop in from the last: slot 11 is still at zero at 0.68 s but growing by 0.8 s, while
    // slot 0 waits past 1.18 s.
    stepToSeconds(0.68f);
    EXPECT_FLOAT_EQ(slot(11)->getScale(), 0.0f);
    stepToSeconds(0.8f);
    EXPECT_GT(slot(11)->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(slot(0)->getScale(), 0.0f);
    stepToSeconds(1.18f);
    EXPECT_FLOAT_EQ(slot(0)->getScale(), 0.0f);
    stepToSeconds(1.98f);
    EXPECT_EQ(menu->getBackButton()->getPosition(), menu->getBackHiddenPosition());
    stepToSeconds(2.38f);
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateBusy);
    stepToSeconds(2.45f);
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateGallery);
    EXPECT_NE(menu->getTouchListener(), nullptr);
    stepToSeconds(3.0f);

    // Resting gallery: all slots full size, pages hidden, grids shown, pack 0's decorations on
    // marker 2 and the parents' button hidden.
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(slot(i)->getScale(), 1.0f) << i;
    for (int pack = 0; pack < 9; ++pack) {
        EXPECT_FALSE(menu->getPage(pack)->isVisible()) << pack;
        EXPECT_TRUE(menu->getGrid(pack)->isVisible()) << pack;
    }
    EXPECT_TRUE(menu->getDecorationGroup(0)->isVisible());
    expectDecorationsOn(0, 2);
    EXPECT_EQ(menu->getBackButton()->getPosition(), menu->getBackPosition());
    EXPECT_EQ(menu->getLeftArrowButton()->getPosition(), menu->getLeftArrowPosition());
    EXPECT_EQ(menu->getRightArrowButton()->getPosition(), menu->getRightArrowPosition());
    EXPECT_EQ(menu->getParentsButton()->getPosition(), menu->getParentsHiddenPosition());
    EXPECT_EQ(menu->getCurrentGrid()->getPosition(), Vec2(kW / 2, kH / 2));
    EXPECT_EQ(countSound("menu-to-gallery"), 1);
}

TEST_F(TransitionsTest, LeavingAGalleryLandsOnThePageOfTheGalleryShown)
{
    enterGallery(menu);
    // From pack 0 the right arrow reaches pack 8. Sounds are cleared so only the back press's
    // click counts.
    press(menu->getRightArrowButton());  // on to the dinosaurs' gallery
    stepSeconds(0.6f);
    clearSounds();
    press(menu->getBackButton());
    elapsedFrames = 0;
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateBusy);
    EXPECT_EQ(countSound("click"), 1);
    EXPECT_EQ(GameProgress::getCurrentPack(), 8);
    stepToSeconds(0.05f);
    // Back-in easing first swells a little before it shrinks.
    EXPECT_NE(slot(0)->getScale(), 1.0f);
    // Slot 0 moves first and slot 11 waits, so leaving runs from the first slot.
    EXPECT_FLOAT_EQ(slot(11)->getScale(), 1.0f);
    stepToSeconds(1.68f);
    EXPECT_EQ(menu->getParentsButton()->getPosition(), menu->getParentsHiddenPosition());
    stepToSeconds(2.25f);
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateBusy);
    stepToSeconds(2.35f);
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateCarousel);
    EXPECT_NE(menu->getTouchListener(), nullptr);
    EXPECT_EQ(countSound("menu-to-menu"), 1);
    stepToSeconds(3.0f);

    // Pack 8's page, tagged 108, rests centred at 0.42 of the height, with its neighbours one
    // screen width to either side.
    EXPECT_EQ(menu->getCurrentPage()->getTag(), 108);
    EXPECT_EQ(menu->getCurrentPage()->getPosition(), Vec2(kW / 2, 0.42f * kH));
    EXPECT_EQ(menu->getPreviousPage()->getPosition(), Vec2(0, 0.42f * kH));
    EXPECT_EQ(menu->getNextPage()->getPosition(), Vec2(kW, 0.42f * kH));
    EXPECT_FLOAT_EQ(menu->getPreviousPage()->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(menu->getCurrentPage()->getChildByTag(-100)->getRotation(), 0.0f);
    for (int pack = 0; pack < 9; ++pack) {
        EXPECT_TRUE(menu->getPage(pack)->isVisible()) << pack;
        EXPECT_FALSE(menu->getGrid(pack)->isVisible()) << pack;
        EXPECT_FALSE(menu->getDecorationGroup(pack)->isVisible()) << pack;
    }
    expectDecorationsOn(8, 1);
    EXPECT_EQ(menu->getParentsButton()->getPosition(), menu->getParentsPosition());
    EXPECT_EQ(menu->getBackButton()->getPosition(), menu->getBackHiddenPosition());
    EXPECT_EQ(menu->getRightArrowButton()->getPosition(), menu->getRightArrowHiddenPosition());
}

TEST_F(TransitionsTest, OpeningAPictureShrinksTheSlotsInAWaveFromTheChosenOne)
{
    enterGallery(menu);
    Scene* menuScene = director()->getRunningScene();
    tap(slotCentre(menu, 5));
    step(1);  // the slot's own action opens the picture
    elapsedFrames = 0;
    stepToSeconds(0.05f);
    EXPECT_NE(slot(5)->getScale(), 1.0f);
    // At 0.05 s only slot 5 moves. Slots 4 and 6 beside it and 1 and 9, four indices away, follow
    // by 0.15 s; the farther 3 and 11 follow by 0.35 s.
    for (int i : {1, 4, 6, 9, 3, 11}) EXPECT_FLOAT_EQ(slot(i)->getScale(), 1.0f) << i;
    stepToSeconds(0.15f);
    for (int i : {1, 4, 6, 9}) EXPECT_NE(slot(i)->getScale(), 1.0f) << i;
    for (int i : {3, 11}) EXPECT_FLOAT_EQ(slot(i)->getScale(), 1.0f) << i;
    stepToSeconds(0.35f);
    for (int i : {3, 11}) EXPECT_NE(slot(i)->getScale(), 1.0f) << i;
    // The menu scene is replaced between 1.45 s and 1.6 s, and the menu stays in the gallery state
    // underneath.
    stepToSeconds(1.45f);
    EXPECT_EQ(director()->getRunningScene(), menuScene);
    EXPECT_EQ(menu->getBackButton()->getPosition(), menu->getBackHiddenPosition());
    expectDecorationsOn(0, 1);
    stepToSeconds(1.6f);
    EXPECT_NE(director()->getRunningScene(), menuScene);
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateGallery);
    EXPECT_TRUE(GameProgress::isEnteredFromMenu());
}

TEST_F(TransitionsTest, ComingBackGrowsTheGalleryFromThePicturePlayed)
{
    enterGallery(menu);
    tap(slotCentre(menu, 0));
    // Waits up to 2 s for the picture's scene, pops it, and gives the menu one frame to start its
    // return before the clock restarts.
    ASSERT_TRUE(stepUntil([this] { return runningMenu() == nullptr; }, 2.0f));
    director()->popScene();
    step(1);
    elapsedFrames = 0;
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateBusy);
    stepToSeconds(0.1f);
    EXPECT_GT(slot(0)->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(slot(11)->getScale(), 0.0f);
    stepToSeconds(0.48f);
    EXPECT_FLOAT_EQ(slot(11)->getScale(), 0.0f);
    stepToSeconds(2.45f);
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateGallery);
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(slot(i)->getScale(), 1.0f) << i;
    expectDecorationsOn(0, 2);
    // The buttons come last, from 2.0 s to 2.8 s.
    stepToSeconds(2.85f);
    EXPECT_EQ(menu->getBackButton()->getPosition(), menu->getBackPosition());
}

TEST_F(TransitionsTest, AButtonStillMovingIsTakenOverFromWhereItIs)
{
    enterGallery(menu);
    press(menu->getBackButton());
    stepSeconds(2.35f);
    // Back on the carousel the parents' button may still be sliding in; open a gallery at once.
    ASSERT_EQ(menu->getState(), MainMenuScene::kStateCarousel);
    tap(pictureAreaCentre(menu));
    step(3);
    // A single running action three frames after the tap shows that the slide-out took over the
    // unfinished slide-in. 0.3 s later the button is at its hidden spot.
    EXPECT_EQ(menu->getParentsButton()->getNumberOfRunningActions(), 1);
    stepSeconds(0.3f);
    EXPECT_EQ(menu->getParentsButton()->getPosition(), menu->getParentsHiddenPosition());
}
