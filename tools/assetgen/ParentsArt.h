#pragma once
// The grown-up area's resources: its icons, menu button and video preview (SVG files listed in
// resources/parents-page/images.txt), the Inter fonts of its texts, and the list of voice-over
// languages the game ships voices for.
#include <string>

#include "PictureJob.h"

namespace assetgen {

std::string parentsJobKey(const JobContext& context);
bool buildParentsArt(const JobContext& context, std::string& error);

// The area's images from a built bundle, side by side `gap` pixels apart, for the contact
// sheet; empty when the bundle has none.
Image parentsContactRow(const std::string& bundleDir, int gap);

// The fonts are taken from the system's Inter package.
constexpr const char* kInterFontDir = "/usr/share/fonts/opentype/inter/";

}  // namespace assetgen
