#pragma once
#include <sys/types.h>

#include <string>

#include "base/CCRef.h"
#include "base/ccTypes.h"
#include "math/CCGeometry.h"
#include "renderer/ImageDecodeQueue.h"
#include "renderer/OpaqueBlocks.h"

// Texture parameter values, so headers need no GL include.
#ifndef GL_LINEAR
#define GL_NEAREST 0x2600
#define GL_LINEAR 0x2601
#define GL_REPEAT 0x2901
#define GL_CLAMP_TO_EDGE 0x812F
#endif

NS_CC_BEGIN

class Image;

// An image on the GPU (or, without a GL context, just its size and format).
// Content size in points is the pixel size divided by the content scale factor at the time
// it is asked for.
class Texture2D : public Ref {
public:
    enum class PixelFormat {
        AUTO,
        BGRA8888,
        RGBA8888,
        RGB888,
        RGB565,
        A8,
        I8,
        AI88,
        RGBA4444,
        RGB5A1,
        DEFAULT = AUTO,
        NONE = -1,
    };

    struct TexParams {
        unsigned int minFilter;
        unsigned int magFilter;
        unsigned int wrapS;
        unsigned int wrapT;
    };

    Texture2D();
    ~Texture2D() override;

    bool initWithImage(Image* image);
    bool initWithImage(Image* image, PixelFormat format);
    // Raw RGBA8888 pixels (the only format uploaded), rows top first.
    bool initWithData(const void* data, ssize_t dataLen, PixelFormat pixelFormat, int pixelsWide, int pixelsHigh,
                      const Size& contentSize);
    // Replaces the pixels of a texture of the same size (render textures, labels).
    bool updateWithData(const void* data, int offsetX, int offsetY, int width, int height);

    unsigned int getName() const { return _name; }
    // Distinguishes textures for batching even when there is no GL name (no-GL back end).
    unsigned int getBatchKey() const { return _batchKey; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size getContentSize() const;
    const Size& getContentSizeInPixels() const { return _contentSize; }
    float getMaxS() const { return _maxS; }
    float getMaxT() const { return _maxT; }
    PixelFormat getPixelFormat() const { return _pixelFormat; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    void setPremultipliedAlpha(bool premultiplied) { _hasPremultipliedAlpha = premultiplied; }
    bool hasMipmaps() const { return false; }
    // Every pixel fully opaque: drawn at full opacity it covers what lies below, so it needs no
    // blending (render textures never count: their pixels change on the GPU).
    bool isOpaque() const { return _opaque; }
    // Where the texture is opaque, block by block (render textures: nowhere).
    const OpaqueBlocks& getOpaqueBlocks() const { return _opaqueBlocks; }

    void setTexParameters(const TexParams& texParams);
    // Linear filtering (smooth when scaled) and nearest filtering (crisp pixels).
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAlias() const { return _antialiasEnabled; }
    const TexParams& getTexParameters() const { return _texParams; }

    // The file the texture came from, if any (set by the texture cache).
    const std::string& getPath() const { return _filePath; }
    void setPath(const std::string& path) { _filePath = path; }
    // Like setPath, for a texture read from that image file: it may then give its pixels back
    // (unloadPixels) and read the file again later (reloadPixels).
    void setSourceFile(const std::string& fullPath);

    // A texture read from a file can hand its pixels back while nothing shows it; the texture
    // object stays, with its size, sampling and batch key, so the sprites and frames that hold it
    // need not change. False, changing nothing, for a texture made from memory.
    bool unloadPixels();
    // Reads the file again after unloadPixels; true when the texture has its pixels afterwards.
    // A decode already finished by reloadPixelsAsync is used instead of reading the file again.
    bool reloadPixels();
    // Like reloadPixels, but the file is decoded on the texture cache's worker thread and the
    // pixels are uploaded from a later frame (the Director uploads at most one texture a frame).
    // Unloading or releasing the texture first drops the result; a file that cannot be read is
    // logged when its turn comes and the texture stays unloaded. True when the pixels are held or
    // on their way; false, as from reloadPixels, for a texture that cannot be read again or whose
    // last decode failed.
    bool reloadPixelsAsync();
    bool isReloadPending() const;
    bool hasPixels() const { return _hasPixels; }
    // Called before drawing: a texture drawn while unloaded is read again at once (a stall
    // during the frame, logged and counted: whoever unloaded it did so too early).
    void reloadPixelsIfUnloaded();
    static unsigned int getReloadsOnDraw();
    std::string getDescription() const;

    // Grows whenever any texture's pixels or sampling change, so that a frame built of the
    // same quads as the last one is still known to look different.
    static unsigned int getContentGeneration();

private:
    void releaseGLTexture();
    void cancelPendingReload();
    // Takes the pixels of the file read again (null when it could not be read).
    bool takeReloadedPixels(Image* image);
    void applyTexParameters();

    unsigned int _name = 0;
    void* _glContext = nullptr;  // the context that owns _name
    unsigned int _batchKey;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    Size _contentSize;
    float _maxS = 0.0f;
    float _maxT = 0.0f;
    PixelFormat _pixelFormat = PixelFormat::NONE;
    bool _hasPremultipliedAlpha = false;
    bool _opaque = false;
    OpaqueBlocks _opaqueBlocks;
    bool _antialiasEnabled = true;
    bool _hasPixels = false;
    bool _reloadable = false;
    TexParams _texParams{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
    std::string _filePath;
    std::shared_ptr<ImageDecodeQueue::Ticket> _pendingReload;
    bool _lastReloadFailed = false;
};

NS_CC_END
