#pragma once
// Reads what the resource tool wrote: scene files as documents, sprite sheets
// as frames that can be drawn back to their untrimmed images.
#include <map>
#include <optional>
#include <string>

#include "Image.h"
#include "cocosbuilder/CCBDocument.h"

namespace bundletest {

std::string bundlePath(const std::string& relative);
bool bundleHas(const std::string& relative);

std::optional<cocosbuilder::CCBDocument> loadScene(const std::string& name, std::string& error);

struct SheetFrameInfo {
    assetgen::PixelRect frame;  // in the sheet
    double offsetX = 0, offsetY = 0;
    int sourceWidth = 0, sourceHeight = 0;
};

class Sheet {
public:
    // `plist` relative to the bundle, e.g. "hd/pictures/g1-l1.plist".
    bool load(const std::string& plist, std::string& error);
    bool has(const std::string& name) const { return frames_.count(name) != 0; }
    const std::map<std::string, SheetFrameInfo>& frames() const { return frames_; }
    // The frame as the sprite shows it: untrimmed, trimmed pixels put back in place.
    assetgen::Image image(const std::string& name) const;

private:
    std::map<std::string, SheetFrameInfo> frames_;
    std::string texturePath_;
    mutable assetgen::Image texture_;  // read on first use
};

// Finds the node assigned to the document root under `member`; null if none.
const cocosbuilder::CCBNodeDesc* findMember(const cocosbuilder::CCBNodeDesc& root, const std::string& member);
const cocosbuilder::CCBPropertyDesc* findProperty(const cocosbuilder::CCBNodeDesc& node, const std::string& name);
// Tag of a node, or -1 when it has none.
int tagOf(const cocosbuilder::CCBNodeDesc& node);
const cocosbuilder::CCBNodeDesc* childWithTag(const cocosbuilder::CCBNodeDesc& node, int tag);

}  // namespace bundletest
