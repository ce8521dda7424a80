#pragma once
// The desktop's counterpart of the mobile audio session. The SDL mixer plays as a media player
// from the start, so configuring only records the mode, and activating succeeds when the audio
// engine has a sound device open.

// Media playback, the only mode the game uses.
const int kMediaPlaybackAudioMode = 3;

void configureCDAudioManager(int mode);
int getAudioSessionMode();
bool activateAudioSession();
