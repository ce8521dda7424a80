#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "base/CCRef.h"
#include "platform/CCPlatformMacros.h"
#include "renderer/ImageDecodeQueue.h"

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

    // The worker that decodes files for Texture2D::reloadPixelsAsync; it stops with the cache.
    ImageDecodeQueue& getDecodeQueue() { return _decodeQueue; }
    // Called by the Director once a frame, before drawing: hands finished decodes to their
    // textures, uploading at most one. True when it took anything (decoded buffers were freed).
    bool uploadDecodedImages();
    // Decodes queued, running, or finished and waiting for their upload.
    size_t getPendingDecodeCount() const { return _decodeQueue.getOutstandingCount(); }
    // A line per texture (path, references, size, pixel bytes held), largest first, then
    // "TextureCache: <count> textures, <MB> MB".
    std::string getCachedTextureInfo() const;

private:
    std::string keyFor(const std::string& path) const;

    std::unordered_map<std::string, Texture2D*> _textures;
    // Declared last: destroyed (its worker joined) after the textures have gone.
    ImageDecodeQueue _decodeQueue;
};

NS_CC_END
