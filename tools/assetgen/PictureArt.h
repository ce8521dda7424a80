#pragma once
// Everything drawn for one picture, in hd pixels on the picture board
// (origin top-left, y down), plus the geometry the scene file needs.
#include <string>
#include <vector>

#include "Image.h"
#include "JigsawCutter.h"
#include "OutlineTracer.h"
#include "PackList.h"

namespace assetgen {

struct DashMark {
    PointD position;       // on the outline
    PixelRect segmentBox;  // even-aligned box of the dashed stretch that follows the mark
    Image segment;         // box-sized
};

struct PictureArt {
    Image full;     // the coloured picture, board-sized
    Image lineArt;  // the black drawing, board-sized
    Image white;    // the white cover: the picture's shape in white with its lines
    Image shadow;   // the jigsaw's soft drop shadow, at the strength it is seen with
    std::vector<JigsawPiece> pieces;
    std::vector<DashMark> dashes;
    std::vector<PointD> checkpoints;    // on opaque pixels, board pixels
    std::vector<PointD> restingPlaces;  // board units, centre origin, y up
};

// Renders and cuts one picture from its artwork files.
bool buildPictureArt(const PictureEntry& entry, const PackEntry& pack, const std::string& colorSvgPath,
                     const std::string& blackSvgPath, PictureArt& art, std::string& error);

// Parts of the above, exposed for tests.
Image dropShadow(const Image& shape);
std::vector<PointD> findCheckpoints(const Image& picture, int spacing);
std::vector<PointD> restingPlacesFor(const std::vector<JigsawPiece>& pieces);
int dashMarkCount(double outlineLength);
uint32_t seedFor(const std::string& text);

}  // namespace assetgen
