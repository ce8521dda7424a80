#pragma once
// The jobs that turn one picture entry into its sprite sheets, scene file,
// gallery previews and contact-sheet tile.
#include <string>
#include <vector>

#include "BundleOutput.h"
#include "OpenMojiPackage.h"
#include "PackList.h"

namespace assetgen {

struct JobContext {
    std::string resourcesDir;
    const BundleOutput& out;
    const OpenMojiPackage& openmoji;
    const std::vector<PackEntry>& packs;
    std::string toolHash;
};

std::string pictureJobKey(const JobContext& context, const PictureEntry& picture);
bool runPictureJob(const JobContext& context, const PictureEntry& picture, std::string& error);

std::string previewJobKey(const JobContext& context, const PackEntry& pack);
bool buildPreviewSheet(const JobContext& context, const PackEntry& pack, std::string& error);

// Work files the picture job leaves for later steps (not part of the bundle).
std::string previewWorkFile(int pack, int picture, bool white);
std::string contactTileFile(int pack, int picture);
constexpr int kContactTileWidth = 288, kContactTileHeight = 276;

}  // namespace assetgen
