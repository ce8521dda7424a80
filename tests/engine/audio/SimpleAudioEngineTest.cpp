/*
 * Exercises the SDL_mixer-backed SimpleAudioEngine against sounds made on the fly. Each SetUp ends
 * any earlier engine and FileUtils, points resource lookup at a temporary folder of generated WAV
 * files and two undecodable files, adds a fixtures folder as a search path for tone.mp3, clears
 * the static playback log and takes a fresh engine. Tests drive effects and background music
 * through the engine and check its state queries, SDL_mixer's channel and music volumes, and the
 * log, which records each sound that actually started and outlives end(). TearDown ends the engine
 * again so no channel or singleton state reaches the next test.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "SimpleAudioEngine.h"
#include "platform/CCFileUtils.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

using CocosDenshion::PlaybackRecord;
using CocosDenshion::SimpleAudioEngine;
using kz_test::TempFolder;
using EffectState = SimpleAudioEngine::EffectState;

namespace {

// A mono 16-bit PCM WAV file holding a sine tone.
std::string waveFile(double seconds, int sampleRate = 8000)
{
    // 0.05 s at 8000 Hz gives 400 samples and 800 data bytes, so the RIFF size field below is 36 +
    // 800 = 836.
    auto samples = static_cast<uint32_t>(seconds * sampleRate);
    uint32_t dataBytes = samples * 2;
    std::string bytes;
    // Writes values least significant byte first, the little-endian order WAV headers use.
    auto put32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto put16 = [&bytes](uint16_t v) {
        for (int i = 0; i < 2; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    bytes += "RIFF";
    // The RIFF size counts everything after this field: "WAVE", the 24-byte fmt chunk and the
    // 8-byte data chunk header make 36, plus the sample bytes.
    put32(36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(static_cast<uint32_t>(sampleRate));
    // Byte rate is the sample rate times 2 bytes per mono 16-bit sample; the 2 and 16 that follow
    // are the block size in bytes and the bits per sample.
    put32(static_cast<uint32_t>(sampleRate) * 2);
    put16(2);
    put16(16);
    bytes += "data";
    put32(dataBytes);
    for (uint32_t i = 0; i < samples; ++i) {
        // A 440 Hz sine with peak 8000, well inside the signed 16-bit range; the cast to uint16_t
        // keeps the two's complement bits for put16.
        auto sample = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / sampleRate));
        put16(static_cast<uint16_t>(sample));
    }
    return bytes;
}

class SimpleAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The overwrite flag 0 keeps any driver already chosen in the environment, so a real
        // device can still be used.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The engine and FileUtils are torn down first so earlier search paths, loaded sounds or
        // volumes do not carry over.
        SimpleAudioEngine::end();
        cocos2d::FileUtils::destroyInstance();
        auto* files = cocos2d::FileUtils::getInstance();
        files->setDefaultResourceRootPath(sounds.path());
        files->addSearchPath(std::string(KZ_SOURCE_DIR) + "/tests/engine/audio/fixtures");
        sounds.write("click.wav", waveFile(0.05));
        sounds.write("long.wav", waveFile(2.0));
        // Files that exist but are expected not to decode: header-like bytes followed by junk, and
        // 600 copies of one byte.
        sounds.write("broken.wav", "RIFF\x10\0\0\0WAVEjunkjunk");
        sounds.write("broken.mp3", std::string(600, '\x55'));
        // Cleared here because the log survives end(), which a later test relies on.
        SimpleAudioEngine::clearPlaybackLog();
        audio = SimpleAudioEngine::getInstance();
        ASSERT_TRUE(audio->hasAudioDevice()) << "tests need SDL_AUDIODRIVER=dummy or a device";
    }
    void TearDown() override
    {
        SimpleAudioEngine::end();
        cocos2d::FileUtils::destroyInstance();
    }

    // Waits (up to a generous limit) for a sound to end on its own.
    bool waitUntilStopped(unsigned int soundId)
    {
        // At most 400 waits of 10 ms, about 4 s, far longer than the 0.05 s click.
        for (int i = 0; i < 400 && audio->getEffectState(soundId) != EffectState::Stopped; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return audio->getEffectState(soundId) == EffectState::Stopped;
    }

    TempFolder sounds;
    SimpleAudioEngine* audio = nullptr;
};

}  // namespace

TEST_F(SimpleAudioEngineTest, EffectsPlayWithDistinctIdsAndAreRecorded)
{
    // The last argument, 0.6, is what the log records as volume, unchanged because the effects
    // volume is still at 1.0.
    unsigned int looped = audio->playEffect("long.wav", true, 1.0f, -0.5f, 0.6f);
    unsigned int mp3 = audio->playEffect("tone.mp3");
    ASSERT_NE(looped, SimpleAudioEngine::kInvalidSoundId);
    ASSERT_NE(mp3, SimpleAudioEngine::kInvalidSoundId);
    EXPECT_NE(looped, mp3);
    EXPECT_EQ(audio->getEffectState(looped), EffectState::Playing);

    auto log = SimpleAudioEngine::getPlaybackLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, PlaybackRecord::Kind::Effect);
    EXPECT_EQ(log[0].file, "long.wav");
    // fullPath is the resource root joined to the name, so sounds.path() must end with a
    // separator.
    EXPECT_EQ(log[0].fullPath, sounds.path() + "long.wav");
    EXPECT_TRUE(log[0].loop);
    EXPECT_FLOAT_EQ(log[0].volume, 0.6f);
    EXPECT_EQ(log[0].soundId, looped);
    EXPECT_EQ(log[1].file, "tone.mp3");
    EXPECT_FALSE(log[1].loop);

    audio->stopEffect(looped);
    EXPECT_EQ(audio->getEffectState(looped), EffectState::Stopped);
    audio->stopEffect(looped);  // stopping twice is harmless
}

TEST_F(SimpleAudioEngineTest, ShortEffectEndsOnItsOwnAndItsIdStaysEnded)
{
    unsigned int click = audio->playEffect("click.wav");
    ASSERT_NE(click, SimpleAudioEngine::kInvalidSoundId);
    ASSERT_TRUE(waitUntilStopped(click));
    // Its channel is reused by the next sound; the old id must not reach the new sound.
    unsigned int next = audio->playEffect("long.wav", true);
    // Neither call may reach the looped sound that took over the channel, which the state check
    // below confirms.
    audio->stopEffect(click);
    audio->pauseEffect(click);
    EXPECT_EQ(audio->getEffectState(next), EffectState::Playing);
}

TEST_F(SimpleAudioEngineTest, EffectsArePausedResumedAndStoppedWithoutTouchingTheMusic)
{
    audio->playBackgroundMusic("tone.mp3", true);
    unsigned int a = audio->playEffect("long.wav", true);
    unsigned int b = audio->playEffect("long.wav", true);

    audio->pauseEffect(a);
    EXPECT_EQ(audio->getEffectState(a), EffectState::Paused);
    EXPECT_EQ(audio->getEffectState(b), EffectState::Playing);
    audio->resumeEffect(a);
    EXPECT_EQ(audio->getEffectState(a), EffectState::Playing);

    audio->pauseAllEffects();
    EXPECT_EQ(audio->getEffectState(a), EffectState::Paused);
    EXPECT_EQ(audio->getEffectState(b), EffectState::Paused);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->resumeAllEffects();
    EXPECT_EQ(audio->getEffectState(b), EffectState::Playing);

    audio->stopAllEffects();
    EXPECT_EQ(audio->getEffectState(a), EffectState::Stopped);
    EXPECT_EQ(audio->getEffectState(b), EffectState::Stopped);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(SimpleAudioEngineTest, EffectsVolumeScalesEveryEffect)
{
    audio->setEffectsVolume(0.5f);
    unsigned int id = audio->playEffect("long.wav", true, 1.0f, 0.0f, 0.6f);
    ASSERT_NE(id, SimpleAudioEngine::kInvalidSoundId);
    // The logged volume is the effect's 0.6 times the effects volume 0.5.
    EXPECT_FLOAT_EQ(SimpleAudioEngine::getPlaybackLog().back().volume, 0.3f);
    // SDL_mixer volumes run from 0 to 128: 0.3 × 128 = 38.4 reads back as 38, and after the change
    // 0.6 × 128 = 76.8 reads back as 77.
    EXPECT_EQ(Mix_Volume(0, -1), 38);  // the only busy channel: 0.3 of full volume
    audio->setEffectsVolume(1.0f);
    EXPECT_EQ(Mix_Volume(0, -1), 77);  // the playing effect follows at once
    // Values outside 0 to 1 are clamped to the nearest end.
    audio->setEffectsVolume(7.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f);
    audio->setEffectsVolume(-1.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.0f);
}

TEST_F(SimpleAudioEngineTest, MusicPlaysPausesResumesAndStops)
{
    audio->setBackgroundMusicVolume(0.8f);  // set before any track: applies to the next one
    audio->playBackgroundMusic("tone.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // 0.8 × 128 = 102.4, read back from SDL_mixer as 102.
    EXPECT_EQ(Mix_VolumeMusic(-1), 102);
    auto last = SimpleAudioEngine::getPlaybackLog().back();
    EXPECT_EQ(last.kind, PlaybackRecord::Kind::Music);
    EXPECT_EQ(last.file, "tone.mp3");
    EXPECT_TRUE(last.loop);
    EXPECT_FLOAT_EQ(last.volume, 0.8f);

    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->rewindBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    // A new track replaces the old one and keeps the volume.
    audio->playBackgroundMusic("long.wav", false);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(SimpleAudioEngine::getPlaybackLog().back().volume, 0.8f);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.8f);

    // Passing true also frees the track's data, so the next play must load it again.
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("long.wav");  // released data loads again
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(SimpleAudioEngine::getPlaybackLog().back().loop);  // not looped by default
}

TEST_F(SimpleAudioEngineTest, MissingOrUndecodableSoundsPlayNothing)
{
    // Each list ends with an empty name and nullptr; play, preload and unload must all quietly
    // ignore every bad name.
    const char* names[] = {"missing.wav", "broken.wav", "", nullptr};
    for (const char* name : names) {
        EXPECT_EQ(audio->playEffect(name), SimpleAudioEngine::kInvalidSoundId) << (name ? name : "(null)");
        audio->preloadEffect(name);
        audio->unloadEffect(name);
    }
    const char* tracks[] = {"missing.mp3", "broken.mp3", "", nullptr};
    for (const char* name : tracks) {
        audio->playBackgroundMusic(name, true);
        audio->preloadBackgroundMusic(name);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << (name ? name : "(null)");
    }
    // No failed attempt gets far enough to be recorded.
    EXPECT_TRUE(SimpleAudioEngine::getPlaybackLog().empty());
    // Ids that were never handed out are ignored.
    audio->stopEffect(12345);
    audio->pauseEffect(SimpleAudioEngine::kInvalidSoundId);
    // An id never issued reads as Stopped.
    EXPECT_EQ(audio->getEffectState(0), EffectState::Stopped);
}

TEST_F(SimpleAudioEngineTest, UnloadingAPlayingEffectStopsItAndItLoadsAgainWhenPlayed)
{
    audio->preloadEffect("long.wav");
    EXPECT_TRUE(audio->isEffectLoaded("long.wav"));
    unsigned int id = audio->playEffect("long.wav", true);
    // Unloading stops the playing instance before its data is freed.
    audio->unloadEffect("long.wav");
    EXPECT_EQ(audio->getEffectState(id), EffectState::Stopped);
    EXPECT_FALSE(audio->isEffectLoaded("long.wav"));
    EXPECT_NE(audio->playEffect("long.wav"), SimpleAudioEngine::kInvalidSoundId);
    EXPECT_TRUE(audio->isEffectLoaded("long.wav"));
}

TEST_F(SimpleAudioEngineTest, EndStopsEverythingAndAFreshInstanceWorks)
{
    audio->setBackgroundMusicVolume(0.3f);
    audio->playBackgroundMusic("tone.mp3", true);
    audio->playEffect("long.wav", true);
    // end() is called while music and a looped effect are still running.
    SimpleAudioEngine::end();

    audio = SimpleAudioEngine::getInstance();
    // With a device present the new instance plays music again, and its music volume is back at
    // 1.0 rather than the 0.3 set before end().
    EXPECT_TRUE(audio->willPlayBackgroundMusic());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    audio->playBackgroundMusic("tone.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_NE(audio->playEffect("click.wav"), SimpleAudioEngine::kInvalidSoundId);
    // Two records from before end() plus two after.
    EXPECT_EQ(SimpleAudioEngine::getPlaybackLog().size(), 4u);  // the record outlives the instance
}

TEST_F(SimpleAudioEngineTest, MoreSoundsThanChannelsFailCleanly)
{
    std::vector<unsigned int> ids;
    // Of 40 looped requests, 32 are expected to start and the rest to return kInvalidSoundId;
    // stopAllEffects() then frees channels so one more effect can start.
    for (int i = 0; i < 40; ++i) ids.push_back(audio->playEffect("long.wav", true));
    int played = 0;
    for (unsigned int id : ids) played += id != SimpleAudioEngine::kInvalidSoundId;
    EXPECT_EQ(played, 32);
    audio->stopAllEffects();
    EXPECT_NE(audio->playEffect("click.wav"), SimpleAudioEngine::kInvalidSoundId);
}

TEST_F(SimpleAudioEngineTest, CallsFromSeveralThreads)
{
    std::vector<std::thread> threads;
    // Four threads each play and stop 20 clicks while threads 0 to 2 also change the effects
    // volume or pause or resume all effects; all 80 plays must start and be logged.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 20; ++i) {
                unsigned int id = audio->playEffect("click.wav", false, 1.0f, 0.0f, 0.5f);
                if (t == 0) audio->setEffectsVolume(i % 2 ? 0.5f : 1.0f);
                if (t == 1) audio->pauseAllEffects();
                if (t == 2) audio->resumeAllEffects();
                audio->stopEffect(id);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    audio->stopAllEffects();
    EXPECT_EQ(SimpleAudioEngine::getPlaybackLog().size(), 80u);
}

TEST(SimpleAudioEngineWithoutDevice, RunsSilently)
{
    // Any earlier instance is ended first so the new one opens the sound system with the bad
    // driver name.
    SimpleAudioEngine::end();
    kz_test::ScopedEnvironment environment;
    environment.set("SDL_AUDIODRIVER", "no-such-driver");
    auto* audio = SimpleAudioEngine::getInstance();
    // If the sound system still opens, running without a device cannot be tested here, so the
    // instance is ended before skipping.
    if (audio->hasAudioDevice()) {
        SimpleAudioEngine::end();
        GTEST_SKIP() << "another part of this process holds the sound system open";
    }
    // Without a device music and effects are refused, but the music volume is still stored and
    // read back.
    EXPECT_FALSE(audio->willPlayBackgroundMusic());
    audio->playBackgroundMusic("tone.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->playEffect("click.wav"), SimpleAudioEngine::kInvalidSoundId);
    audio->setBackgroundMusicVolume(0.5f);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.5f);
    audio->pauseAllEffects();
    audio->stopAllEffects();
    SimpleAudioEngine::end();
}
