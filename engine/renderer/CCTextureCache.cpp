/*
 * Caches textures by key, normally the file's full path, so each file is decoded and uploaded
 * once. Each entry holds one reference to its texture; removal releases that reference. Textures
 * loaded from files are marked as their source file, so they can unload and reload. The cache also
 * owns the decode queue those reloads use and drains it one upload per frame. getCachedTextureInfo
 * reports the memory held, counting unloaded textures as zero.
 */
#include "renderer/CCTextureCache.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/CCConsole.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "renderer/CCTexture2D.h"

NS_CC_BEGIN

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() { removeAllTextures(); }

std::string TextureCache::keyFor(const std::string& path) const
{
    // An unresolvable name is used as the key unchanged.
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    return fullPath.empty() ? path : fullPath;
}

Texture2D* TextureCache::addImage(const std::string& filepath)
{
    if (filepath.empty()) return nullptr;
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filepath);
    if (fullPath.empty()) {
        log("TextureCache: image file not found: %s", filepath.c_str());
        return nullptr;
    }
    // Looked up by full path, so two relative names for the same file share one texture.
    auto found = _textures.find(fullPath);
    if (found != _textures.end()) return found->second;

    Image image;
    if (!image.initWithImageFile(fullPath)) {
        log("TextureCache: cannot load texture %s", filepath.c_str());
        return nullptr;
    }
    // The reference the texture starts with becomes the cache's own.
    auto* texture = new Texture2D();
    if (!texture->initWithImage(&image)) {
        log("TextureCache: cannot make a texture of %s", filepath.c_str());
        texture->release();
        return nullptr;
    }
    // Only file textures become reloadable; image textures below get just a path through setPath.
    texture->setSourceFile(fullPath);
    _textures[fullPath] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key)
{
    if (!image) return nullptr;
    auto found = _textures.find(key);
    if (found != _textures.end()) return found->second;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    texture->setPath(key);
    _textures[key] = texture;
    return texture;
}

bool TextureCache::uploadDecodedImages()
{
    // One upload a frame keeps the frame short; the rest wait for the next frames.
    return _decodeQueue.deliverFinished(1) > 0;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    auto found = _textures.find(key);
    // Tries the key as given, then its resolved full path.
    if (found == _textures.end()) found = _textures.find(keyFor(key));
    return found == _textures.end() ? nullptr : found->second;
}

std::string TextureCache::getTextureFilePath(Texture2D* texture) const
{
    // A linear scan; returns an empty string when the texture is not cached.
    for (const auto& entry : _textures) {
        if (entry.second == texture) return entry.first;
    }
    return "";
}

void TextureCache::removeTexture(Texture2D* texture)
{
    if (!texture) return;
    // Every entry that holds this texture is removed, and the cache's reference for each is
    // released.
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second == texture) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    auto found = _textures.find(key);
    if (found == _textures.end()) found = _textures.find(keyFor(key));
    if (found == _textures.end()) return;
    found->second->release();
    _textures.erase(found);
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 means only the cache still holds the texture.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures()
{
    // Releases every texture before the map is cleared.
    for (auto& entry : _textures) entry.second->release();
    _textures.clear();
}

std::string TextureCache::getCachedTextureInfo() const
{
    // One line per texture, largest first, then the total of the pixels held.
    std::vector<std::pair<size_t, std::string>> lines;
    size_t bytes = 0;
    for (const auto& entry : _textures) {
        const Texture2D* texture = entry.second;
        // An unloaded texture holds no pixels anywhere.
        const size_t size =
            texture->hasPixels() ? static_cast<size_t>(texture->getPixelsWide()) * texture->getPixelsHigh() * 4 : 0;
        // At 4 bytes a pixel, 512x256 gives 524288 bytes, which is 512 KB.
        bytes += size;
        char line[64];
        std::snprintf(line, sizeof(line), "\" rc=%u %d x %d => %zu KB%s\n", texture->getReferenceCount(),
                      texture->getPixelsWide(), texture->getPixelsHigh(), size / 1024,
                      texture->hasPixels() ? "" : " (unloaded)");
        // The path is joined outside the 64-byte buffer, so a long path is never cut.
        lines.emplace_back(size, "\"" + entry.first + line);
    }
    // Sorted by bytes, largest first; std::sort leaves the order of equal sizes unspecified.
    std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string info;
    for (const auto& line : lines) info += line.second;
    char total[128];
    std::snprintf(total, sizeof(total), "TextureCache: %zu textures, %.1f MB", _textures.size(),
                  bytes / (1024.0 * 1024.0));
    return info + total;
}

NS_CC_END
