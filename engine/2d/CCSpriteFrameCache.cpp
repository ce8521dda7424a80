/*
 * Keeps named sprite frames in one shared cache, mostly filled from sprite-sheet property lists.
 * readSheet checks that a sheet has a frames map and a known format, its texture is loaded through
 * the texture cache, and addSpriteFramesWithDictionary turns each frame entry into a retained
 * SpriteFrame, converting pixel geometry to points. Four maps share the state: frames by name,
 * aliases to frame names, the names each sheet added, and the sheets counted as loaded. The add
 * calls check the loaded set first, so a sheet is read once until a removal clears or trims that
 * set.
 */
#include "2d/CCSpriteFrameCache.h"

#include <cstdlib>
#include <vector>

#include "2d/CCSpriteFrame.h"
#include "2d/SpriteSheetStrings.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"
#include "renderer/ContentScale.h"

NS_CC_BEGIN

namespace {

// Created by the first getInstance. destroyInstance releases it and resets it to null, so a later
// getInstance builds a fresh cache.
SpriteFrameCache* s_sharedCache = nullptr;

// A missing key yields Value::Null, so callers can chain asFloat or asString without a separate
// existence check.
const Value& lookup(const ValueMap& map, const char* key)
{
    auto found = map.find(key);
    return found == map.end() ? Value::Null : found->second;
}

// Only an extension in the last path component is replaced. "ui/atlas.plist" gives "ui/atlas.png",
// while "dir.v2/atlas" has its dot before the last slash and gives "dir.v2/atlas.png".
std::string replaceExtensionWithPNG(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

// The trailing slash is kept so a file name can be appended directly. "ui/atlas.plist" gives
// "ui/", and a bare "atlas.plist" gives an empty string.
std::string directoryOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Frame geometry as a sheet stores it, in pixels.
struct FrameGeometry {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

// Format 0 reads separate numeric keys, and formats 1 and 2 read brace strings. Format 3 takes the
// origin from textureRect but the size from spriteSize. An unknown format returns the
// default-constructed geometry.
FrameGeometry readGeometry(const ValueMap& frame, int format, const std::string& name)
{
    FrameGeometry g;
    switch (format) {
    case 0: {
        g.rect = Rect(lookup(frame, "x").asFloat(), lookup(frame, "y").asFloat(), lookup(frame, "width").asFloat(),
                      lookup(frame, "height").asFloat());
        g.offset = Vec2(lookup(frame, "offsetX").asFloat(), lookup(frame, "offsetY").asFloat());
        // Negative original sizes are taken as their absolute value, so originalWidth -64 becomes
        // 64. A zero is only logged and is kept.
        const int width = std::abs(lookup(frame, "originalWidth").asInt());
        const int height = std::abs(lookup(frame, "originalHeight").asInt());
        if (width == 0 || height == 0) log("SpriteFrameCache: frame %s has no original size", name.c_str());
        g.originalSize = Size(static_cast<float>(width), static_cast<float>(height));
        break;
    }
    case 1:
    case 2:
        g.rect = RectFromString(lookup(frame, "frame").asString());
        // A "rotated" key in a format 1 sheet is ignored.
        g.rotated = format == 2 && lookup(frame, "rotated").asBool();
        g.offset = PointFromString(lookup(frame, "offset").asString());
        g.originalSize = SizeFromString(lookup(frame, "sourceSize").asString());
        break;
    case 3: {
        const Rect textureRect = RectFromString(lookup(frame, "textureRect").asString());
        const Size spriteSize = SizeFromString(lookup(frame, "spriteSize").asString());
        g.rect = Rect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height);
        g.rotated = lookup(frame, "textureRotated").asBool();
        g.offset = PointFromString(lookup(frame, "spriteOffset").asString());
        g.originalSize = SizeFromString(lookup(frame, "spriteSourceSize").asString());
        break;
    }
    default: break;
    }
    return g;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    if (!s_sharedCache) s_sharedCache = new SpriteFrameCache();
    return s_sharedCache;
}

void SpriteFrameCache::destroyInstance() { CC_SAFE_RELEASE_NULL(s_sharedCache); }

SpriteFrameCache::SpriteFrameCache() = default;

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

// Any failure returns an empty map, and the callers treat emptiness as the failure signal. The
// format is set to 0 first and changes only if a metadata map is present.
ValueMap SpriteFrameCache::readSheet(const std::string& plist, int* format) const
{
    auto* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plist);
    if (fullPath.empty()) {
        log("SpriteFrameCache: sprite sheet not found: %s", plist.c_str());
        return ValueMap();
    }
    ValueMap dictionary = files->getValueMapFromFile(fullPath);
    if (lookup(dictionary, "frames").getType() != Value::Type::MAP) {
        log("SpriteFrameCache: %s is not a sprite sheet (no frames dictionary)", plist.c_str());
        return ValueMap();
    }
    *format = 0;
    const Value& metadata = lookup(dictionary, "metadata");
    if (metadata.getType() == Value::Type::MAP) *format = lookup(metadata.asValueMap(), "format").asInt();
    // Formats outside 0 to 3 are refused here, before any frame is built.
    if (*format < 0 || *format > 3) {
        log("SpriteFrameCache: %s has unsupported format %d", plist.c_str(), *format);
        return ValueMap();
    }
    return dictionary;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    // The loaded check comes before any file access, so repeating the call costs one set lookup.
    if (isSpriteFramesWithFileLoaded(plist)) return;
    int format = 0;
    ValueMap dictionary = readSheet(plist, &format);
    if (dictionary.empty()) return;

    std::string texturePath;
    const Value& metadata = lookup(dictionary, "metadata");
    if (metadata.getType() == Value::Type::MAP) {
        const std::string textureFileName = lookup(metadata.asValueMap(), "textureFileName").asString();
        // textureFileName is taken relative to the plist's directory. For example,
        // "ui/atlas.plist" naming "atlas.png" gives "ui/atlas.png".
        if (!textureFileName.empty()) texturePath = directoryOf(plist) + textureFileName;
    }
    if (texturePath.empty()) texturePath = replaceExtensionWithPNG(plist);

    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(texturePath);
    if (!texture) {
        log("SpriteFrameCache: texture %s of %s cannot be loaded", texturePath.c_str(), plist.c_str());
        return;
    }
    addSpriteFramesWithDictionary(dictionary, texture, plist);
}

// The texture is loaded before the sheet is read. It therefore enters the texture cache even when
// the plist later turns out to be missing or broken.
void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName)
{
    if (isSpriteFramesWithFileLoaded(plist)) return;
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(textureFileName);
    if (!texture) {
        log("SpriteFrameCache: texture %s of %s cannot be loaded", textureFileName.c_str(), plist.c_str());
        return;
    }
    addSpriteFramesWithFile(plist, texture);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture)
{
    if (!texture || isSpriteFramesWithFileLoaded(plist)) return;
    int format = 0;
    ValueMap dictionary = readSheet(plist, &format);
    if (dictionary.empty()) return;
    addSpriteFramesWithDictionary(dictionary, texture, plist);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const
{
    return _loadedFileNames.count(plist) != 0;
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture,
                                                     const std::string& plist)
{
    // The format is read again from the same metadata key that readSheet checked, so both see the
    // same value.
    int format = 0;
    const Value& metadata = lookup(dictionary, "metadata");
    if (metadata.getType() == Value::Type::MAP) format = lookup(metadata.asValueMap(), "format").asInt();

    // operator[] creates this sheet's name set even if no frame ends up added, so
    // removeSpriteFramesFromFile still finds the sheet.
    auto& namesOfFile = _framesOfFile[plist];
    for (const auto& entry : lookup(dictionary, "frames").asValueMap()) {
        const std::string& name = entry.first;
        // A name already held from another sheet or from addSpriteFrame is skipped and not
        // recorded for this sheet. Removing this sheet therefore leaves the earlier frame in
        // place.
        if (_spriteFrames.count(name) != 0) continue;  // the first definition wins
        if (entry.second.getType() != Value::Type::MAP) {
            log("SpriteFrameCache: frame %s of %s is not a dictionary, skipped", name.c_str(), plist.c_str());
            continue;
        }
        const ValueMap& frameDict = entry.second.asValueMap();
        SpriteFrame* frame = frameFromDictionary(frameDict, format, texture, name, plist);
        // This is the cache's own reference, balanced by the release in each removal path and in
        // removeSpriteFrames.
        frame->retain();
        _spriteFrames[name] = frame;
        namesOfFile.insert(name);
        // Aliases are registered only for format 3 and only for frames that were actually added.
        if (format == 3) addAliases(frameDict, name);
    }
    // The sheet is marked loaded even when every frame was skipped, so the add calls will not read
    // it again.
    _loadedFileNames.insert(plist);
}

SpriteFrame* SpriteFrameCache::frameFromDictionary(const ValueMap& frameDict, int format, Texture2D* texture,
                                                   const std::string& name, const std::string& /*plist*/)
{
    const FrameGeometry g = readGeometry(frameDict, format, name);
    // Sheets store pixels while createWithTexture takes points and multiplies them back. Dividing
    // here leaves the frame's pixel values equal to the sheet's: at scale 2, a 64-pixel width
    // becomes 32 points and is stored as 64 again.
    const float toPoints = 1.0f / contentScaleFactor();
    SpriteFrame* frame = SpriteFrame::createWithTexture(
        texture,
        Rect(g.rect.origin.x * toPoints, g.rect.origin.y * toPoints, g.rect.size.width * toPoints,
             g.rect.size.height * toPoints),
        g.rotated, g.offset * toPoints, Size(g.originalSize.width * toPoints, g.originalSize.height * toPoints));
    if (format == 3) {
        const Value& anchor = lookup(frameDict, "anchor");
        // The anchor is set only when the key exists; otherwise the frame's hasAnchorPoint stays
        // false.
        if (!anchor.isNull()) frame->setAnchorPoint(PointFromString(anchor.asString()));
    }
    return frame;
}

void SpriteFrameCache::addAliases(const ValueMap& frameDict, const std::string& frameName)
{
    const Value& aliases = lookup(frameDict, "aliases");
    if (aliases.getType() != Value::Type::VECTOR) return;  // a sheet without the key simply has none
    for (const auto& alias : aliases.asValueVector()) {
        const std::string aliasName = alias.asString();
        // A reused alias is logged and then repointed, so the later frame wins here, unlike frame
        // names where the first one wins.
        if (_aliases.count(aliasName) != 0) {
            log("SpriteFrameCache: alias %s already used, now pointing at %s", aliasName.c_str(), frameName.c_str());
        }
        _aliases[aliasName] = frameName;
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& frameName)
{
    // Unlike sheet loading, a direct add replaces an existing frame of the same name. The retain
    // comes before the old release, so re-adding the frame already stored under that name does not
    // drop its count to zero.
    if (!frame) return;
    frame->retain();
    auto found = _spriteFrames.find(frameName);
    if (found != _spriteFrames.end()) {
        found->second->release();
        found->second = frame;
    } else {
        _spriteFrames[frameName] = frame;
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name)
{
    auto found = _spriteFrames.find(name);
    if (found == _spriteFrames.end()) {
        auto alias = _aliases.find(name);
        // Frame names are checked before aliases, so an alias equal to an existing frame name
        // never takes effect in lookups.
        if (alias != _aliases.end()) found = _spriteFrames.find(alias->second);
    }
    if (found == _spriteFrames.end()) {
        log("SpriteFrameCache: frame '%s' not found", name.c_str());
        return nullptr;
    }
    return found->second;
}

void SpriteFrameCache::removeSpriteFrames()
{
    // The frames are released, not deleted, so frames still retained elsewhere stay alive.
    for (auto& entry : _spriteFrames) entry.second->release();
    _spriteFrames.clear();
    _aliases.clear();
    _framesOfFile.clear();
    _loadedFileNames.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    bool removed = false;
    for (auto it = _spriteFrames.begin(); it != _spriteFrames.end();) {
        // A reference count of 1 means only the cache's own retain remains.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _spriteFrames.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    // A sheet with frames gone must be read again by the next add.
    if (removed) _loadedFileNames.clear();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    // An alias is resolved to its frame and is itself removed. Other aliases that point at the
    // same frame stay in the alias map.
    std::string key = name;
    auto alias = _aliases.find(name);
    if (alias != _aliases.end()) {
        key = alias->second;
        _aliases.erase(alias);
    }
    auto found = _spriteFrames.find(key);
    if (found == _spriteFrames.end()) return;
    found->second->release();
    _spriteFrames.erase(found);
    // Every sheet is marked unloaded, not only the one this frame came from. Re-adding any sheet
    // then skips the names it still has under the first-definition rule.
    _loadedFileNames.clear();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    // Only names this sheet recorded are released. Names it skipped as duplicates belong to
    // whatever added them first.
    auto names = _framesOfFile.find(plist);
    if (names == _framesOfFile.end()) return;
    for (const auto& name : names->second) {
        auto found = _spriteFrames.find(name);
        // A name may already be gone through another removal, so missing entries are skipped.
        if (found == _spriteFrames.end()) continue;
        found->second->release();
        _spriteFrames.erase(found);
    }
    _framesOfFile.erase(names);
    _loadedFileNames.erase(plist);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture)
{
    for (auto it = _spriteFrames.begin(); it != _spriteFrames.end();) {
        // getTexture can load a texture by file name at this point for a frame that has none yet.
        if (it->second->getTexture() == texture) {
            it->second->release();
            it = _spriteFrames.erase(it);
        } else {
            ++it;
        }
    }
    _loadedFileNames.clear();
}

NS_CC_END
