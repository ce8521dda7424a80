#pragma once
// One image of the bundle for people to look over: per picture its full
// colours, white cover, line art and the jigsaw lying scattered; then the
// menu's pack pages, decorations, titles in every language and gate images.
#include <string>
#include <vector>

#include "PackList.h"

namespace assetgen {

// Composes the tiles the last build left in the bundle's work folder.
bool makeContactSheet(const std::string& bundleDir, const std::string& outputPng, std::string& error);

}  // namespace assetgen
