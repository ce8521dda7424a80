#pragma once
#include <string>
#include <unordered_map>

#include "base/CCRef.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class Image;
class Texture2D;

// Textures by full path, so every sprite of the same file shares one texture.
// The Director owns the cache; purgeCachedData() drops the textures nobody else holds.
class TextureCache : public Ref {
public:
    TextureCache();
    ~TextureCache() override;

    // Loads (or returns the cached) texture for an image file; null with a log line when the
    // file is missing or not a readable PNG.
    Texture2D* addImage(const std::string& filepath);
    // Caches a texture made from an image already in memory, under `key`.
    Texture2D* addImage(Image* image, const std::string& key);

    Texture2D* getTextureForKey(const std::string& key) const;
    std::string getTextureFilePath(Texture2D* texture) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops textures only the cache still holds.
    void removeUnusedTextures();
    void removeAllTextures();

    size_t getTextureCount() const { return _textures.size(); }
    // A line per texture (path, references, size, pixel bytes held), largest first, then
    // "TextureCache: <count> textures, <MB> MB".
    std::string getCachedTextureInfo() const;

private:
    std::string keyFor(const std::string& path) const;

    std::unordered_map<std::string, Texture2D*> _textures;
};

NS_CC_END
