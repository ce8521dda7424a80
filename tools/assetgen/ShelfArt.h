#pragma once
// The app shelf's art: the page's images and fonts in the bundle ("shelf/..."), the badge's
// sound, and a demo shelf service scenario (icons, banners, badge and its list, drawn from
// OpenMoji) in <build>/shelf-demo for the local shelf server.
#include <string>

#include "PictureJob.h"

namespace assetgen {

std::string shelfArtJobKey(const JobContext& context);
bool buildShelfArt(const JobContext& context, std::string& error);

}  // namespace assetgen
