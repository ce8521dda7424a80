#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace CocosDenshion {

// One thing the engine started playing, kept so tests (and logs) can see what was heard.
struct PlaybackRecord {
    enum class Kind { Music, Effect };
    Kind kind = Kind::Effect;
    std::string file;      // the name as the caller gave it
    std::string fullPath;  // where it was found
    bool loop = false;
    float volume = 1.0f;       // the volume it started at: music volume, or gain times effects volume
    unsigned int soundId = 0;  // effects only
};

// Background music and sound effects on SDL_mixer.
//
// One music track at a time (starting another replaces it; the music volume carries over to
// the next track). Effects play on their own channels, independent of the music: pausing,
// resuming or stopping all effects never touches the music. The effects volume scales every
// effect's gain. Pitch is not supported and ignored. Files are found through FileUtils.
// Without a sound device everything still works, silently; a missing or undecodable file is
// logged and not played. All methods may be called from any thread.
class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    // Stops everything, frees every loaded sound and closes the device; the next
    // getInstance() starts afresh.
    static void end();

    // Returned by playEffect when nothing could be played.
    static constexpr unsigned int kInvalidSoundId = static_cast<unsigned int>(-1);

    virtual void preloadBackgroundMusic(const char* filePath);
    virtual void playBackgroundMusic(const char* filePath, bool loop = false);
    virtual void stopBackgroundMusic(bool releaseData = false);
    virtual void pauseBackgroundMusic();
    virtual void resumeBackgroundMusic();
    virtual void rewindBackgroundMusic();
    // Whether music started now would be heard: a sound device is open.
    virtual bool willPlayBackgroundMusic();
    // True while a track is playing and not paused.
    virtual bool isBackgroundMusicPlaying();
    virtual float getBackgroundMusicVolume();
    virtual void setBackgroundMusicVolume(float volume);

    virtual float getEffectsVolume();
    virtual void setEffectsVolume(float volume);
    virtual unsigned int playEffect(const char* filePath, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                                    float gain = 1.0f);
    virtual void pauseEffect(unsigned int soundId);
    virtual void pauseAllEffects();
    virtual void resumeEffect(unsigned int soundId);
    virtual void resumeAllEffects();
    virtual void stopEffect(unsigned int soundId);
    virtual void stopAllEffects();
    virtual void preloadEffect(const char* filePath);
    virtual void unloadEffect(const char* filePath);

    // What an effect id is doing now (an id whose sound ended or was stopped is Stopped).
    enum class EffectState { Stopped, Playing, Paused };
    EffectState getEffectState(unsigned int soundId);
    // Whether a sound device is open (false: everything is silent).
    bool hasAudioDevice() const { return _deviceOpen; }
    // Whether an effect's decoded samples are held (preloaded, or kept since it last played).
    bool isEffectLoaded(const char* filePath);

    // The most recent sounds started, oldest first, across end() and new instances.
    static std::vector<PlaybackRecord> getPlaybackLog();
    static void clearPlaybackLog();

protected:
    SimpleAudioEngine();
    virtual ~SimpleAudioEngine();

private:
    Mix_Chunk* loadEffect(const std::string& fullPath, const char* filePath);
    Mix_Music* loadMusic(const std::string& fullPath, const char* filePath);
    std::string findSound(const char* filePath) const;
    int channelOf(unsigned int soundId) const;
    int freeChannel() const;
    void applyEffectVolume(int channel);

    struct Channel {
        unsigned int soundId = 0;
        float gain = 1.0f;
    };

    std::recursive_mutex _mutex;
    bool _deviceOpen = false;
    std::map<std::string, Mix_Chunk*> _effects;  // by full path
    std::map<std::string, Mix_Music*> _music;    // by full path
    std::string _currentMusicPath;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    unsigned int _nextSoundId = 1;
    std::vector<Channel> _channels;
};

}  // namespace CocosDenshion
