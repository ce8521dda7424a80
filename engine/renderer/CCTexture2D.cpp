/*
 * Keeps a texture's pixel size, content size, opacity map and sampling parameters, plus a GL name
 * when a GL context is current. That name is tied to the context it was made in. A texture read
 * from a file can unload its pixels and get them back later, either synchronously or through the
 * texture cache's decode queue. Both reload paths end in takeReloadedPixels, which re-runs
 * initWithData at the old size. Shared atomic counters hand out batch keys, count draws of
 * unloaded textures, and record a content generation that every change to pixels or sampling
 * advances.
 */
#include "renderer/CCTexture2D.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <atomic>
#include <cstdio>

#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "platform/CCImage.h"
#include "renderer/CCTextureCache.h"
#include "renderer/ContentScale.h"

NS_CC_BEGIN

namespace {

// Textures are made and drawn on the main thread, which holds the GL context when there is one.
bool glContextIsCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

// Batch keys start high so they never equal a GL texture name of the same run.
std::atomic<unsigned int> s_nextBatchKey{0x40000000u};

// Advanced by initWithData, updateWithData, unloadPixels and applyTexParameters, for any texture.
std::atomic<unsigned int> s_contentGeneration{0};

std::atomic<unsigned int> s_reloadsOnDraw{0};

// True when every pixel of the RGBA rows has alpha 255.
bool allOpaque(const void* data, size_t pixels)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The caller must supply at least pixels * 4 bytes; byte 3 of each pixel is its alpha.
    for (size_t i = 0; i < pixels; ++i) {
        if (bytes[i * 4 + 3] != 255) return false;
    }
    return true;
}

}  // namespace

// The post-increment on the atomic gives each texture its own key, even when textures are made
// concurrently.
Texture2D::Texture2D() : _batchKey(s_nextBatchKey++) {}

unsigned int Texture2D::getContentGeneration() { return s_contentGeneration.load(); }

Texture2D::~Texture2D()
{
    // Cancelling first matters because the queue callback captures this; it must not run on a
    // destroyed texture.
    cancelPendingReload();
    releaseGLTexture();
}

void Texture2D::releaseGLTexture()
{
    // A texture outlives its context when the window closes first; the names died with it.
    if (_name != 0 && SDL_GL_GetCurrentContext() == _glContext) {
        // GL deletes through a pointer, so the name is copied into a GLuint.
        GLuint name = _name;
        glDeleteTextures(1, &name);
    }
    // Cleared in every case, so calling this again does nothing.
    _name = 0;
    _glContext = nullptr;
}

bool Texture2D::initWithImage(Image* image) { return initWithImage(image, PixelFormat::AUTO); }

bool Texture2D::initWithImage(Image* image, PixelFormat /*format*/)
{
    // Rejects a null image, a zero-sized image and an image with no data.
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0 || image->getDataLen() == 0) {
        log("Texture2D: no image to make a texture from");
        return false;
    }
    // The pixels are always uploaded as RGBA8888, and the content size equals the pixel size, so
    // maxS and maxT both come out as 1.
    const bool ok = initWithData(image->getData(), image->getDataLen(), PixelFormat::RGBA8888, image->getWidth(),
                                 image->getHeight(), Size(image->getWidth(), image->getHeight()));
    _hasPremultipliedAlpha = image->hasPremultipliedAlpha();
    return ok;
}

bool Texture2D::initWithData(const void* data, ssize_t dataLen, PixelFormat /*pixelFormat*/, int pixelsWide,
                             int pixelsHigh, const Size& contentSize)
{
    if (pixelsWide <= 0 || pixelsHigh <= 0) return false;
    // New pixels replace whatever a decode in flight would have brought.
    cancelPendingReload();
    // Null data is allowed and only sets the size. Given data, a 4x2 texture needs at least 32
    // bytes.
    if (data && dataLen < static_cast<ssize_t>(pixelsWide) * pixelsHigh * 4) {
        log("Texture2D: %zd bytes are too few for %dx%d pixels", dataLen, pixelsWide, pixelsHigh);
        return false;
    }
    releaseGLTexture();
    ++s_contentGeneration;
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _contentSize = contentSize;
    // The fraction of the texture the content fills. For example, a content width of 100 in a
    // texture 128 pixels wide gives 0.78125.
    _maxS = contentSize.width / pixelsWide;
    _maxT = contentSize.height / pixelsHigh;
    _pixelFormat = PixelFormat::RGBA8888;
    _hasPixels = true;
    _opaqueBlocks = OpaqueBlocks(data, pixelsWide, pixelsHigh);
    // The texture is opaque only when the blocks covering the whole texture are all opaque.
    _opaque = _opaqueBlocks.allOpaque(0, 0, pixelsWide, pixelsHigh);

    // With no context the texture keeps its size and state but gets no name; draw commands then
    // use its batch key instead.
    if (glContextIsCurrent()) {
        GLuint name = 0;
        glGenTextures(1, &name);
        _name = name;
        _glContext = SDL_GL_GetCurrentContext();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _name);
        // An alignment of 1 lets rows of any width be read tightly packed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide, pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
        // Sets the current sampling on the new name; this also advances the content generation.
        applyTexParameters();
    }
    return true;
}

bool Texture2D::updateWithData(const void* data, int offsetX, int offsetY, int width, int height)
{
    // The updated region must lie inside the texture's pixel size.
    if (!data || offsetX < 0 || offsetY < 0 || offsetX + width > _pixelsWide || offsetY + height > _pixelsHigh) {
        return false;
    }
    ++s_contentGeneration;
    // Opacity can be lost here but never regained. Any updated pixel with alpha below 255 leaves
    // the texture non-opaque until the next initWithData.
    _opaque = _opaque && allOpaque(data, static_cast<size_t>(width) * static_cast<size_t>(height));
    _opaqueBlocks.update(data, offsetX, offsetY, width, height);
    // Without a GL name only the CPU-side opacity state changes.
    if (_name != 0 && glContextIsCurrent()) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, offsetX, offsetY, width, height, GL_RGBA, GL_UNSIGNED_BYTE, data);
    }
    return true;
}

void Texture2D::setSourceFile(const std::string& fullPath)
{
    _filePath = fullPath;
    // An empty path makes the texture unable to unload.
    _reloadable = !fullPath.empty();
}

bool Texture2D::unloadPixels()
{
    if (!_reloadable) return false;
    cancelPendingReload();
    // Cancels a pending reload even when the texture is already unloaded, and still reports
    // success.
    if (!_hasPixels) return true;
    releaseGLTexture();
    _hasPixels = false;
    ++s_contentGeneration;
    return true;
}

void Texture2D::cancelPendingReload()
{
    if (_pendingReload) _pendingReload->cancel();
    _pendingReload.reset();
}

bool Texture2D::isReloadPending() const { return _pendingReload && !_pendingReload->isCancelled(); }

bool Texture2D::reloadPixels()
{
    if (_hasPixels) return true;
    if (!_reloadable) return false;
    if (isReloadPending() && _pendingReload->isFinished()) {
        // The worker is done with it: its result, good or bad, is the file's.
        auto finished = std::move(_pendingReload);
        // Cancelled so that the queue's callback cannot deliver the same image a second time.
        finished->cancel();
        return takeReloadedPixels(finished->getImage());
    }
    cancelPendingReload();
    Image image;
    // Decodes the file on the calling thread; a decode failure passes null, which is logged and
    // marks the failure.
    return takeReloadedPixels(image.initWithImageFile(_filePath) ? &image : nullptr);
}

bool Texture2D::reloadPixelsAsync()
{
    // Returns true without enqueuing again when a decode is already on its way.
    if (_hasPixels || isReloadPending()) return true;
    // After a failed reload only reloadPixels tries again; a later success clears the flag.
    if (!_reloadable || _lastReloadFailed) return false;
    ImageDecodeQueue& queue = Director::getInstance()->getTextureCache()->getDecodeQueue();
    // Called back on the main thread, and never after the texture cancelled the ticket (which
    // unloading, reading synchronously and destroying the texture all do).
    _pendingReload = queue.enqueue(_filePath, [this](Image* image) {
        // Dropped first so that the cancelPendingReload inside initWithData finds no ticket and
        // the texture reports no pending reload.
        _pendingReload.reset();
        takeReloadedPixels(image);
    });
    return true;
}

bool Texture2D::takeReloadedPixels(Image* image)
{
    // Set first so every early return records a failure; it is cleared only when the upload
    // succeeds.
    _lastReloadFailed = true;
    if (image == nullptr) {
        log("Texture2D: cannot read %s again", _filePath.c_str());
        return false;
    }
    if (image->getWidth() != _pixelsWide || image->getHeight() != _pixelsHigh) {
        // Frames hold rects into the old size; new pixels of another size would misplace them.
        log("Texture2D: %s changed size since it was loaded (%dx%d, now %dx%d)", _filePath.c_str(), _pixelsWide,
            _pixelsHigh, image->getWidth(), image->getHeight());
        return false;
    }
    // The content size held from before unloading is kept, so points and maxS/maxT stay as they
    // were.
    const Size contentSize = _contentSize;
    if (!initWithData(image->getData(), image->getDataLen(), PixelFormat::RGBA8888, _pixelsWide, _pixelsHigh,
                      contentSize)) {
        return false;
    }
    _hasPremultipliedAlpha = image->hasPremultipliedAlpha();
    _lastReloadFailed = false;
    return true;
}

void Texture2D::reloadPixelsIfUnloaded()
{
    if (_hasPixels || !_reloadable) return;
    // Counted and logged, then read synchronously in the middle of the frame.
    ++s_reloadsOnDraw;
    log("Texture2D: %s was drawn while unloaded; reading it again", _filePath.c_str());
    reloadPixels();
}

unsigned int Texture2D::getReloadsOnDraw() { return s_reloadsOnDraw.load(); }

Size Texture2D::getContentSize() const
{
    // Computed each time it is asked for: 200 pixels at a factor of 2 give 100 points.
    const float scale = contentScaleFactor();
    return Size(_contentSize.width / scale, _contentSize.height / scale);
}

void Texture2D::setTexParameters(const TexParams& texParams)
{
    _texParams = texParams;
    // Any magnification filter other than nearest counts as antialiased.
    _antialiasEnabled = texParams.magFilter != GL_NEAREST;
    applyTexParameters();
}

void Texture2D::setAntiAliasTexParameters()
{
    // Only the filters change; the wrap modes are kept.
    setTexParameters({GL_LINEAR, GL_LINEAR, _texParams.wrapS, _texParams.wrapT});
}

void Texture2D::setAliasTexParameters()
{
    setTexParameters({GL_NEAREST, GL_NEAREST, _texParams.wrapS, _texParams.wrapT});
}

void Texture2D::applyTexParameters()
{
    ++s_contentGeneration;
    // The generation is advanced even without a GL name, so a sampling change still marks frames
    // as different.
    if (_name == 0 || !glContextIsCurrent()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _name);
    // Mipmaps are never made, so mipmapped minification filters fall back to their base.
    GLint minFilter = static_cast<GLint>(_texParams.minFilter);
    // For example, a mipmapped linear mode becomes GL_LINEAR.
    if (minFilter != GL_NEAREST && minFilter != GL_LINEAR) minFilter = GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(_texParams.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(_texParams.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(_texParams.wrapT));
}

std::string Texture2D::getDescription() const
{
    // snprintf cuts the description to 159 characters.
    char text[160];
    std::snprintf(text, sizeof(text), "<Texture2D | Name = %u | Dimensions = %d x %d>", _name, _pixelsWide,
                  _pixelsHigh);
    return text;
}

NS_CC_END
