#pragma once
// The desktop's counterpart of the mobile audio session. The SDL mixer plays as a media player
// from the start, so configuring only records the mode and activating always succeeds.

// Mode 3 is media playback, the only mode the game uses.
void configureCDAudioManager(int mode);
int getAudioSessionMode();
bool activateAudioSession();
