#pragma once
#include "renderer/CCRenderCommand.h"

NS_CC_BEGIN

class OpaqueBlocks;
class Texture2D;

// Indexed triangles in the node's own space, drawn with one texture and one blend function.
// The renderer transforms them by the model-view matrix and merges consecutive commands that
// share texture, blend and shader into a single draw call.
class TrianglesCommand : public RenderCommand {
public:
    struct Triangles {
        V3F_C4B_T2F* verts = nullptr;
        unsigned short* indices = nullptr;
        int vertCount = 0;
        int indexCount = 0;
    };

    // Which shader draws the triangles: textured (premultiplied alpha) or plain vertex colour.
    enum class Program {
        POSITION_TEXTURE_COLOR,
        POSITION_COLOR,
    };

    TrianglesCommand() : RenderCommand(Type::TRIANGLES_COMMAND) {}

    // textureID 0 draws with vertex colours only.
    void init(float globalOrder, unsigned int textureID, const BlendFunc& blendType, const Triangles& triangles,
              const Mat4& mv, uint32_t flags);
    void init(float globalOrder, Texture2D* texture, const BlendFunc& blendType, const Triangles& triangles,
              const Mat4& mv, uint32_t flags);

    unsigned int getTextureID() const { return _textureID; }
    const BlendFunc& getBlendType() const { return _blendType; }
    Program getProgram() const { return _program; }
    // The texture covers everything it is drawn over (Texture2D::isOpaque).
    bool isTextureOpaque() const { return _textureOpaque; }
    // Where the texture is opaque (Texture2D::getOpaqueBlocks); null without a texture. Valid
    // while the texture lives, as the command's texture name is.
    const OpaqueBlocks* getOpaqueBlocks() const { return _opaqueBlocks; }
    const Triangles& getTriangles() const { return _triangles; }
    const V3F_C4B_T2F* getVertices() const { return _triangles.verts; }
    const unsigned short* getIndices() const { return _triangles.indices; }
    int getVertexCount() const { return _triangles.vertCount; }
    int getIndexCount() const { return _triangles.indexCount; }

    // True when both commands can go into the same draw call.
    bool sharesMaterialWith(const TrianglesCommand& other) const
    {
        return _textureID == other._textureID && _blendType == other._blendType && _program == other._program;
    }

private:
    unsigned int _textureID = 0;
    BlendFunc _blendType = BlendFunc::DISABLE;
    Program _program = Program::POSITION_COLOR;
    bool _textureOpaque = false;
    const OpaqueBlocks* _opaqueBlocks = nullptr;
    Triangles _triangles;
};

NS_CC_END
