/*
 * Tests RateUsDialogue, which keeps a score, a rated flag, the app version and the time of the
 * last request in UserDefault. checkAppVersion resets the score and the flag when the stored
 * version differs. showIfNeeded asks for a rating once the score reaches the threshold for the
 * current rated state, and then zeroes the score, sets the flag and stores the time. SetUp points
 * RateUsDialogueClock at readFakeClock and TearDown resets it, so each test sets the time through
 * fakeNow. Requests closer than 300 seconds, in either direction, are refused.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "base/CCUserDefault.h"
#include "common/RateUsDialogue.h"
#include "support/TemporaryWritableFolder.h"

namespace {

int64_t fakeNow = 0;
// Returns whatever fakeNow holds, so a test moves time just by changing that variable.
int64_t readFakeClock() { return fakeNow; }

class RateUsDialogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fakeNow = 1700000000;
        RateUsDialogueClock::set(readFakeClock);
    }
    void TearDown() override { RateUsDialogueClock::reset(); }

    static int lastShownTime()
    {
        // Reads the stored time of the last request straight from UserDefault.
        return cocos2d::UserDefault::getInstance()->getIntegerForKey("RateUsDialoguePreferencesKey_LastShownTime");
    }

    kz_test::TemporaryWritableFolder folder;
};

TEST_F(RateUsDialogueTest, FirstLaunchStoresTheVersionAndKeepsTheCount)
{
    RateUsDialogue::checkAppVersion();
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getStringForKey("RateUsDialogue_AppVersion"),
              RateUsDialogue::currentAppVersion());
    EXPECT_EQ(RateUsDialogue::getScore(), 0);
    EXPECT_FALSE(RateUsDialogue::isRated());

    RateUsDialogue::addScore(3);
    // The same version again keeps the score.
    RateUsDialogue::checkAppVersion();
    EXPECT_EQ(RateUsDialogue::getScore(), 3);
}

TEST_F(RateUsDialogueTest, ANewVersionStartsTheCountAfresh)
{
    cocos2d::UserDefault::getInstance()->setStringForKey("RateUsDialogue_AppVersion", "0.9-old");
    RateUsDialogue::setScore(17);
    RateUsDialogue::setRated(true);
    RateUsDialogue::checkAppVersion();
    EXPECT_EQ(RateUsDialogue::getScore(), 0);
    EXPECT_FALSE(RateUsDialogue::isRated());
}

TEST_F(RateUsDialogueTest, AsksAtFourThenEveryTwentyFinishedPictures)
{
    struct Step {
        int score;
        bool rated;
        bool asks;
    };
    // Before the first rating the threshold is 4, and once rated it is 20. Scores past the
    // threshold, such as 25, also ask.
    const Step steps[] = {{3, false, false}, {4, false, true}, {19, true, false}, {20, true, true}, {25, true, true}};
    for (const Step& step : steps) {
        // Each step moves the clock 1000 seconds, so the 300-second gap never blocks a request.
        fakeNow += 1000;
        RateUsDialogue::setScore(step.score);
        RateUsDialogue::setRated(step.rated);
        RateUsDialogue::showIfNeeded(4, 20);
        EXPECT_EQ(RateUsDialogue::getScore(), step.asks ? 0 : step.score) << step.score;
        // The stored time is a 32-bit integer, so fakeNow is compared after the same narrowing.
        EXPECT_EQ(lastShownTime() == static_cast<int32_t>(fakeNow), step.asks) << step.score;
        if (step.asks) {
            EXPECT_TRUE(RateUsDialogue::isRated());
        }
    }
}

TEST_F(RateUsDialogueTest, NegativeScoresCountAsLargeOnes)
{
    RateUsDialogue::setScore(-1);
    RateUsDialogue::showIfNeeded(4, 20);
    EXPECT_EQ(RateUsDialogue::getScore(), 0);
}

TEST_F(RateUsDialogueTest, RequestsStayThreeHundredSecondsApartEitherWayOnTheClock)
{
    RateUsDialogue::show();  // no stored time yet: always asks
    EXPECT_EQ(lastShownTime(), static_cast<int32_t>(fakeNow));
    const int64_t firstShown = fakeNow;

    // Times 299 seconds later or earlier are both refused, because the gap is measured either way.
    // A clock set back by even one second does not allow a request.
    const int64_t offsets[] = {299, -299, -1};
    for (const int64_t offset : offsets) {
        fakeNow = firstShown + offset;
        RateUsDialogue::setScore(9);
        RateUsDialogue::show();
        EXPECT_EQ(RateUsDialogue::getScore(), 9) << offset;
        EXPECT_EQ(lastShownTime(), static_cast<int32_t>(firstShown)) << offset;
    }
    // A gap of exactly 300 seconds is enough.
    fakeNow = firstShown + 300;
    RateUsDialogue::show();
    EXPECT_EQ(RateUsDialogue::getScore(), 0);
    EXPECT_EQ(lastShownTime(), static_cast<int32_t>(fakeNow));
}

TEST_F(RateUsDialogueTest, TimesAtOppositeEndsOfThe32BitRangeAreFarApart)
{
    // A 32-bit difference of these two would overflow and wrap to a small number.
    cocos2d::UserDefault::getInstance()->setIntegerForKey("RateUsDialoguePreferencesKey_LastShownTime",
                                                          INT32_MIN + 100);
    // The true distance is 2^32 − 201 seconds, so the request goes through.
    fakeNow = INT32_MAX - 100;
    RateUsDialogue::setScore(5);
    RateUsDialogue::show();
    EXPECT_EQ(RateUsDialogue::getScore(), 0);
    EXPECT_EQ(lastShownTime(), INT32_MAX - 100);
}

}  // namespace
