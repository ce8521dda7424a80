// Whole pictures played from the first dot to the speaking picture, on the generated scene files.
#include <algorithm>

#include "PlaySceneFixture.h"
#include "common/GameProgress.h"
#include "common/RateUsDialogue.h"

using namespace cocos2d;
using playtest::PlaySceneTest;

namespace {

// Each instance gets a pack index as its parameter; the level is derived from it in the test.
class PlayThroughTest : public PlaySceneTest, public ::testing::WithParamInterface<int> {};

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// One picture of every pack, each a different one of the twelve.
TEST_P(PlayThroughTest, PlaysAllFourStagesAndRecordsThePicture)
{
    const int pack = GetParam();
    // Multiplying by 5, which shares no factor with 12, gives nine different levels for packs 0 to
    // 8: 0, 5, 10, 3, 8, 1, 6, 11, 4. For example, pack 3 gives 15 % 12 = 3.
    const int level = (pack * 5) % 12;
    // Progress 0 and score 2 are set first so the test can see them turn into 1 and 3 once the
    // jigsaw is done.
    GameProgress::setProgress(pack, level, 0);
    RateUsDialogue::setScore(2);

    GameScene* scene = openPicture(pack, level);
    ASSERT_NE(scene, nullptr);
    // Either spelling of the background music counts.
    EXPECT_TRUE(contains(soundsPlayed(), "background-game.mp3") || contains(soundsPlayed(), "background-game"));
    ASSERT_NE(scene->getDashLayer(), nullptr);
    ASSERT_FALSE(scene->getDashLayer()->getChildren().empty());

    playDots(scene);
    EXPECT_GT(countSound("click.wav"), 0);
    rubCheckpoints(scene);
    EXPECT_GT(countSound("brush.wav"), 0);
    EXPECT_EQ(countSound("game-right.wav"), 1);
    EXPECT_EQ(GameProgress::getProgress(pack, level), 0) << "recorded before the jigsaw was done";

    dragPiecesHome(scene);
    EXPECT_EQ(GameProgress::getProgress(pack, level), 1);
    EXPECT_EQ(RateUsDialogue::getScore(), 3);
    EXPECT_EQ(GameProgress::getLastFinishedId().pack, pack);
    EXPECT_EQ(GameProgress::getLastFinishedId().level, level);
    for (const char* sound : {"puzzles-shake1.wav", "puzzles-shake2.wav", "puzzles-shuffle.wav", "brush-correct.wav",
                              "puzzles-get.wav", "puzzles-correct.wav"}) {
        EXPECT_GT(countSound(sound), 0) << sound;
    }

    // The final stage starts 2.6 s after the last piece, with the picture's voice.
    stepSeconds(2.6f - 2 * playtest::kFrame);
    // Two frames short of 2.6 s the final stage has not begun; three frames past it, it has.
    EXPECT_NE(scene->getGameMode(), GameScene::kModeFeeding);
    stepSeconds(5 * playtest::kFrame);
    EXPECT_EQ(scene->getGameMode(), GameScene::kModeFeeding);
    // Pack and picture are one-based in the file name: pack 3, level 3 gives "pack4/sound4.mp3".
    const std::string voice = "pack" + std::to_string(pack + 1) + "/sound" + std::to_string(level + 1) + ".mp3";
    EXPECT_EQ(countSound(voice), 1);
    stepSeconds(4.5f);
    EXPECT_EQ(countSound("ep-fanfars.mp3"), 1);
    EXPECT_FLOAT_EQ(scene->getReplayButton()->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(scene->getNextButton()->getRotation(), 0.0f);
}

// Range(0, 9) runs packs 0 to 8, nine instances in all.
INSTANTIATE_TEST_SUITE_P(EveryPack, PlayThroughTest, ::testing::Range(0, 9));
