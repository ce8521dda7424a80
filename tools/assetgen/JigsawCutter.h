#pragma once
// Cuts a picture into jigsaw pieces with classic knob-and-socket edges.
//
// The cut covers the picture's opaque bounds. Rows split the ink (opaque
// pixels) evenly, and each row's columns split that row's ink evenly, so no
// piece comes out empty; rows may hold different numbers of pieces, which
// lets any count from 4 up be cut without thin strips. Every interior edge
// gets one knob whose side is drawn from a seed, so a picture always cuts the
// same way. Coverage along each cut is shared out so that the pieces add up
// to the picture exactly (up to rounding).
#include <cstdint>
#include <vector>

#include "Image.h"

namespace assetgen {

struct PointD {
    double x = 0, y = 0;
};

struct JigsawPiece {
    std::vector<PointD> outline;  // closed polygon in picture pixels (y down)
    PixelRect box;                // even-aligned bounds of the piece, knobs included
    Image image;                  // the picture's pixels inside the piece, box-sized
};

// `count` pieces of `picture`; `seed` picks knob sides and small jitters.
std::vector<JigsawPiece> cutJigsaw(const Image& picture, int count, uint32_t seed);

}  // namespace assetgen
