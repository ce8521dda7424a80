#pragma once
// Sprite sheets: frames are trimmed to their visible pixels, packed into one
// texture and listed in a plist (format 2) that the engine's frame cache reads.
#include <string>
#include <vector>

#include "Image.h"

namespace assetgen {

struct SheetFrame {
    std::string name;
    Image image;  // untrimmed; its size is the sprite's size
};

struct PackedFrame {
    std::string name;
    PixelRect sheetRect;   // where the trimmed pixels sit in the sheet
    PixelRect sourceRect;  // the trimmed box inside the untrimmed image
    int sourceWidth = 0, sourceHeight = 0;
    double offsetX = 0, offsetY = 0;
};

struct PackedSheet {
    Image texture;
    std::vector<PackedFrame> frames;
    // The plist text; `textureFileName` is the sheet image's name next to it.
    std::string plist(const std::string& textureFileName) const;
};

// Packs the frames (order of `frames` does not matter for the result).
PackedSheet packSheet(const std::vector<SheetFrame>& frames);

}  // namespace assetgen
