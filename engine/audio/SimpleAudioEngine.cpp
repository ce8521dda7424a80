/*
 * Wraps SDL_mixer as the game's sound API. One shared instance opens the audio device at
 * construction and caches decoded music and effects by full path. Effects play on a fixed set of
 * mixer channels, and _channels records the last sound id and gain for each one, indexed by
 * channel number. Calls that touch the mixer take the recursive _mutex and return early when the
 * device did not open. Successful starts go into a bounded process-wide playback log with its own
 * mutex, which can be read or cleared apart from the engine instance.
 */
#include "SimpleAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <deque>

#include "base/CCConsole.h"
#include "platform/CCFileUtils.h"

using cocos2d::log;

namespace CocosDenshion {

namespace {

// Output rate in Hz. kChunkSize is the mixer buffer in sample frames. kEffectChannels caps how
// many effects sound at once. kPlaybackLogLimit caps the log length.
constexpr int kSampleRate = 44100;
constexpr int kChunkSize = 1024;
constexpr int kEffectChannels = 32;
constexpr size_t kPlaybackLogLimit = 256;

std::mutex& instanceMutex()
{
    // A function-local static exists before first use, whatever the order of static
    // initialisation.
    static std::mutex mutex;
    return mutex;
}

SimpleAudioEngine* s_sharedEngine = nullptr;

// The device is missing for the whole run in the same way each time; say so once.
std::atomic<bool> s_reportedNoDevice{false};

std::mutex& playbackLogMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::deque<PlaybackRecord>& playbackLog()
{
    static std::deque<PlaybackRecord> records;
    return records;
}

void record(PlaybackRecord entry)
{
    std::lock_guard<std::mutex> lock(playbackLogMutex());
    auto& records = playbackLog();
    records.push_back(std::move(entry));
    // Once the log passes 256 entries the oldest is dropped, so it holds the latest 256 starts.
    if (records.size() > kPlaybackLogLimit) records.pop_front();
}

float clampUnit(float value)
{
    // Negatives and NaN become 0 and values above 1 become 1.
    if (!(value >= 0.0f)) return 0.0f;  // also catches NaN
    return std::min(value, 1.0f);
}

// With MIX_MAX_VOLUME 128, a volume of 0.5 gives 64.5, stored as 64.
int mixerVolume(float volume) { return static_cast<int>(clampUnit(volume) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance()
{
    // The lock stops two threads from each creating an engine.
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (!s_sharedEngine) s_sharedEngine = new SimpleAudioEngine();
    return s_sharedEngine;
}

void SimpleAudioEngine::end()
{
    std::lock_guard<std::mutex> lock(instanceMutex());
    // A later getInstance builds a new engine, which tries to open the device again.
    delete s_sharedEngine;
    s_sharedEngine = nullptr;
}

SimpleAudioEngine::SimpleAudioEngine()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // s_reportedNoDevice outlives the instance, so a recreated engine does not log the same
        // failure again.
        if (!s_reportedNoDevice.exchange(true))
            log("Audio: no sound system (%s); the game runs silently", SDL_GetError());
        return;
    }
    // The result is not checked. A missing decoder shows up later as a load error for that file.
    Mix_Init(MIX_INIT_MP3);
    // Stereo output.
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        if (!s_reportedNoDevice.exchange(true))
            log("Audio: no sound device (%s); the game runs silently", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    _deviceOpen = true;
    Mix_AllocateChannels(kEffectChannels);
    // Sized to match the mixer's channel count, so an index into _channels is the mixer channel
    // number. Without a device it stays empty.
    _channels.resize(kEffectChannels);
}

SimpleAudioEngine::~SimpleAudioEngine()
{
    if (!_deviceOpen) return;
    // Playback stops before chunks and music are freed, so nothing freed is still in use.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : _effects) Mix_FreeChunk(entry.second);
    for (auto& entry : _music) Mix_FreeMusic(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SimpleAudioEngine::findSound(const char* filePath) const
{
    // Every caller treats "" as failure. Each failure is logged.
    if (!filePath || !*filePath) {
        log("Audio: a sound was requested without a file name");
        return "";
    }
    auto* files = cocos2d::FileUtils::getInstance();
    if (!files->isFileExist(filePath)) {
        log("Audio: sound file %s not found", filePath);
        return "";
    }
    return files->fullPathForFilename(filePath);
}

// ---- music ----

Mix_Music* SimpleAudioEngine::loadMusic(const std::string& fullPath, const char* filePath)
{
    // Failed loads are not cached, so every later call retries and logs again.
    auto found = _music.find(fullPath);
    if (found != _music.end()) return found->second;
    Mix_Music* music = Mix_LoadMUS(fullPath.c_str());
    if (!music) {
        log("Audio: cannot play music %s (%s)", filePath, Mix_GetError());
        return nullptr;
    }
    _music[fullPath] = music;
    return music;
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* filePath)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (!_deviceOpen) return;
    std::string fullPath = findSound(filePath);
    if (!fullPath.empty()) loadMusic(fullPath, filePath);
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (!_deviceOpen) return;
    std::string fullPath = findSound(filePath);
    if (fullPath.empty()) return;
    Mix_Music* music = loadMusic(fullPath, filePath);
    if (!music) return;
    // Only one music stream exists, so whatever is playing is replaced.
    Mix_HaltMusic();
    Mix_VolumeMusic(mixerVolume(_musicVolume));
    // Looping passes -1 (repeat forever); otherwise the track plays once.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        log("Audio: cannot play music %s (%s)", filePath, Mix_GetError());
        return;
    }
    // Set only on success. stopBackgroundMusic uses it to know what to free.
    _currentMusicPath = fullPath;
    record({PlaybackRecord::Kind::Music, filePath, fullPath, loop, _musicVolume, 0});
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (!_deviceOpen) return;
    Mix_HaltMusic();
    // Only the current track's data is freed; other preloaded music stays cached.
    if (releaseData && !_currentMusicPath.empty()) {
        auto found = _music.find(_currentMusicPath);
        if (found != _music.end()) {
            Mix_FreeMusic(found->second);
            _music.erase(found);
        }
    }
    _currentMusicPath.clear();
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (_deviceOpen) Mix_PauseMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (_deviceOpen) Mix_ResumeMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic()
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (_deviceOpen && Mix_PlayingMusic()) Mix_RewindMusic();
}

// Takes no lock and reports only whether the device opened.
bool SimpleAudioEngine::willPlayBackgroundMusic() { return _deviceOpen; }

bool SimpleAudioEngine::isBackgroundMusicPlaying()
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // Paused music is reported as not playing.
    return _deviceOpen && Mix_PlayingMusic() && !Mix_PausedMusic();
}

float SimpleAudioEngine::getBackgroundMusicVolume()
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _musicVolume;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // Stored even without a device, so the getter returns it.
    _musicVolume = clampUnit(volume);
    if (_deviceOpen) Mix_VolumeMusic(mixerVolume(_musicVolume));
}

// ---- effects ----

Mix_Chunk* SimpleAudioEngine::loadEffect(const std::string& fullPath, const char* filePath)
{
    auto found = _effects.find(fullPath);
    if (found != _effects.end()) return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        log("Audio: cannot decode sound %s (%s)", filePath, Mix_GetError());
        return nullptr;
    }
    _effects[fullPath] = chunk;
    return chunk;
}

int SimpleAudioEngine::channelOf(unsigned int soundId) const
{
    // Ids 0 and kInvalidSoundId are treated as no sound. The result is -1 when no channel holds
    // the id.
    if (!_deviceOpen || soundId == 0 || soundId == kInvalidSoundId) return -1;
    for (size_t channel = 0; channel < _channels.size(); ++channel) {
        if (_channels[channel].soundId != soundId) continue;
        // A channel keeps the id of its last sound after it ended; only a busy one counts.
        return Mix_Playing(static_cast<int>(channel)) ? static_cast<int>(channel) : -1;
    }
    return -1;
}

int SimpleAudioEngine::freeChannel() const
{
    for (int channel = 0; channel < static_cast<int>(_channels.size()); ++channel) {
        // Returns the lowest channel Mix_Playing reports idle, or -1 when all are busy.
        if (!Mix_Playing(channel)) return channel;
    }
    return -1;
}

void SimpleAudioEngine::applyEffectVolume(int channel)
{
    // Effective volume is per-sound gain times the global effects volume: 0.5 times 0.8 gives 0.4,
    // which is 51.
    Mix_Volume(channel, mixerVolume(_channels[static_cast<size_t>(channel)].gain * _effectsVolume));
}

float SimpleAudioEngine::getEffectsVolume()
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _effectsVolume;
}

void SimpleAudioEngine::setEffectsVolume(float volume)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _effectsVolume = clampUnit(volume);
    // Reapplied to every channel, idle ones included, so each channel's stored gain still combines
    // with the new global level. Without a device _channels is empty and nothing happens.
    for (size_t channel = 0; channel < _channels.size(); ++channel) applyEffectVolume(static_cast<int>(channel));
}

unsigned int SimpleAudioEngine::playEffect(const char* filePath, bool loop, float pitch, float pan, float gain)
{
    (void)pitch;  // SDL_mixer has no pitch control
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (!_deviceOpen) return kInvalidSoundId;
    std::string fullPath = findSound(filePath);
    if (fullPath.empty()) return kInvalidSoundId;
    Mix_Chunk* chunk = loadEffect(fullPath, filePath);
    if (!chunk) return kInvalidSoundId;

    int channel = freeChannel();
    if (channel < 0) {
        log("Audio: too many sounds at once; %s is not played", filePath);
        return kInvalidSoundId;
    }
    unsigned int soundId = _nextSoundId++;
    // When the counter reaches kInvalidSoundId it restarts at 1, so that value is not handed out
    // next.
    if (_nextSoundId == kInvalidSoundId) _nextSoundId = 1;
    // Volume and panning go on the channel before it starts, so the first samples already have them.
    _channels[static_cast<size_t>(channel)] = {soundId, clampUnit(gain)};
    applyEffectVolume(channel);
    // pan == pan is false only for NaN, which becomes centre. For example, side 0.5 gives left 127
    // and right 255, and side -1 gives left 255 and right 0.
    float side = std::max(-1.0f, std::min(1.0f, pan == pan ? pan : 0.0f));
    Mix_SetPanning(channel, static_cast<Uint8>(255 * std::min(1.0f, 1.0f - side)),
                   static_cast<Uint8>(255 * std::min(1.0f, 1.0f + side)));
    // Mix_PlayChannel returns the channel it used, or -1. Clearing the id stops channelOf from
    // matching a sound that never started.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) {
        log("Audio: cannot play sound %s (%s)", filePath, Mix_GetError());
        _channels[static_cast<size_t>(channel)].soundId = 0;
        return kInvalidSoundId;
    }
    // The recorded volume is the effective one, gain times the effects volume.
    record({PlaybackRecord::Kind::Effect, filePath, fullPath, loop, clampUnit(gain) * _effectsVolume, soundId});
    return soundId;
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    int channel = channelOf(soundId);
    if (channel >= 0) Mix_Pause(channel);
}

void SimpleAudioEngine::pauseAllEffects()
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (_deviceOpen) Mix_Pause(-1);
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    int channel = channelOf(soundId);
    if (channel >= 0) Mix_Resume(channel);
}

void SimpleAudioEngine::resumeAllEffects()
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (_deviceOpen) Mix_Resume(-1);
}

void SimpleAudioEngine::stopEffect(unsigned int soundId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    int channel = channelOf(soundId);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SimpleAudioEngine::stopAllEffects()
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (_deviceOpen) Mix_HaltChannel(-1);
}

void SimpleAudioEngine::preloadEffect(const char* filePath)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (!_deviceOpen) return;
    std::string fullPath = findSound(filePath);
    if (!fullPath.empty()) loadEffect(fullPath, filePath);
}

void SimpleAudioEngine::unloadEffect(const char* filePath)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (!_deviceOpen || !filePath) return;
    // Unlike the load path this skips findSound, so an unknown file returns quietly without a log
    // entry.
    std::string fullPath = cocos2d::FileUtils::getInstance()->fullPathForFilename(filePath);
    auto found = _effects.find(fullPath);
    if (found == _effects.end()) return;
    for (int channel = 0; channel < static_cast<int>(_channels.size()); ++channel) {
        // Channels still playing this chunk are halted before it is freed.
        if (Mix_GetChunk(channel) == found->second) Mix_HaltChannel(channel);
    }
    Mix_FreeChunk(found->second);
    _effects.erase(found);
}

bool SimpleAudioEngine::isEffectLoaded(const char* filePath)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (!filePath || !*filePath) return false;
    // The same full-path key loadEffect stores under.
    return _effects.count(cocos2d::FileUtils::getInstance()->fullPathForFilename(filePath)) != 0;
}

SimpleAudioEngine::EffectState SimpleAudioEngine::getEffectState(unsigned int soundId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    int channel = channelOf(soundId);
    if (channel < 0) return EffectState::Stopped;
    // An id whose channel has finished or been reused reads as Stopped through channelOf.
    return Mix_Paused(channel) ? EffectState::Paused : EffectState::Playing;
}

// ---- observation ----

std::vector<PlaybackRecord> SimpleAudioEngine::getPlaybackLog()
{
    std::lock_guard<std::mutex> lock(playbackLogMutex());
    // Returns a copy, oldest first, so callers read it without holding the lock.
    return std::vector<PlaybackRecord>(playbackLog().begin(), playbackLog().end());
}

void SimpleAudioEngine::clearPlaybackLog()
{
    std::lock_guard<std::mutex> lock(playbackLogMutex());
    playbackLog().clear();
}

}  // namespace CocosDenshion
