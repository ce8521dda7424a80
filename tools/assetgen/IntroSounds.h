#pragma once
// The intro's sounds: the effects its animation names (MP3 and WAV, in "intro/") and its music
// "intro/bg.mp3" (from resources/music/intro-bg.txt). They ship loose in the bundle: the intro
// plays them while the resource archive is still being unpacked.
#include <string>

#include "PictureJob.h"

namespace assetgen {

std::string introSoundsJobKey(const JobContext& context);
bool buildIntroSounds(const JobContext& context, std::string& error);

}  // namespace assetgen
