/*
 * Draws nothing. It records each batch's fields with the framebuffer bound at that moment, and
 * copies vertices only when asked. Framebuffer names count up from 1, so 0 stays the default.
 */
#include "renderer/NoGLRenderBackend.h"

NS_CC_BEGIN

void NoGLRenderBackend::draw(const DrawBatch& batch, const Mat4& /*projection*/)
{
    RecordedBatch record;
    record.textureID = batch.textureID;
    record.blend = batch.blend;
    record.program = batch.program;
    record.framebuffer = _framebuffer;
    record.vertexCount = batch.vertexCount;
    record.indexCount = batch.indexCount;
    if (_recordVertices) record.vertices.assign(batch.vertices, batch.vertices + batch.vertexCount);
    _batches.push_back(std::move(record));
}

unsigned int NoGLRenderBackend::createFramebuffer(unsigned int /*textureID*/) { return _nextFramebuffer++; }

NS_CC_END
