#pragma once
#include <cstdint>
#include <vector>

#include "base/ccTypes.h"
#include "math/Mat4.h"
#include "renderer/CCTrianglesCommand.h"

NS_CC_BEGIN

// A viewport or scissor box in framebuffer pixels, origin bottom-left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    // Whether the two share a pixel.
    bool meets(const PixelRect& o) const
    {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

// One merged draw call as the renderer hands it to a back end: world-space vertices.
struct DrawBatch {
    unsigned int textureID = 0;
    BlendFunc blend = BlendFunc::DISABLE;
    TrianglesCommand::Program program = TrianglesCommand::Program::POSITION_COLOR;
    const V3F_C4B_T2F* vertices = nullptr;
    int vertexCount = 0;
    const unsigned short* indices = nullptr;
    int indexCount = 0;
    // Window pixels the triangles may touch, when known: a back end redrawing the window in
    // parts leaves out the parts they miss.
    bool reachKnown = false;
    PixelRect reach;
    // Per box of the window clip (by index), the first index drawn there: where opaque art of
    // the batch or after it covers the whole box, what comes before is left out (indexCount:
    // all of it). Boxes beyond the list draw every index.
    const int* clipFirstIndex = nullptr;
    size_t clipFirstIndexCount = 0;
    int firstIndexInClip(size_t clip) const { return clip < clipFirstIndexCount ? clipFirstIndex[clip] : 0; }
};

// Where batches end up. The GL back end draws them; the no-GL back end only keeps what
// tests want to look at. Render targets are framebuffer names; 0 is the window.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual bool drawsPixels() const = 0;
    virtual void beginFrame() = 0;
    virtual void draw(const DrawBatch& batch, const Mat4& projection) = 0;
    virtual void setViewport(const PixelRect& viewport) = 0;
    virtual void setScissor(bool enabled, const PixelRect& box) = 0;
    // While enabled, drawing into the window (framebuffer 0) touches only `boxes`, inside any
    // scissor set above: each clear and draw is done once for each box, so the boxes must not
    // overlap. Render targets are not affected. Frames that redraw only what changed use it.
    virtual void setWindowClip(bool enabled, const std::vector<PixelRect>& boxes) = 0;
    virtual void clear(const Color4F& color) = 0;

    // Framebuffer objects for render textures.
    virtual unsigned int createFramebuffer(unsigned int textureID) = 0;
    virtual void deleteFramebuffer(unsigned int framebuffer) = 0;
    virtual void bindFramebuffer(unsigned int framebuffer) = 0;
    virtual unsigned int boundFramebuffer() const = 0;

    // Tightly packed RGBA rows, bottom row first; empty when nothing is drawn.
    virtual std::vector<uint8_t> readPixels(const PixelRect& box) = 0;
};

NS_CC_END
