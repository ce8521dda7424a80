#include "ContactSheet.h"

#include "BundleOutput.h"
#include "PictureJob.h"
#include "PngFile.h"

namespace assetgen {

bool makeContactSheet(const std::string& bundleDir, const std::string& outputPng, std::string& error) {
    const int gap = 8;
    BundleOutput bundle(bundleDir);
    Image sheet(kPicturesPerPack * (kContactTileWidth + gap) + gap, kPackCount * (kContactTileHeight + gap) + gap);
    sheet.fill(60, 60, 70, 255);
    for (int p = 0; p < kPackCount; ++p) {
        for (int l = 0; l < kPicturesPerPack; ++l) {
            Image tile = readPng(bundle.path(contactTileFile(p, l)));
            if (tile.empty()) {
                error = "no tile for pack " + std::to_string(p + 1) + " picture " + std::to_string(l + 1) +
                        " in " + bundleDir + " (build the bundle first)";
                return false;
            }
            sheet.drawOver(tile, gap + l * (kContactTileWidth + gap), gap + p * (kContactTileHeight + gap));
        }
    }
    if (!writePng(outputPng, sheet)) {
        error = "cannot write " + outputPng;
        return false;
    }
    return true;
}

}  // namespace assetgen
