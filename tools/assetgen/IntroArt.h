#pragma once
// The maker's logo animation played by the intro: a Spine 3.8 skeleton ("intro/intro.json"), its
// atlas ("intro/intro.atlas") and page ("intro/intro.png"), drawn from OpenMoji artwork and the
// wordmark set in Comfortaa. 1076 skeleton units span the screen's shorter side.
#include <string>

#include "PictureJob.h"

namespace assetgen {

std::string introArtJobKey(const JobContext& context);
bool buildIntroArt(const JobContext& context, std::string& error);

}  // namespace assetgen
