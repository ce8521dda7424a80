#pragma once
#include <vector>

#include "renderer/CCRenderBackend.h"

NS_CC_BEGIN

// The back end used when there is no GL context: logic tests and tools. Draws nothing;
// remembers the current frame's batches so tests can check what would have been drawn.
class NoGLRenderBackend : public RenderBackend {
public:
    struct RecordedBatch {
        unsigned int textureID = 0;
        BlendFunc blend = BlendFunc::DISABLE;
        TrianglesCommand::Program program = TrianglesCommand::Program::POSITION_COLOR;
        unsigned int framebuffer = 0;
        int vertexCount = 0;
        int indexCount = 0;
        std::vector<V3F_C4B_T2F> vertices;  // only when recording vertices
    };

    bool drawsPixels() const override { return false; }
    void beginFrame() override { _batches.clear(); }
    void draw(const DrawBatch& batch, const Mat4& projection) override;
    void setViewport(const PixelRect&) override {}
    void setScissor(bool, const PixelRect&) override {}
    void setWindowClip(bool, const std::vector<PixelRect>&) override {}
    void clear(const Color4F&) override {}

    unsigned int createFramebuffer(unsigned int textureID) override;
    void deleteFramebuffer(unsigned int) override {}
    void bindFramebuffer(unsigned int framebuffer) override { _framebuffer = framebuffer; }
    unsigned int boundFramebuffer() const override { return _framebuffer; }
    std::vector<uint8_t> readPixels(const PixelRect&) override { return {}; }

    // Keeping world-space vertices costs a copy per batch; off unless a test asks.
    void setRecordingVertices(bool recording) { _recordVertices = recording; }
    const std::vector<RecordedBatch>& getBatches() const { return _batches; }

private:
    std::vector<RecordedBatch> _batches;
    bool _recordVertices = false;
    unsigned int _framebuffer = 0;
    unsigned int _nextFramebuffer = 1;
};

NS_CC_END
