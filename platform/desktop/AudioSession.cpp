#include "platform/desktop/AudioSession.h"

#include "SimpleAudioEngine.h"
#include "common/PlatformServices.h"

namespace {
int sessionMode = 0;
}

void configureCDAudioManager(int mode) { sessionMode = mode; }

int getAudioSessionMode() { return sessionMode; }

bool activateAudioSession()
{
    // The mixer opens its device when the audio engine starts; the session is active exactly
    // when that worked.
    return CocosDenshion::SimpleAudioEngine::getInstance()->hasAudioDevice();
}
