/*
 * Sets up a triangles draw command from either a raw texture ID or a Texture2D. The texture
 * overload reloads unloaded pixels first. It then copies the texture's opacity, and switches to
 * the batch key when the texture has no GL name.
 */
#include "renderer/CCTrianglesCommand.h"

#include "renderer/CCTexture2D.h"

NS_CC_BEGIN

void TrianglesCommand::init(float globalOrder, unsigned int textureID, const BlendFunc& blendType,
                            const Triangles& triangles, const Mat4& mv, uint32_t flags)
{
    RenderCommand::init(globalOrder, mv, flags);
    _textureID = textureID;
    _blendType = blendType;
    // ID 0 selects the vertex-colour shader.
    _program = textureID != 0 ? Program::POSITION_TEXTURE_COLOR : Program::POSITION_COLOR;
    _textureOpaque = false;
    _opaqueBlocks = nullptr;
    _triangles = triangles;
}

void TrianglesCommand::init(float globalOrder, Texture2D* texture, const BlendFunc& blendType,
                            const Triangles& triangles, const Mat4& mv, uint32_t flags)
{
    // Reloads first, so the name read next is the texture's current one.
    if (texture) texture->reloadPixelsIfUnloaded();
    init(globalOrder, texture ? texture->getName() : 0u, blendType, triangles, mv, flags);
    _textureOpaque = texture != nullptr && texture->isOpaque();
    _opaqueBlocks = texture ? &texture->getOpaqueBlocks() : nullptr;
    // Without GL a texture has no name; it still draws as a textured batch of its own.
    if (texture && texture->getName() == 0) {
        _textureID = texture->getBatchKey();
        _program = Program::POSITION_TEXTURE_COLOR;
    }
}

NS_CC_END
