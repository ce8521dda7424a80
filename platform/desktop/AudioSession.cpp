#include "platform/desktop/AudioSession.h"

namespace {
int sessionMode = 0;
}

void configureCDAudioManager(int mode)
{
    sessionMode = mode;
}

int getAudioSessionMode()
{
    return sessionMode;
}

bool activateAudioSession()
{
    return true;
}
