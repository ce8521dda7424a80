#pragma once
// Writes into the bundle folder: single files, images in both resolution
// sets, and sprite sheets in both sets.
#include <string>
#include <vector>

#include "Image.h"
#include "SheetPacker.h"

namespace assetgen {

class BundleOutput {
public:
    explicit BundleOutput(std::string root) : root_(std::move(root)) {}

    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    bool writeBytes(const std::string& relative, const std::string& bytes, std::string& error) const;
    bool writeImage(const std::string& relative, const Image& image, std::string& error) const;
    // hd/<relative> as given, sd/<relative> at half size.
    bool writeImageSets(const std::string& relative, const Image& hd, std::string& error) const;
    // hd/<base>.png + .plist and the sd pair, frames given at hd size.
    bool writeSheetSets(const std::string& base, const std::vector<SheetFrame>& hdFrames, std::string& error) const;

private:
    std::string root_;
};

std::string fileNameOf(const std::string& path);

}  // namespace assetgen
