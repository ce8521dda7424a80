#pragma once
#include <sys/types.h>

#include <string>

#include "base/CCRef.h"
#include "base/ccTypes.h"
#include "math/CCGeometry.h"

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

    void setTexParameters(const TexParams& texParams);
    // Linear filtering (smooth when scaled) and nearest filtering (crisp pixels).
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAlias() const { return _antialiasEnabled; }
    const TexParams& getTexParameters() const { return _texParams; }

    // The file the texture came from, if any (set by the texture cache).
    const std::string& getPath() const { return _filePath; }
    void setPath(const std::string& path) { _filePath = path; }
    std::string getDescription() const;

    // Grows whenever any texture's pixels or sampling change, so that a frame built of the
    // same quads as the last one is still known to look different.
    static unsigned int getContentGeneration();

private:
    void releaseGLTexture();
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
    bool _antialiasEnabled = true;
    TexParams _texParams{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
    std::string _filePath;
};

NS_CC_END
