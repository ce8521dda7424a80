#pragma once
// Every sound of the game goes through these. Effects and music are named without extension
// (".wav" is added for effects, ".mp3" for music). The one music track, its volume and the
// mute switch are remembered so the track can be started again after the audio was reset.

#include <cstdint>
#include <string>

void playClickSound();
int64_t playSoundEffect(const std::string& name, bool loop = false, float volume = 1.0f);
void preloadSoundEffect(const std::string& name);
void stopAllSoundEffects();

void playBackgroundMusic(const std::string& name, bool loop, float volume);
void restartBackgroundMusic();
void stopBackgroundMusic();
void pauseBackgroundMusic();
void resumeBackgroundMusic();

void setMusicVolume(float volume);
void muteBackgroundMusic();
void unmuteBackgroundMusic();
bool isBackgroundMusicMuted();

// The audio manager's media-playback mode, the only one the game uses.
const int kMediaPlaybackAudioMode = 3;

void resetAudioEngine();
void configureAudioSession(int mode);

std::string soundFilePath(const std::string& name, bool isEffect);

// The remembered track and volume (empty name when none is playing).
std::string getCurrentBackgroundMusic();
float getRememberedMusicVolume();
