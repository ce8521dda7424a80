#pragma once
#include "renderer/CCRenderBackend.h"

NS_CC_BEGIN

// Draws batches with OpenGL ES 2.0-level calls (`#version 100` shaders) through libepoxy.
// Needs a current GL context for its whole life. Keeps a small cache of GL state so a frame
// of equal batches costs one upload and one draw call each.
class GLRenderBackend : public RenderBackend {
public:
    GLRenderBackend();
    ~GLRenderBackend() override;

    bool isReady() const { return _ready; }

    bool drawsPixels() const override { return true; }
    void beginFrame() override;
    void draw(const DrawBatch& batch, const Mat4& projection) override;
    void setViewport(const PixelRect& viewport) override;
    void setScissor(bool enabled, const PixelRect& box) override;
    void setWindowClip(bool enabled, const std::vector<PixelRect>& boxes) override;
    void clear(const Color4F& color) override;

    unsigned int createFramebuffer(unsigned int textureID) override;
    void deleteFramebuffer(unsigned int framebuffer) override;
    void bindFramebuffer(unsigned int framebuffer) override;
    unsigned int boundFramebuffer() const override { return _framebuffer; }
    std::vector<uint8_t> readPixels(const PixelRect& box) override;

private:
    struct Program {
        unsigned int name = 0;
        int mvpLocation = -1;
        int textureLocation = -1;
        Mat4 uploadedMVP = Mat4::ZERO;
    };

    bool buildProgram(Program& program, const char* vertexSource, const char* fragmentSource);
    void useProgram(Program& program, const Mat4& projection);
    void applyBlend(const BlendFunc& blend);
    // The scissor the scene asked for; while the window is clipped, draws set their own.
    void applyScissor();
    // The scene's scissor narrowed to `box`; false, and nothing set, when they do not meet.
    bool scissorTo(const PixelRect& box);
    // Runs `draw(box index)` as the window clip asks: once (kNoClip), or once inside each box
    // that `reach` (when given) touches.
    static constexpr size_t kNoClip = static_cast<size_t>(-1);
    template <typename Draw>
    void drawClipped(const PixelRect* reach, Draw draw);

    Program _textured;
    Program _coloured;
    unsigned int _vertexBuffer = 0;
    unsigned int _indexBuffer = 0;
    unsigned int _vertexArray = 0;
    unsigned int _currentProgram = 0;
    bool _blendEnabled = false;
    BlendFunc _currentBlend = BlendFunc::DISABLE;
    unsigned int _framebuffer = 0;
    bool _sceneScissorEnabled = false;
    PixelRect _sceneScissor;
    bool _windowClipEnabled = false;
    std::vector<PixelRect> _windowClips;
    bool _ready = false;
    void* _glContext = nullptr;
};

NS_CC_END
