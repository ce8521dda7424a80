/*
 * Reads the generated bundle for the asset tests, with every path resolved under KZ_BUNDLE_DIR.
 * loadScene reads a scene file's bytes and hands them to the CCB parser. Sheet::load parses a
 * sprite sheet plist with tinyxml2, finds its texture next to the plist and records each frame's
 * geometry. Sheet::image then reads the texture on first use and rebuilds a frame at its untrimmed
 * size. The remaining functions search the parsed scene node trees.
 */
#include "BundleReader.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "Hashing.h"
#include "PngFile.h"
#include "cocosbuilder/CCBFileParser.h"

using namespace cocosbuilder;

namespace bundletest {
namespace {

// Scans for the start of each number (minus, digit or dot), parses it with strtod and moves past
// it, stopping after `count`. It succeeds only when exactly `count` were found, e.g.
// "{{2,4},{10,12}}" with count 4 gives 2, 4, 10, 12.
bool parseNumbers(const char* text, double* out, int count)
{
    if (!text) return false;
    int found = 0;
    for (const char* p = text; *p && found < count; ++p) {
        if (*p == '-' || (*p >= '0' && *p <= '9') || *p == '.') {
            char* end = nullptr;
            out[found++] = std::strtod(p, &end);
            // Set to the character before the number's end, so the loop's ++p lands just after the
            // number.
            p = end - 1;
        }
    }
    return found == count;
}

// A plist dict alternates key and value elements, so the value is the element right after the
// matching key. A null dict or an unknown key gives null.
const tinyxml2::XMLElement* valueFor(const tinyxml2::XMLElement* dict, const std::string& key)
{
    for (auto* k = dict ? dict->FirstChildElement("key") : nullptr; k; k = k->NextSiblingElement("key"))
        if (k->GetText() && key == k->GetText()) return k->NextSiblingElement();
    return nullptr;
}

}  // namespace

std::string bundlePath(const std::string& relative) { return std::string(KZ_BUNDLE_DIR) + "/" + relative; }

bool bundleHas(const std::string& relative) { return std::filesystem::is_regular_file(bundlePath(relative)); }

// A missing file sets the error here; a parse failure keeps whatever error the parser wrote.
std::optional<CCBDocument> loadScene(const std::string& name, std::string& error)
{
    bool ok = false;
    std::string bytes = assetgen::readFile(bundlePath(name), &ok);
    if (!ok) {
        error = "missing " + name;
        return std::nullopt;
    }
    CCBDocument document;
    if (!CCBFileParser::parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), document, error))
        return std::nullopt;
    return document;
}

bool Sheet::load(const std::string& plist, std::string& error)
{
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(bundlePath(plist).c_str()) != tinyxml2::XML_SUCCESS) {
        error = "cannot read " + plist;
        return false;
    }
    // Without plist>dict, root is null, each valueFor below gives null, and texturePath_ stays
    // empty, so the load fails as "no texture".
    auto* root = doc.FirstChildElement("plist") ? doc.FirstChildElement("plist")->FirstChildElement("dict") : nullptr;
    auto* metadata = valueFor(root, "metadata");
    auto* textureName = valueFor(metadata, "textureFileName");
    // Keeps the trailing slash: "hd/pictures/g1-l1.plist" gives "hd/pictures/". With no slash,
    // npos + 1 wraps to 0 and dir is empty.
    std::string dir = plist.substr(0, plist.find_last_of('/') + 1);
    texturePath_ = textureName && textureName->GetText() ? bundlePath(dir + textureName->GetText()) : "";
    if (!std::filesystem::is_regular_file(texturePath_)) {
        error = "no texture for " + plist;
        return false;
    }
    auto* frames = valueFor(root, "frames");
    for (auto* k = frames ? frames->FirstChildElement("key") : nullptr; k; k = k->NextSiblingElement("key")) {
        auto* dict = k->NextSiblingElement("dict");
        double rect[4], offset[2], source[2];
        // Each frame needs four numbers in frame and two each in offset and sourceSize. Any short
        // one fails the whole load.
        if (!parseNumbers(valueFor(dict, "frame")->GetText(), rect, 4) ||
            !parseNumbers(valueFor(dict, "offset")->GetText(), offset, 2) ||
            !parseNumbers(valueFor(dict, "sourceSize")->GetText(), source, 2)) {
            error = "bad frame in " + plist;
            return false;
        }
        SheetFrameInfo info;
        // Doubles are truncated to ints.
        info.frame = {int(rect[0]), int(rect[1]), int(rect[2]), int(rect[3])};
        info.offsetX = offset[0];
        info.offsetY = offset[1];
        info.sourceWidth = int(source[0]);
        info.sourceHeight = int(source[1]);
        // A repeated frame name overwrites the earlier entry.
        frames_[k->GetText()] = info;
    }
    return true;
}

assetgen::Image Sheet::image(const std::string& name) const
{
    // at() throws std::out_of_range for a name the sheet lacks.
    const SheetFrameInfo& f = frames_.at(name);
    // The texture is cached in a mutable member, so a const method can fill it on first use.
    if (texture_.empty()) texture_ = assetgen::readPng(texturePath_);
    assetgen::Image out(f.sourceWidth, f.sourceHeight);
    // offset = trimmed centre - source centre, y up (see the sheet format).
    int left = int(std::lround(f.offsetX + f.sourceWidth / 2.0 - f.frame.w / 2.0));
    // The offset's y points up while image rows go down, hence the minus. Example: sourceHeight
    // 80, offsetY 4, frame.h 40 gives top = round(40 - 4 - 20) = 16.
    int top = int(std::lround(f.sourceHeight / 2.0 - f.offsetY - f.frame.h / 2.0));
    // The cropped frame is drawn onto a blank image of source size, so the trimmed margins stay
    // empty.
    out.drawOver(texture_.crop(f.frame), left, top);
    return out;
}

// Depth-first and pre-order: each child is tested before its subtree, and the root itself is never
// tested. The first match wins.
const CCBNodeDesc* findMember(const CCBNodeDesc& root, const std::string& member)
{
    for (const auto& child : root.children) {
        if (child.memberAssignType == 1 && child.memberAssignName == member) return &child;
        if (const CCBNodeDesc* inner = findMember(child, member)) return inner;
    }
    return nullptr;
}

const CCBPropertyDesc* findProperty(const CCBNodeDesc& node, const std::string& name)
{
    // Returns the first property with that name.
    for (const auto& p : node.properties)
        if (p.name == name) return &p;
    return nullptr;
}

int tagOf(const CCBNodeDesc& node)
{
    const CCBPropertyDesc* tag = findProperty(node, "tag");
    // Also -1 when the tag property holds no ints.
    return tag && !tag->value.ints.empty() ? static_cast<int>(tag->value.ints[0]) : -1;
}

// Searches direct children only and returns the first match; asking for -1 matches the first
// untagged child.
const CCBNodeDesc* childWithTag(const CCBNodeDesc& node, int tag)
{
    for (const auto& child : node.children)
        if (tagOf(child) == tag) return &child;
    return nullptr;
}

}  // namespace bundletest
