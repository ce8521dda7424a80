/*
 * Tests GameProgress, the static store of which picture, as a (pack, level) PictureId, is current,
 * last finished and pending, plus per-picture progress saved in UserDefault. These values are
 * shared between tests, so SetUp puts all three ids back to (-1, -1) and entered-from-menu back to
 * true. The TemporaryWritableFolder gives the test its own settings file. The last test checks
 * pack stepping around a carousel of the packs counted by countAvailablePacks.
 */
#include <vector>

#include <gtest/gtest.h>

#include "base/CCUserDefault.h"
#include "common/GameProgress.h"
#include "support/TemporaryWritableFolder.h"

namespace {

class GameProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameProgress::setCurrent(-1, -1);
        GameProgress::setLastFinished(-1, -1);
        GameProgress::setPending(-1, -1);
        GameProgress::setEnteredFromMenu(true);
    }
    kz_test::TemporaryWritableFolder folder;
};

TEST_F(GameProgressTest, StartsWithNoPictureAndThePageOfTheFirstPack)
{
    EXPECT_EQ(GameProgress::getCurrentId(), PictureId());
    EXPECT_EQ(PictureId(), PictureId(-1, -1));
    EXPECT_TRUE(GameProgress::isEnteredFromMenu());
    EXPECT_EQ(GameProgress::getInstance()->startPage, 6);
    EXPECT_EQ(GameProgress::countAvailablePacks(), 9);
}

TEST_F(GameProgressTest, FinishedPicturesAreSavedUnderTheirKeysAndSurviveARestart)
{
    EXPECT_EQ(GameProgress::getProgress(2, 5), 0);
    EXPECT_EQ(GameProgress::getPictureState(2, 5), 0);
    GameProgress::setCurrent(2, 5);
    GameProgress::setCurrentProgress(1);
    GameProgress::setProgress(8, 11, 7);

    // A new run reads the settings file afresh.
    cocos2d::UserDefault::destroyInstance();
    // Progress lives under the key pack<p>level<l>, so the value set for the current picture (2,
    // 5) is read back under "pack2level5" after the UserDefault instance is rebuilt.
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getIntegerForKey("pack2level5"), 1);
    // Both setCurrentProgress and setProgress make getPictureState report 2, while a picture with
    // nothing stored, such as (2, 6), reports 0.
    EXPECT_EQ(GameProgress::getPictureState(2, 5), 2);
    EXPECT_EQ(GameProgress::getPictureState(8, 11), 2);
    EXPECT_EQ(GameProgress::getPictureState(2, 6), 0);
    EXPECT_EQ(GameProgress::progressKey(3, 10), "pack3level10");
}

TEST_F(GameProgressTest, CurrentLastFinishedAndPendingPictures)
{
    GameProgress::setCurrent(2, 5);
    // setCurrentPack replaces only the pack of the current id, so level 5 is kept and the id
    // becomes (7, 5).
    GameProgress::setCurrentPack(7);
    EXPECT_EQ(GameProgress::getCurrentId(), PictureId(7, 5));
    EXPECT_EQ(GameProgress::getCurrentPack(), 7);
    EXPECT_EQ(GameProgress::getCurrentLevel(), 5);

    GameProgress::rememberLastFinished();
    EXPECT_EQ(GameProgress::getLastFinishedId(), PictureId(7, 5));
    EXPECT_EQ(GameProgress::getLastFinishedLevel(), 5);

    GameProgress::setCurrent(4, 3);
    // The pending id is the next level in the same pack, (4, 3) to (4, 4). After level 11 the
    // pending pack becomes -1 while the level stays 11.
    GameProgress::requestNextPicture();
    EXPECT_EQ(GameProgress::getPendingId(), PictureId(4, 4));
    GameProgress::setCurrentId(PictureId(4, 11));
    GameProgress::requestNextPicture();
    EXPECT_EQ(GameProgress::getPendingId(), PictureId(-1, 11));
}

TEST_F(GameProgressTest, SteppingThroughTheCarouselAndThePackNumbers)
{
    struct Case {
        int pack, step, expected;
    };
    // A step of +1 does not mean pack + 1. From pack 0, +1 lands on 8 and -1 on 1, while ±9
    // returns to the start. Unknown packs such as -1 or 42 go to 0 on +1 and to 1 on -1.
    const std::vector<Case> steps = {
        {1, +1, 0}, {0, -1, 1}, {0, +1, 8},  {8, -1, 0},  {-1, +1, 0}, {-1, -1, 1}, {5, +1, 1},  {0, +9, 0},
        {0, -5, 7}, {0, -9, 0}, {0, -10, 1}, {3, -14, 0}, {1, +12, 2}, {42, +1, 0}, {42, -2, 5}, {-1, +3, 2},
    };
    for (const Case& c : steps) {
        EXPECT_EQ(GameProgress::stepPack(c.pack, c.step), c.expected) << c.pack << " step " << c.step;
    }
    EXPECT_EQ(GameProgress::nextPack(1), 0);
    EXPECT_EQ(GameProgress::previousPack(0), 1);
    // nextPackIndex counts plain numbers, with 8 wrapping to 0. This differs from nextPack, which
    // follows the carousel, where nextPack(1) is 0.
    EXPECT_EQ(GameProgress::nextPackIndex(8), 0);
    EXPECT_EQ(GameProgress::nextPackIndex(0), 1);
}

}  // namespace
