#pragma once
// Sounds of the bundle: the effects (WAV), the music and fanfare (MP3, from
// resources/music), and one spoken line per picture (espeak-ng, then lame).
#include <string>

#include "PictureJob.h"

namespace assetgen {

std::string soundsJobKey(const JobContext& context);
bool buildSounds(const JobContext& context, std::string& error);

std::string voiceJobKey(const JobContext& context, const PictureEntry& picture);
bool buildVoice(const JobContext& context, const PictureEntry& picture, std::string& error);

// Encodes a WAV file to MP3 at the given bit rate ("96"), creating the folder it goes in.
bool encodeMp3(const std::string& wavPath, const std::string& mp3Path, const char* bitrate, std::string& error);

}  // namespace assetgen
