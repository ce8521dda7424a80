#pragma once
// The desktop's counterpart of the mobile audio session. The SDL mixer plays as a media player
// from the start, so configuring only records the mode, and activating succeeds when the audio
// engine has a sound device open.
//
// configureCDAudioManager, which the game calls, is declared in common/PlatformServices.h.

// The mode last configured.
int getAudioSessionMode();
bool activateAudioSession();
