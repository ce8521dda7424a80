// The road a child takes: from the menu into a gallery, through a picture's four stages, on to
// the next picture and back to the gallery, which then shows the finished picture in colour.
#include "PlaySceneFixture.h"
#include "common/GameProgress.h"
#include "menu/MainMenuScene.h"
#include "support/MenuSceneFile.h"
#include "support/TempFolder.h"

using namespace cocos2d;
using playtest::PlaySceneTest;

namespace {

class WholeRoadTest : public PlaySceneTest {
protected:
    void SetUp() override
    {
        PlaySceneTest::SetUp();
        // The generated menu when the bundle has it, else the stand-in (behind every bundle file).
        FileUtils* files = FileUtils::getInstance();
        if (!files->isFileExist("Main-Menu.ccbi")) {
            ASSERT_TRUE(kz_test::MenuSceneFile::write(standIn.path()));
            std::vector<std::string> paths = files->getSearchPaths();
            paths.push_back(standIn.path());
            files->setSearchPaths(paths);
            kz_test::MenuSceneFile::addPreviewFrames();
        }
        GameProgress::setLastFinished(-1, -1);
        GameProgress::setPending(-1, -1);
    }

    MainMenuScene* runningMenu() const
    {
        Scene* running = director()->getRunningScene();
        for (Node* child : running ? running->getChildren() : Vector<Node*>()) {
            if (auto* menu = dynamic_cast<MainMenuScene*>(child)) return menu;
        }
        return nullptr;
    }

    void press(ui::Button* button)
    {
        const Size size = button->getContentSize();
        tap(button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    }

    static bool showsFinished(MainMenuScene* menu, int pack, int picture)
    {
        Node* slot = menu->getGrid(pack)->getChildByTag(picture);
        return slot->getChildByTag(MainMenuScene::kWhitePreviewTag)->getOpacity() == 0 &&
               slot->getChildByTag(MainMenuScene::kFullPreviewTag)->getOpacity() == 255;
    }

    // Plays the running picture to its final stage and waits for its buttons to swing in.
    void playToTheEnd()
    {
        GameScene* scene = runningGameScene();
        ASSERT_NE(scene, nullptr);
        playDots(scene);
        rubCheckpoints(scene);
        dragPiecesHome(scene);
        ASSERT_TRUE(stepUntil(
            [scene] {
                return scene->getGameMode() == GameScene::kModeFeeding &&
                       scene->getNextButton()->getRotation() == 0.0f && scene->getNextButton()->isEnabled();
            },
            12.0f));
    }

    kz_test::TempFolder standIn;
};

}  // namespace

TEST_F(WholeRoadTest, MenuGalleryPictureNextBackAndTheGalleryShowsBothFinished)
{
    GameProgress::setProgress(0, 0, 0);
    GameProgress::setProgress(0, 1, 0);
    Scene* menuScene = MainMenuScene::createScene();
    director()->pushScene(menuScene);
    stepSeconds(1.2f);
    MainMenuScene* menu = runningMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isComplete());
    EXPECT_FALSE(showsFinished(menu, 0, 0));

    Node* area = menu->getCurrentPage()->getChildByTag(MainMenuScene::kPictureAreaTag);
    tap(area->getParent()->convertToWorldSpace(area->getPosition()));
    ASSERT_TRUE(stepUntil([menu] { return menu->getState() == MainMenuScene::kStateGallery; }, 3.0f));
    Node* slot = menu->getCurrentGrid()->getChildByTag(0);
    tap(slot->getParent()->convertToWorldSpace(slot->getPosition()));
    ASSERT_TRUE(stepUntil([this] { return runningGameScene() != nullptr; }, 2.0f));
    EXPECT_EQ(GameProgress::getCurrentId(), PictureId(0, 0));

    playToTheEnd();
    EXPECT_EQ(GameProgress::getProgress(0, 0), 1);
    press(runningGameScene()->getNextButton());
    // The menu opens the next picture at once, without its own animations.
    // (The new scene may even take the old one's memory: a fresh scene is not leaving.)
    ASSERT_TRUE(stepUntil(
        [this] {
            return GameProgress::getCurrentId() == PictureId(0, 1) && runningGameScene() &&
                   !runningGameScene()->isLeaving();
        },
        3.0f));
    EXPECT_TRUE(showsFinished(menu, 0, 0));

    playToTheEnd();
    press(runningGameScene()->getBackButton());
    ASSERT_TRUE(stepUntil([this] { return runningMenu() != nullptr; }, 3.0f));
    EXPECT_TRUE(showsFinished(menu, 0, 1));
    ASSERT_TRUE(stepUntil([menu] { return menu->getState() == MainMenuScene::kStateGallery; }, 3.0f));
    EXPECT_EQ(menu->getCurrentGrid()->getTag(), 300);
    EXPECT_TRUE(showsFinished(menu, 0, 0));
    EXPECT_FALSE(showsFinished(menu, 0, 2));
}
