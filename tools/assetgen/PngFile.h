#pragma once
// PNG files: written with straight alpha (what image loaders expect) and no
// time stamp, so equal images give equal bytes.
#include <string>

#include "Image.h"

namespace assetgen {

bool writePng(const std::string& path, const Image& image);
// Reads any 8-bit PNG into premultiplied RGBA; an empty image on failure.
Image readPng(const std::string& path);

}  // namespace assetgen
