/*
 * Tests the SoundHelper functions through SimpleAudioEngine's playback log, which records each
 * file played and whether it loops. The fixture adds the test sounds folder to the search paths.
 * It puts mute, volume and the playing track back to a known state before and after each test,
 * because these are global. Muting keeps a remembered volume for unmuting, a restart replays the
 * remembered track, and effects do nothing while the Director is stopped.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SimpleAudioEngine.h"
#include "common/SoundHelper.h"
#include "platform/CCFileUtils.h"
#include "support/TestHarness.h"

namespace {

using CocosDenshion::PlaybackRecord;
using CocosDenshion::SimpleAudioEngine;

TEST(SoundFilePath, AddsTheExtensionOnlyToBareNames)
{
    // true adds .wav and false adds .mp3. A dot anywhere counts as an extension, even in a folder
    // name as in a.b/c, and an empty name still gets the extension.
    const std::vector<std::pair<std::pair<std::string, bool>, std::string>> cases = {
        {{"click", true}, "click.wav"},
        {{"intro/bg", false}, "intro/bg.mp3"},
        {{"pack1/sound3.mp3", true}, "pack1/sound3.mp3"},
        {{"a.b/c", false}, "a.b/c"},
        {{"", true}, ".wav"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(soundFilePath(c.first.first, c.first.second), c.second) << c.first.first;
    }
}

class SoundHelperTest : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        savedSearchPaths_ = cocos2d::FileUtils::getInstance()->getSearchPaths();
        // true puts the fixture folder first in the search order.
        cocos2d::FileUtils::getInstance()->addSearchPath(std::string(KZ_SOURCE_DIR) + "/tests/fixtures/sounds", true);
        unmuteBackgroundMusic();
        setMusicVolume(1.0f);
        stopBackgroundMusic();
        SimpleAudioEngine::clearPlaybackLog();
    }
    void TearDown() override
    {
        unmuteBackgroundMusic();
        setMusicVolume(1.0f);
        stopBackgroundMusic();
        cocos2d::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
        EngineTest::TearDown();
    }
    std::vector<std::string> savedSearchPaths_;
    static float engineVolume() { return SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(); }
};

TEST_F(SoundHelperTest, MutingKeepsTheRememberedVolumeForLater)
{
    muteBackgroundMusic();
    EXPECT_TRUE(isBackgroundMusicMuted());
    playBackgroundMusic("theme", true, 0.8f);
    EXPECT_FLOAT_EQ(engineVolume(), 0.0f);
    EXPECT_FLOAT_EQ(getRememberedMusicVolume(), 0.8f);
    setMusicVolume(0.3f);  // forgotten while muted
    EXPECT_FLOAT_EQ(engineVolume(), 0.0f);
    unmuteBackgroundMusic();
    EXPECT_FLOAT_EQ(engineVolume(), 0.8f);
}

TEST_F(SoundHelperTest, RestartingPlaysTheRememberedTrackLoopedAtTheRememberedVolume)
{
    restartBackgroundMusic();
    EXPECT_TRUE(SimpleAudioEngine::getPlaybackLog().empty());

    // The track was played unlooped, then the volume was set to 0 and the engine reset. The
    // restart plays intro/bg.mp3 looped and keeps volume 0.
    playBackgroundMusic("intro/bg", false, 0.5f);
    setMusicVolume(0.0f);
    resetAudioEngine();
    SimpleAudioEngine::clearPlaybackLog();
    restartBackgroundMusic();
    const std::vector<PlaybackRecord> log = SimpleAudioEngine::getPlaybackLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].file, "intro/bg.mp3");
    EXPECT_TRUE(log[0].loop);
    EXPECT_FLOAT_EQ(engineVolume(), 0.0f);
    EXPECT_EQ(getCurrentBackgroundMusic(), "intro/bg");

    // Stopping clears the remembered track, so a later restart plays nothing.
    stopBackgroundMusic();
    EXPECT_EQ(getCurrentBackgroundMusic(), "");
    SimpleAudioEngine::clearPlaybackLog();
    restartBackgroundMusic();
    EXPECT_TRUE(SimpleAudioEngine::getPlaybackLog().empty());
}

TEST_F(SoundHelperTest, EffectsGetTheirExtensionAndNothingPlaysWhileTheDirectorIsStopped)
{
    playClickSound();
    playSoundEffect("theme.mp3", false, 0.5f);
    const std::vector<PlaybackRecord> log = SimpleAudioEngine::getPlaybackLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].file, "click.wav");
    EXPECT_EQ(log[1].file, "theme.mp3");

    SimpleAudioEngine::clearPlaybackLog();
    cocos2d::Director::getInstance()->stopAnimation();
    // While animation is stopped the call returns -1 and logs nothing, and once it runs again it
    // returns a non-negative id.
    EXPECT_EQ(playSoundEffect("click", false, 1.0f), -1);
    EXPECT_TRUE(SimpleAudioEngine::getPlaybackLog().empty());
    cocos2d::Director::getInstance()->startAnimation();
    EXPECT_GE(playSoundEffect("click", false, 1.0f), 0);
}

}  // namespace
