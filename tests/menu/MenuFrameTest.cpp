// Building the menu from its scene file, its states and what happens each time it is entered.

#include "MenuFixture.h"
#include "common/GameProgress.h"
#include "parents/ParentalGate.h"
#include "parents/ParentsPage.h"
#include "support/TempFolder.h"

using namespace cocos2d;
using namespace menutest;

namespace {

class MenuFrameTest : public MenuTest {
protected:
    // Goes from the carousel into pack 0's gallery, opens `picture` and waits for the play scene.
    MainMenuScene* playPictureOfPackZero(int picture)
    {
        MainMenuScene* menu = openMenu();
        if (!menu) return nullptr;
        enterGallery(menu);
        tap(slotCentre(menu, picture));
        // The play scene counts as pushed once the running scene holds no MainMenuScene; the
        // helper returns null when that takes more than 2 s.
        const bool pushed = stepUntil([this] { return runningMenu() == nullptr; }, 2.0f);
        EXPECT_TRUE(pushed) << "the play scene was not pushed";
        return pushed ? menu : nullptr;
    }

    void popToMenu()
    {
        // Pops the play scene and gives the menu two frames to react to being entered again.
        director()->popScene();
        step(2);
    }
};

// A slot is the child of the pack's grid that is tagged with its picture number.
Node* slotOf(MainMenuScene* menu, int pack, int picture) { return menu->getGrid(pack)->getChildByTag(picture); }

bool showsFinished(MainMenuScene* menu, int pack, int picture)
{
    Node* slot = slotOf(menu, pack, picture);
    Node* white = slot->getChildByTag(MainMenuScene::kWhitePreviewTag);
    Node* full = slot->getChildByTag(MainMenuScene::kFullPreviewTag);
    // A finished slot has its white preview fully transparent and its full-colour preview opaque.
    return white->getOpacity() == 0 && full->getOpacity() == 255;
}

}  // namespace

TEST_F(MenuFrameTest, OpensOnPackZerosPageWithItsNeighboursInDisplayOrder)
{
    // Runs the scene directly rather than through openMenu, so the starting white can be seen
    // before the fade-in ends.
    Scene* scene = MainMenuScene::createScene();
    ASSERT_NE(scene, nullptr);
    runScene(scene);
    MainMenuScene* menu = runningMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isComplete());
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateCarousel);
    EXPECT_NE(menu->getTouchListener(), nullptr);

    // The screen starts white and clears within a second.
    LayerColor* white = nullptr;
    for (Node* child : menu->getChildren()) {
        // Takes the last LayerColor child as the white cover.
        if (auto* layer = dynamic_cast<LayerColor*>(child)) white = layer;
    }
    ASSERT_NE(white, nullptr);
    EXPECT_GT(white->getOpacity(), 200);
    // One second plus two frames, to get past the fade's last frame.
    stepSeconds(1.0f);
    step(2);
    EXPECT_EQ(white->getOpacity(), 0);

    // Display order 0, 8, 2, 6, 7, 3, 4, 5, 1 as a ring around pack 0.
    EXPECT_EQ(menu->getCurrentPage()->getTag(), 100);
    EXPECT_EQ(menu->getNextPage()->getTag(), 108);
    EXPECT_EQ(menu->getFarNextPage()->getTag(), 102);
    EXPECT_EQ(menu->getPreviousPage()->getTag(), 101);
    EXPECT_EQ(menu->getFarPreviousPage()->getTag(), 105);
    const float y = 0.42f * kH;
    // Pages stand half a screen apart, with the current one in the middle at 0.42 of the height.
    EXPECT_EQ(menu->getCurrentPage()->getPosition(), Vec2(kW / 2, y));
    EXPECT_EQ(menu->getNextPage()->getPosition(), Vec2(kW, y));
    EXPECT_EQ(menu->getPreviousPage()->getPosition(), Vec2(0, y));
    EXPECT_EQ(menu->getFarNextPage()->getPosition(), Vec2(1.5f * kW, y));
    EXPECT_EQ(menu->getFarPreviousPage()->getPosition(), Vec2(-0.5f * kW, y));
    EXPECT_EQ(menu->getPage(3)->getPosition(), Vec2(2.5f * kW, y));
    // Nearer pages draw above farther ones: 13 for the current page, 12 one step away, 11 two
    // steps away.
    EXPECT_EQ(menu->getCurrentPage()->getLocalZOrder(), 13);
    EXPECT_EQ(menu->getNextPage()->getLocalZOrder(), 12);
    EXPECT_EQ(menu->getFarPreviousPage()->getLocalZOrder(), 11);

    // Scale and title tilt follow the position.
    EXPECT_FLOAT_EQ(menu->getCurrentPage()->getScale(), 1.0f);
    // The scales fit 1 - 0.7 * distance / kW: half a screen off gives 0.65, a full screen 0.3.
    EXPECT_FLOAT_EQ(menu->getNextPage()->getScale(), 0.65f);
    EXPECT_FLOAT_EQ(menu->getPreviousPage()->getScale(), 0.65f);
    EXPECT_FLOAT_EQ(menu->getFarNextPage()->getScale(), 0.3f);
    // The title (tag -100) stands upright on the current page and is turned 90 degrees toward
    // either side on its neighbours.
    EXPECT_FLOAT_EQ(menu->getCurrentPage()->getChildByTag(-100)->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(menu->getNextPage()->getChildByTag(-100)->getRotation(), 90.0f);
    EXPECT_FLOAT_EQ(menu->getPreviousPage()->getChildByTag(-100)->getRotation(), -90.0f);

    // Every page carries its title; buttons rest where the carousel wants them.
    for (int pack = 0; pack < GameProgress::kPackCount; ++pack) {
        // On every page, the inner title node with the same tag holds exactly one child.
        EXPECT_EQ(menu->getPage(pack)->getChildByTag(-100)->getChildByTag(-100)->getChildrenCount(), 1u) << pack;
    }
    EXPECT_EQ(menu->getParentsButton()->getPosition(), menu->getParentsPosition());
    EXPECT_EQ(menu->getBackButton()->getPosition(), menu->getBackHiddenPosition());
    EXPECT_EQ(menu->getLeftArrowButton()->getPosition(), menu->getLeftArrowHiddenPosition());
    EXPECT_EQ(menu->getRightArrowButton()->getPosition(), menu->getRightArrowHiddenPosition());
    // The hidden back button sits above the top edge, with its bottom edge less than 201 points
    // above it.
    EXPECT_LT(menu->getBackHiddenPosition().y - menu->getBackButton()->getContentSize().height / 2, kH + 1.0f + 200.0f);
    EXPECT_GT(menu->getBackHiddenPosition().y, kH);
    EXPECT_LT(menu->getLeftArrowHiddenPosition().x, 0.0f);
    EXPECT_GT(menu->getRightArrowHiddenPosition().x, kW);
    // Opening the menu starts its background music once.
    EXPECT_EQ(countSound("background-menu"), 1);

    // Grids and decorations wait hidden; decorations sit centred with their items at the corners.
    for (int pack = 0; pack < GameProgress::kPackCount; ++pack) {
        Node* group = menu->getDecorationGroup(pack);
        EXPECT_FALSE(group->isVisible());
        EXPECT_EQ(group->getPosition(), Vec2(kW / 2, kH / 2));
        // In world points, item 1 lies at the top-right corner and item 4 at the bottom middle.
        EXPECT_EQ(worldOf(group->getChildByTag(1)), Vec2(kW, kH));
        EXPECT_EQ(worldOf(group->getChildByTag(4)), Vec2(kW / 2, 0));
    }
}

TEST_F(MenuFrameTest, PreviewsShowTheStoredProgress)
{
    // Marks pack 2's picture 5 as finished before the menu is built, so only that slot should show
    // it.
    GameProgress::setProgress(2, 5, 1);
    MainMenuScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    for (int pack = 0; pack < GameProgress::kPackCount; ++pack) {
        for (int picture = 0; picture < GameProgress::kPicturesPerPack; ++picture) {
            Node* slot = slotOf(menu, pack, picture);
            // In every slot, preview child 0 is drawn above child 1.
            ASSERT_EQ(slot->getChildByTag(0)->getLocalZOrder(), 100);
            ASSERT_EQ(slot->getChildByTag(1)->getLocalZOrder(), 0);
            EXPECT_EQ(showsFinished(menu, pack, picture), pack == 2 && picture == 5) << pack << " " << picture;
        }
    }
}

TEST_F(MenuFrameTest, TheBackKeyDoesNothing)
{
    MainMenuScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    Scene* running = director()->getRunningScene();
    // Five frames after the back key, the scene, state and page are unchanged.
    pressBack();
    step(5);
    EXPECT_EQ(director()->getRunningScene(), running);
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateCarousel);
    EXPECT_EQ(menu->getCurrentPage()->getTag(), 100);
}

TEST_F(MenuFrameTest, SwitchingInputOffRemovesTheListenerAndDisablesTheButtons)
{
    MainMenuScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // Turning input off removes the touch listener and disables all four buttons; turning it on
    // again restores them.
    menu->setInputEnabled(false);
    EXPECT_EQ(menu->getTouchListener(), nullptr);
    EXPECT_FALSE(menu->isInputEnabled());
    for (ui::Button* button :
         {menu->getParentsButton(), menu->getBackButton(), menu->getLeftArrowButton(), menu->getRightArrowButton()}) {
        EXPECT_FALSE(button->isEnabled());
    }
    // With input off a tap on the page opens nothing.
    tap(pictureAreaCentre(menu));
    // Half a second after the tap, the menu is still on the carousel.
    stepSeconds(0.5f);
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateCarousel);

    menu->setInputEnabled(true);
    EXPECT_NE(menu->getTouchListener(), nullptr);
    EXPECT_TRUE(menu->getParentsButton()->isEnabled());
    EXPECT_TRUE(menu->getRightArrowButton()->isEnabled());
}

TEST_F(MenuFrameTest, ComingBackWithoutFinishingGrowsTheGalleryAroundThePicture)
{
    MainMenuScene* menu = playPictureOfPackZero(3);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GameProgress::getCurrentId(), PictureId(0, 3));
    EXPECT_TRUE(GameProgress::isEnteredFromMenu());
    clearSounds();
    // Returning without a finish, the menu is busy while the gallery grows back. It reaches pack
    // 0's gallery within 2.5 s and starts the background music once more.
    popToMenu();
    ASSERT_EQ(runningMenu(), menu);
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateBusy);
    EXPECT_FALSE(showsFinished(menu, 0, 3));
    stepSeconds(2.5f);
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateGallery);
    EXPECT_EQ(menu->getCurrentGrid()->getTag(), 300);
    EXPECT_NE(menu->getTouchListener(), nullptr);
    EXPECT_EQ(countSound("background-menu"), 1);
}

TEST_F(MenuFrameTest, AFinishedPictureShowsInFullColourBeforeTheGalleryGrows)
{
    MainMenuScene* menu = playPictureOfPackZero(3);
    ASSERT_NE(menu, nullptr);
    // Records the picture as finished and as the last one finished, as the play scene would,
    // before returning.
    GameProgress::setProgress(0, 3, 1);
    GameProgress::rememberLastFinished();
    popToMenu();
    // The full colour shows at once on return, and only on the finished slot.
    EXPECT_TRUE(showsFinished(menu, 0, 3));
    EXPECT_FALSE(showsFinished(menu, 0, 4));
}

TEST_F(MenuFrameTest, AFinishedPictureReplayedAndLeftStillShowsFinished)
{
    // Replay clears the last finished picture, but the picture's record stays.
    MainMenuScene* menu = playPictureOfPackZero(7);
    ASSERT_NE(menu, nullptr);
    GameProgress::setProgress(0, 7, 1);
    // Clears the last finished picture, as a replay would.
    GameProgress::setLastFinished(-1, -1);
    popToMenu();
    EXPECT_TRUE(showsFinished(menu, 0, 7));
}

TEST_F(MenuFrameTest, NextOpensTheRequestedPictureAtOnceAndOnlyOnce)
{
    MainMenuScene* menu = playPictureOfPackZero(4);
    ASSERT_NE(menu, nullptr);
    // Asks for the picture after 4; on return the menu opens it at once, without regrowing the
    // gallery or restarting the music.
    GameProgress::requestNextPicture();
    clearSounds();
    popToMenu();
    EXPECT_EQ(runningMenu(), nullptr) << "the next picture should be on screen";
    EXPECT_EQ(GameProgress::getCurrentId(), PictureId(0, 5));
    // The request is used up, so no pending pack remains.
    EXPECT_EQ(GameProgress::getPendingId().pack, -1);
    EXPECT_TRUE(GameProgress::isEnteredFromMenu());
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateGallery);
    EXPECT_EQ(countSound("background-menu"), 0);

    // Back from that one: the gallery grows back around picture 5.
    popToMenu();
    ASSERT_EQ(runningMenu(), menu);
    stepSeconds(2.5f);
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateGallery);
}

TEST_F(MenuFrameTest, ARequestedPictureThatCannotBeOpenedDoesNotTrapTheMenu)
{
    MainMenuScene* menu = playPictureOfPackZero(4);
    ASSERT_NE(menu, nullptr);
    GameProgress::requestNextPicture();
    // The next picture's scene file is gone.
    sceneFolder.write("pack1level6.ccbi", "not a scene file");
    FileUtils::getInstance()->purgeCachedEntries();
    popToMenu();
    // After the failed opening the menu is running again, the request is dropped, and the gallery
    // comes back with touches on.
    EXPECT_EQ(runningMenu(), menu);
    EXPECT_EQ(GameProgress::getPendingId().pack, -1);
    stepSeconds(2.5f);
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateGallery);
    EXPECT_NE(menu->getTouchListener(), nullptr);
}

TEST_F(MenuFrameTest, TheTwelfthPictureLeadsToTheNextPacksPage)
{
    struct Case {
        int pack;
        int expectedPage;
    };
    MainMenuScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // The twelfth picture is number 11. The cases follow pack numbers, not display order: 0 leads
    // to 1, 3 to 4, and 8 wraps round to 0.
    for (const Case& c : {Case{0, 101}, Case{8, 100}, Case{3, 104}}) {
        // Play the pack's twelfth picture as the menu would have opened it.
        menu->setInputEnabled(false);
        GameProgress::setCurrent(c.pack, 11);
        GameProgress::setLastFinished(-1, -1);
        menu->transitionIn();
        ASSERT_TRUE(stepUntil([this] { return runningMenu() == nullptr; }, 2.0f));
        GameProgress::setProgress(c.pack, 11, 1);
        GameProgress::rememberLastFinished();
        // Leaves a finished twelfth picture together with a request for the next one.
        GameProgress::requestNextPicture();
        popToMenu();
        EXPECT_EQ(menu->getState(), MainMenuScene::kStateBusy);
        // Within 2.4 s the menu is back on the carousel, turned to the next pack's page, and that
        // pack becomes the current one.
        stepSeconds(2.4f);
        EXPECT_EQ(menu->getState(), MainMenuScene::kStateCarousel) << c.pack;
        EXPECT_EQ(menu->getCurrentPage()->getTag(), c.expectedPage) << c.pack;
        EXPECT_EQ(GameProgress::getCurrentPack(), c.expectedPage - 100);
        EXPECT_NE(menu->getTouchListener(), nullptr);
        // The decorations went back without flying.
        for (Node* item : menu->getDecorationGroup(c.pack)->getChildren()) {
            // Each decoration's picture (tag 0) ends on marker 1.
            EXPECT_EQ(item->getChildByTag(0)->getPosition(), item->getChildByTag(1)->getPosition());
        }
    }
}

TEST_F(MenuFrameTest, AMenuFileWithoutSomeNodesStillRuns)
{
    // Leaves out the nodes tagged 104, 207 and 302 and the last slots, so isComplete turns false.
    rewriteSceneFile({104, 207, 302}, true);
    MainMenuScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isComplete());
    // The carousel turns past the gap and the galleries still open.
    for (int turn = 0; turn < 10; ++turn) {
        // Ten leftward drags of 300 points turn the carousel past the missing page.
        drag(Vec2(900, 300), Vec2(600, 300));
        stepSeconds(1.5f);
    }
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateCarousel);
    enterGallery(menu);
    // A gallery scroll and the way back to the carousel must still work.
    press(menu->getRightArrowButton());
    stepSeconds(1.0f);
    press(menu->getBackButton());
    stepSeconds(2.5f);
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateCarousel);
}

TEST_F(MenuFrameTest, AMissingOrBrokenMenuFileGivesAPlainScene)
{
    // Each of three unreadable contents, the empty one among them, gives a scene with no children.
    for (const char* contents : {"", "CCBI but nothing else", "\x01\x02\x03"}) {
        sceneFolder.write("Main-Menu.ccbi", contents);
        FileUtils::getInstance()->purgeCachedEntries();
        Scene* scene = MainMenuScene::createScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getChildrenCount(), 0u);
    }
    // After the test's copy is removed, the scene that is built runs for three frames.
    std::filesystem::remove(sceneFolder / "Main-Menu.ccbi");
    FileUtils::getInstance()->purgeCachedEntries();
    Scene* scene = MainMenuScene::createScene();
    ASSERT_NE(scene, nullptr);
    runScene(scene);
    step(3);
}

TEST_F(MenuFrameTest, TheParentsButtonOpensTheGateOverTheMenu)
{
    MainMenuScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // Without the gate's images, the press must click and then give input back within a frame.
    if (!FileUtils::getInstance()->isFileExist("parental-gate/bg.png")) {
        // Without its images the gate cannot be shown: the menu must not stay frozen.
        press(menu->getParentsButton());
        step(1);
        EXPECT_EQ(countSound("click"), 1);
        EXPECT_NE(menu->getTouchListener(), nullptr);
        EXPECT_TRUE(menu->getParentsButton()->isEnabled());
        GTEST_SKIP() << "the bundle has no gate images";
    }
    Scene* scene = director()->getRunningScene();
    press(menu->getParentsButton());
    ParentalGate* gate = nullptr;
    // Takes the last ParentalGate child of the menu, if there is one.
    for (Node* child : menu->getChildren()) {
        if (auto* found = dynamic_cast<ParentalGate*>(child)) gate = found;
    }
    ASSERT_NE(gate, nullptr);
    // While the gate is up, the menu takes no touches and the parents button is off.
    EXPECT_EQ(menu->getTouchListener(), nullptr);
    EXPECT_FALSE(menu->getParentsButton()->isEnabled());
    stepSeconds(1.0f);
    // Closing the gate with false returns within 2 s to the same scene, with touches back on the
    // carousel.
    gate->closePopup(false);
    stepSeconds(2.0f);
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_NE(menu->getTouchListener(), nullptr);
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateCarousel);
}

TEST_F(MenuFrameTest, BackFromTheParentsPageAfterAGalleryLeftUnplayedRefreshesNoPicture)
{
    MainMenuScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    if (!FileUtils::getInstance()->isFileExist("parental-gate/bg.png")) GTEST_SKIP() << "the bundle has no gate images";
    enterGallery(menu);
    press(menu->getBackButton());
    // Back from the gallery returns to the carousel within 3 s.
    ASSERT_TRUE(stepUntil([menu] { return menu->getState() == MainMenuScene::kStateCarousel; }, 3.0f));
    // The gallery's pack is current, with no picture of it.
    ASSERT_EQ(GameProgress::getCurrentLevel(), -1);

    press(menu->getParentsButton());
    ParentalGate* gate = nullptr;
    for (Node* child : menu->getChildren()) {
        if (auto* found = dynamic_cast<ParentalGate*>(child)) gate = found;
    }
    ASSERT_NE(gate, nullptr);
    stepSeconds(0.8f);
    // Taps the keys named for these digits in turn, at each key's centre, two frames apart.
    for (int digit : {1, 9, 8, 0}) {
        Node* key = gate->getPanel()->getChildByName("key " + std::to_string(digit));
        ASSERT_NE(key, nullptr);
        tap(key->convertToWorldSpace(Vec2(key->getContentSize().width / 2, key->getContentSize().height / 2)));
        step(2);
    }
    ParentsPage* page = nullptr;
    // Waits up to 4 s for a running scene whose first child is a ParentsPage.
    ASSERT_TRUE(stepUntil(
        [&page] {
            Scene* running = director()->getRunningScene();
            page = running && !running->getChildren().empty() ? dynamic_cast<ParentsPage*>(running->getChildren().at(0))
                                                              : nullptr;
            return page != nullptr;
        },
        4.0f));

    // Stderr is captured while going back, so any line with the assert text can be found in it.
    testing::internal::CaptureStderr();
    page->onPageEvent("button-clicked", "back");
    // Waits up to 3 s for the menu to run again, then two frames more so that late output is
    // caught too.
    const bool back = stepUntil([this, menu] { return runningMenu() == menu; }, 3.0f);
    step(2);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(back);
    EXPECT_EQ(log.find("Assert failed"), std::string::npos) << log;
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateCarousel);
    EXPECT_NE(menu->getTouchListener(), nullptr);
}
