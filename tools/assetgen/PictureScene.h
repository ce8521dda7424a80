#pragma once
// The scene file of one picture: its node graph, written with the engine's
// scene-file writer. Layers are sprites showing a transparent frame of the
// board's size, so positions inside them are percentages of the board and
// follow the content scale on every screen.
#include <cstdint>
#include <string>
#include <vector>

#include "PackList.h"
#include "PictureArt.h"
#include "cocosbuilder/CCBDocument.h"

namespace assetgen {

// Board pixel (y down) to percent of the board (y up), as the file stores it.
PointD boardPercent(const PointD& boardPixel);

// The bytes of a scene file; empty with `error` set when the writer refuses the document.
std::vector<uint8_t> writeSceneDocument(const cocosbuilder::CCBDocument& document, std::string& error);

// The bytes of "pack%ilevel%i.ccbi"; empty with `error` set when the writer fails.
std::vector<uint8_t> writePictureScene(const PictureEntry& entry, const PackEntry& pack, const PictureArt& art,
                                       std::string& error);

}  // namespace assetgen
