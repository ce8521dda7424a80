/*
 * Wraps the engine's audio singleton for effects and the one background track. The track name, its
 * volume and the mute switch live in one function-local state. playBackgroundMusic records the
 * name and volume, stopBackgroundMusic clears the name, and restartBackgroundMusic replays
 * whatever name is still recorded. Muting sends volume 0 to the engine while the recorded volume
 * stays as it was.
 */
#include "common/SoundHelper.h"

#include "SimpleAudioEngine.h"
#include "base/CCDirector.h"
#include "common/PlatformServices.h"

namespace {

struct MusicState {
    std::string currentMusic;
    float musicVolume = 1.0f;
    bool musicMuted = false;
};

MusicState& music()
{
    static MusicState state;
    return state;
}

CocosDenshion::SimpleAudioEngine* audio() { return CocosDenshion::SimpleAudioEngine::getInstance(); }

// Muted always means engine volume 0, whatever volume is passed.
void applyMusicVolume(float volume) { audio()->setBackgroundMusicVolume(music().musicMuted ? 0.0f : volume); }

}  // namespace

std::string soundFilePath(const std::string& name, bool isEffect)
{
    // A name with a dot is used as given, so "theme.ogg" stays. "click" becomes "click.wav" or
    // "click.mp3".
    if (name.find('.') != std::string::npos) {
        return name;
    }
    return name + (isEffect ? ".wav" : ".mp3");
}

void playClickSound() { playSoundEffect("click", false, 1.0f); }

int64_t playSoundEffect(const std::string& name, bool loop, float volume)
{
    // While the engine shuts down there is nothing left to play through.
    if (!cocos2d::Director::getInstance()->isValid()) {
        return -1;
    }
    const unsigned int id = audio()->playEffect(soundFilePath(name, true).c_str(), loop, 1.0f, 0.0f, volume);
    // The engine reports a sound it could not play as the id (unsigned) -1.
    return id == static_cast<unsigned int>(-1) ? -1 : static_cast<int64_t>(id);
}

void preloadSoundEffect(const std::string& name) { audio()->preloadEffect(soundFilePath(name, true).c_str()); }

void stopAllSoundEffects() { audio()->stopAllEffects(); }

void playBackgroundMusic(const std::string& name, bool loop, float volume)
{
    // A copy: the name may be the remembered track itself, which stopping clears.
    const std::string track = name;
    // Stopping clears the recorded name, so the new name is recorded only after it.
    stopBackgroundMusic();
    music().currentMusic = track;
    music().musicVolume = volume;
    applyMusicVolume(volume);
    audio()->playBackgroundMusic(soundFilePath(track, false).c_str(), loop);
}

void restartBackgroundMusic()
{
    if (!music().currentMusic.empty()) {
        // Replays always loop, whatever loop flag the track was first started with.
        playBackgroundMusic(music().currentMusic, true, music().musicVolume);
    }
}

void stopBackgroundMusic()
{
    music().currentMusic.clear();
    audio()->stopBackgroundMusic(false);
}

void pauseBackgroundMusic() { audio()->pauseBackgroundMusic(); }

void resumeBackgroundMusic() { audio()->resumeBackgroundMusic(); }

void setMusicVolume(float volume)
{
    // While muted the recorded volume is kept, so unmuting brings back the level from before the
    // mute.
    if (!music().musicMuted) {
        music().musicVolume = volume;
    }
    applyMusicVolume(volume);
}

void muteBackgroundMusic()
{
    music().musicMuted = true;
    // The flag is set before the call so the 0 is not recorded as the volume.
    setMusicVolume(0.0f);
}

void unmuteBackgroundMusic()
{
    music().musicMuted = false;
    // The flag is cleared first so the recorded volume is stored again and sent to the engine.
    setMusicVolume(music().musicVolume);
}

bool isBackgroundMusicMuted() { return music().musicMuted; }

// The recorded track and volume survive this, so restartBackgroundMusic can start the track again
// afterwards.
void resetAudioEngine() { CocosDenshion::SimpleAudioEngine::end(); }

void configureAudioSession(int mode) { configureCDAudioManager(mode); }

std::string getCurrentBackgroundMusic() { return music().currentMusic; }

float getRememberedMusicVolume() { return music().musicVolume; }
