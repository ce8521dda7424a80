/*
 * Tests the desktop AppController: activation waking the audio with a silent click after a delay,
 * SDL window focus events, music restarting on the main thread after an audio device is lost, and
 * settings being saved on termination. SetUp saves the search paths, puts the test sounds folder
 * first and builds a new controller. TearDown stops music and destroys the controller before
 * restoring the paths. step advances frames of 1/60 s, which run the controller's delayed work.
 */
#include <SDL.h>

#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SimpleAudioEngine.h"
#include "base/CCUserDefault.h"
#include "common/SoundHelper.h"
#include "platform/CCFileUtils.h"
#include "platform/desktop/AppController.h"
#include "support/FailingDisk.h"
#include "support/TempFolder.h"
#include "support/TemporaryWritableFolder.h"
#include "support/TestHarness.h"

namespace {

using CocosDenshion::PlaybackRecord;
using CocosDenshion::SimpleAudioEngine;

// Frames of 1/60 s until just before and just after the re-activation delay (a new timer starts
// counting on the frame after it was made).
const int kFramesBeforeReactivation = 88;
// Together the two counts make 93 frames, about 1.55 s after activation.
const int kFramesAfterReactivation = 5;

class AppControllerTest : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        savedSearchPaths_ = cocos2d::FileUtils::getInstance()->getSearchPaths();
        cocos2d::FileUtils::getInstance()->addSearchPath(std::string(KZ_SOURCE_DIR) + "/tests/fixtures/sounds", true);
        controller_.reset(new AppController());
        SimpleAudioEngine::clearPlaybackLog();
    }
    void TearDown() override
    {
        stopBackgroundMusic();
        controller_.reset();
        cocos2d::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
        EngineTest::TearDown();
    }
    std::vector<std::string> savedSearchPaths_;

    // Silent wake-up clicks played since the log was cleared.
    static int silentClicks()
    {
        int clicks = 0;
        for (const PlaybackRecord& record : SimpleAudioEngine::getPlaybackLog()) {
            // Only zero-volume click.wav effects count, so ordinary audible clicks and music do
            // not.
            if (record.kind == PlaybackRecord::Kind::Effect && record.file == "click.wav" && record.volume == 0.0f) {
                ++clicks;
            }
        }
        return clicks;
    }

    static SDL_Event windowEvent(Uint8 which)
    {
        // Zero-initialised, so every field the test does not set is zero.
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = which;
        return event;
    }

    std::unique_ptr<AppController> controller_;
};

TEST_F(AppControllerTest, BecomingActiveWakesTheAudioAfterTheDelay)
{
    controller_->applicationDidBecomeActive();
    EXPECT_TRUE(controller_->isActive());
    step(kFramesBeforeReactivation);
    EXPECT_EQ(silentClicks(), 0);
    step(kFramesAfterReactivation);
    EXPECT_EQ(silentClicks(), 1);
    step(200);
    EXPECT_EQ(silentClicks(), 1);
}

TEST_F(AppControllerTest, ReturningTwiceWithinTheDelayWakesTheAudioTwice)
{
    controller_->applicationDidBecomeActive();
    step(30);
    controller_->applicationWillResignActive();
    // Two silent clicks are expected even though the second activation falls within the first
    // one's delay.
    controller_->applicationDidBecomeActive();
    step(kFramesBeforeReactivation + kFramesAfterReactivation);
    EXPECT_EQ(silentClicks(), 2);
}

TEST_F(AppControllerTest, AGameThatLostTheFocusAgainStaysSilent)
{
    controller_->applicationDidBecomeActive();
    step(30);
    controller_->applicationWillResignActive();
    step(kFramesBeforeReactivation + kFramesAfterReactivation);
    // Losing focus before the delay ends yields no silent click and leaves the controller
    // inactive.
    EXPECT_EQ(silentClicks(), 0);
    EXPECT_FALSE(controller_->isActive());
}

TEST_F(AppControllerTest, WindowFocusEventsPlayResignAndBecomeActive)
{
    controller_->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(controller_->isActive());
    // A repeated focus gain is not a second activation.
    controller_->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    controller_->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(controller_->isActive());
    controller_->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    step(kFramesBeforeReactivation + kFramesAfterReactivation);
    // Two clicks: one for the first focus gain and one for the gain after the loss; the repeated
    // gain adds none.
    EXPECT_EQ(silentClicks(), 2);
}

TEST_F(AppControllerTest, ALostAudioDeviceRestartsTheMusicOnTheMainThread)
{
    playBackgroundMusic("theme", false, 0.6f);
    SimpleAudioEngine::clearPlaybackLog();
    SDL_Event removed = {};
    removed.type = SDL_AUDIODEVICEREMOVED;
    removed.adevice.iscapture = 0;
    // SDL calls event watches on the thread that pushed the event: here one of its own.
    std::thread audioThread([&] { controller_->handleEvent(removed); });
    audioThread.join();
    // Nothing is played on the pushing thread itself.
    EXPECT_TRUE(SimpleAudioEngine::getPlaybackLog().empty());

    // The queued restart runs on the next frame, and the log shows theme.mp3 playing as looped
    // music.
    step();
    const std::vector<PlaybackRecord> log = SimpleAudioEngine::getPlaybackLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, PlaybackRecord::Kind::Music);
    EXPECT_EQ(log[0].file, "theme.mp3");
    EXPECT_TRUE(log[0].loop);
}

TEST_F(AppControllerTest, ALostAudioDeviceReportedAfterTheControllerWentDoesNothing)
{
    playBackgroundMusic("theme", false, 0.6f);
    SimpleAudioEngine::clearPlaybackLog();
    SDL_Event removed = {};
    removed.type = SDL_AUDIODEVICEREMOVED;
    controller_->handleEvent(removed);
    // The controller is destroyed before the frame that would have run the queued restart, so
    // nothing is played.
    controller_.reset();
    step();
    EXPECT_TRUE(SimpleAudioEngine::getPlaybackLog().empty());
}

TEST_F(AppControllerTest, TerminatingWritesProgressAFailedSaveKept)
{
    kz_test::TemporaryWritableFolder folder;
    {
        // While the failing disk is in scope the write cannot reach the file, so the key is
        // missing there until termination saves it again.
        kz_test::FailingDisk full;
        cocos2d::UserDefault::getInstance()->setIntegerForKey("pack4level0", 1);
    }
    const std::string settingsFile = cocos2d::UserDefault::getXMLFilePath();
    EXPECT_EQ(kz_test::readFile(settingsFile).find("pack4level0"), std::string::npos);
    controller_->applicationWillTerminate();
    EXPECT_NE(kz_test::readFile(settingsFile).find("pack4level0"), std::string::npos);
}

}  // namespace
