#pragma once
// The play scene's shared images: buttons, brush, dots, backgrounds, the
// particle burst, and the "play" sheet (the board-sized transparent frame
// layers carry, the dash mark, the floating decorations).
#include <string>

#include "PictureJob.h"

namespace assetgen {

std::string uiJobKey(const JobContext& context);
bool buildUiArt(const JobContext& context, std::string& error);

// Draws the images listed in resources/<folder>/images.txt ("<output> <svg> <hd width> <hd
// height>" a line, '#' starts a comment) from the SVG files beside it, in both sets.
bool renderListedImages(const JobContext& context, const std::string& folder, std::string& error);

// Replaces every whole-word occurrence of `name` in an SVG template.
std::string fillTemplate(std::string text, const std::string& name, const std::string& value);
// Halves the lengths of an hd particle file for the sd set.
std::string scaleParticleFile(const std::string& plist, double factor, std::string& error);

}  // namespace assetgen
