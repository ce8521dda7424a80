// Scene files outside what the stages expect: missing, broken, with another root, or without
// the nodes a stage needs. The scene logs, goes on where it can and never crashes.
#include <fstream>

#include "PlaySceneFixture.h"
#include "cocosbuilder/CocosBuilder.h"
#include "common/GameProgress.h"
#include "common/RateUsDialogue.h"

using namespace cocos2d;
using playtest::kFrame;
using playtest::PlaySceneTest;

namespace {

// Adds a helper that plants scene files ahead of the bundle's own.
class SceneFaultsTest : public PlaySceneTest {
protected:
    // Writes a scene file into a temporary folder searched before the bundle.
    void writeSceneFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        // Every call writes into the same folder, so files written by earlier calls stay findable.
        const std::string folder = ::testing::TempDir() + "play-scene-faults/";
        FileUtils::getInstance()->createDirectory(folder);
        // The temporary stream is destroyed at the end of this statement, which closes and flushes
        // the file before the search path is added.
        std::ofstream(folder + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The true argument puts the folder at the front of the search paths, so a file here hides
        // a bundle file of the same name.
        FileUtils::getInstance()->addSearchPath(folder, true);
        // Clears the cached full paths, so a name looked up before the file existed is searched
        // for again.
        FileUtils::getInstance()->purgeCachedEntries();
    }
};

}  // namespace

TEST_F(SceneFaultsTest, CreateSceneGivesNullForAMissingBrokenOrForeignFile)
{
    // No pack 20 exists.
    GameProgress::setCurrent(19, 0);
    // Pack index 19 and level 0 map to a file named pack20level1.ccbi, which is never written, so
    // creation finds no file.
    EXPECT_EQ(GameScene::createScene(), nullptr);

    // The file exists, but its bytes are not a scene file.
    writeSceneFile("pack20level2.ccbi", {'n', 'o', 't', ' ', 'a', ' ', 's', 'c', 'e', 'n', 'e'});
    GameProgress::setCurrent(19, 1);
    EXPECT_EQ(GameScene::createScene(), nullptr);

    // This one is a well-formed document, but its root is a plain CCNode instead of the root the
    // game scene expects.
    cocosbuilder::CCBDocument foreign;
    foreign.root = cocosbuilder::CCBNodeDesc("CCNode");
    writeSceneFile("pack20level3.ccbi", cocosbuilder::CCBWriter::write(foreign));
    GameProgress::setCurrent(19, 2);
    EXPECT_EQ(GameScene::createScene(), nullptr);
    // After two frames the base scene is still running, so none of the three failed creations
    // replaced it.
    step(2, kFrame);
    EXPECT_EQ(director()->getRunningScene(), baseScene);
}

TEST_F(SceneFaultsTest, ReplayWithoutASceneFileKeepsTheSceneAndItsButtons)
{
    GameScene* scene = openPicture(0, 6, false);
    ASSERT_NE(scene, nullptr);
    stepSeconds(1.2f);
    // The picture's file disappears under the running scene.
    GameProgress::setCurrent(19, 0);
    // The rotation is zeroed before the centre is converted to world space, so the tap lands on
    // the upright button.
    scene->getReplayButton()->setRotation(0.0f);
    const Size size = scene->getReplayButton()->getContentSize();
    tap(scene->getReplayButton()->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    step(2, kFrame);
    // The failed replay leaves the old scene running, not leaving, with its button enabled and its
    // touch listener in place.
    EXPECT_EQ(runningGameScene(), scene);
    EXPECT_FALSE(scene->isLeaving());
    EXPECT_TRUE(scene->getReplayButton()->isEnabled());
    EXPECT_NE(scene->getTouchListener(), nullptr);
}

// A scene with none of the file's nodes runs every stage through its stop step, records the
// picture and reaches the final stage.
TEST_F(SceneFaultsTest, AnEmptySceneRunsThroughEveryStage)
{
    GameProgress::setCurrent(3, 3);
    GameProgress::setProgress(3, 3, 0);
    const int score = RateUsDialogue::getScore();
    // create() instead of createScene() builds the scene without loading a file, so it has none of
    // the file's nodes. It is wrapped in a plain Scene to be pushed.
    GameScene* scene = GameScene::create();
    ASSERT_NE(scene, nullptr);
    Scene* holder = Scene::create();
    holder->addChild(scene);
    director()->pushScene(holder);
    step(1, kFrame);

    // With no dots to play, starting the dots game at once switches to the drawing mode.
    scene->startDotsGame(0.0f);
    EXPECT_EQ(scene->getGameMode(), GameScene::kModeDrawing);
    // With nothing to rub, the puzzles mode follows 0.8 s later; the picture is recorded and the
    // score rises by one at that hand-over.
    stepSeconds(0.8f + kFrame * 2);
    EXPECT_EQ(scene->getGameMode(), GameScene::kModePuzzles);
    EXPECT_EQ(GameProgress::getProgress(3, 3), 1);
    EXPECT_EQ(RateUsDialogue::getScore(), score + 1);
    // With no pieces, the final stage follows 2.6 s after the puzzles mode begins.
    stepSeconds(2.6f + kFrame * 2);
    EXPECT_EQ(scene->getGameMode(), GameScene::kModeFeeding);
    // The final stage has no nodes to react with; the tap only has to be handled without crashing.
    tap(Vec2(100, 100));
}

TEST_F(SceneFaultsTest, APuzzleWithoutPiecesEndsAtOnceAndIsRecorded)
{
    GameProgress::setProgress(2, 2, 0);
    GameScene* scene = openPicture(2, 2, false);
    ASSERT_NE(scene, nullptr);
    Node* layer = scene->getPuzzlesLayer();
    // Removes pieces by tag from 0 upward and stops at the first missing tag.
    for (int tag = 0; layer->getChildByTag(tag); ++tag) layer->removeChildByTag(tag);
    playDots(scene);
    rubCheckpoints(scene);
    ASSERT_TRUE(stepUntil([&] { return scene->getGameMode() == GameScene::kModePuzzles; }, 1.0f));
    EXPECT_EQ(GameProgress::getProgress(2, 2), 1);
    // With no pieces, the puzzle ends as soon as it starts, so the touch listener is already gone.
    EXPECT_EQ(scene->getTouchListener(), nullptr);
}

TEST_F(SceneFaultsTest, TheFinalStageWithoutItsPictureStillTakesTaps)
{
    GameScene* scene = openPicture(0, 7, false);
    ASSERT_NE(scene, nullptr);
    // Removes the three picture nodes the final stage would otherwise animate.
    for (int tag : {GameScene::kScatteredBoardTag, GameScene::kCompletePictureTag, GameScene::kPulsingShadowTag}) {
        scene->getPuzzlesLayer()->removeChildByTag(tag);
    }
    scene->startFeedingGame(0.0f);
    EXPECT_EQ(scene->getGameMode(), GameScene::kModeFeeding);
    tap(Vec2(600, 400));
    stepSeconds(3.5f);
    // The next button still swings in to rotation 0 within 3.5 s.
    EXPECT_FLOAT_EQ(scene->getNextButton()->getRotation(), 0.0f);
}

TEST(GameSceneTables, AppearanceDelaysAndShakes)
{
    // The delays are not monotonic: index 5 gives 1.92 and index 6 gives 1.88. The table ends at
    // index 26, and any later index repeats 3.88.
    const std::vector<float> delays = GameScene::appearanceDelays(30);
    ASSERT_EQ(delays.size(), 30u);
    EXPECT_NEAR(delays[0], 1.0f, 1e-5f);
    EXPECT_NEAR(delays[5], 1.92f, 1e-5f);
    EXPECT_NEAR(delays[6], 1.88f, 1e-5f);
    EXPECT_NEAR(delays[26], 3.88f, 1e-5f);
    EXPECT_EQ(delays[27], delays[26]) << "beyond the table the last delay is reused";
    EXPECT_EQ(delays[29], delays[26]);

    struct Case {
        size_t pieces;
        int shakes;
    };
    for (const Case& c : {Case{1, 3}, Case{8, 6}, Case{12, 8}, Case{27, 12}}) {
        // The shake count depends on the last piece's delay: 1 piece gives 3 shakes and 27 pieces
        // give 12.
        EXPECT_EQ(GameScene::shakeCount(GameScene::appearanceDelays(c.pieces).back()), c.shakes) << c.pieces;
    }
}

TEST(GameSceneTables, ColoursGainsAndFanfares)
{
    // Packs 0 and 7 share a colour. Packs outside the table, such as 12 and -1, fall back to the
    // same colour.
    EXPECT_EQ(GameScene::particleColorForPack(0), GameScene::particleColorForPack(7));
    EXPECT_EQ(GameScene::particleColorForPack(3), Color3B(0, 210, 202));
    EXPECT_EQ(GameScene::particleColorForPack(8), Color3B(136, 231, 255));
    EXPECT_EQ(GameScene::particleColorForPack(12), Color3B(254, 70, 119));
    EXPECT_EQ(GameScene::particleColorForPack(-1), Color3B(254, 70, 119));

    struct Gain {
        int pack, picture;
        float gain;
    };
    // Most pictures play at full gain; only the listed pictures are turned down, to 0.85 or 0.9.
    for (const Gain& g : {Gain{1, 9, 0.85f}, Gain{1, 1, 1.0f}, Gain{0, 0, 1.0f}, Gain{2, 11, 0.85f}, Gain{5, 7, 0.9f},
                          Gain{5, 8, 1.0f}}) {
        EXPECT_FLOAT_EQ(GameScene::voiceGain(g.pack, g.picture), g.gain) << g.pack << "," << g.picture;
    }
    // Packs 6 and 7 wait longer for the fanfare than pack 0, which uses 2.5 s.
    EXPECT_FLOAT_EQ(GameScene::fanfareDelayForPack(6), 3.0f);
    EXPECT_FLOAT_EQ(GameScene::fanfareDelayForPack(7), 4.0f);
    EXPECT_FLOAT_EQ(GameScene::fanfareDelayForPack(0), 2.5f);
}
