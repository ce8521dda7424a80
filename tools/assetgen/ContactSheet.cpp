#include "ContactSheet.h"

#include "BundleOutput.h"
#include "ParentsArt.h"
#include "PictureJob.h"
#include "PngFile.h"

namespace assetgen {

bool makeContactSheet(const std::string& bundleDir, const std::string& outputPng, std::string& error) {
    const int gap = 8;
    BundleOutput bundle(bundleDir);
    const int picturesHeight = kPackCount * (kContactTileHeight + gap) + gap;
    const Image parentsRow = parentsContactRow(bundleDir, gap);
    const int extraHeight = parentsRow.empty() ? 0 : parentsRow.height() + gap;
    Image sheet(kPicturesPerPack * (kContactTileWidth + gap) + gap, picturesHeight + extraHeight);
    sheet.fill(60, 60, 70, 255);
    if (!parentsRow.empty()) sheet.drawOver(parentsRow, gap, picturesHeight);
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
