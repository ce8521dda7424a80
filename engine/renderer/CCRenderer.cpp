#include "renderer/CCRenderer.h"

#include <SDL.h>

#include <algorithm>

#include "base/CCConsole.h"
#include "renderer/GLRenderBackend.h"
#include "renderer/NoGLRenderBackend.h"

NS_CC_BEGIN

Renderer::Renderer() : _backend(std::make_unique<NoGLRenderBackend>()), _queues(1)
{
    _batchVertices.reserve(VBO_SIZE);
    _batchIndices.reserve(INDEX_VBO_SIZE);
}

Renderer::~Renderer() = default;

void Renderer::initGLView()
{
    if (SDL_GL_GetCurrentContext() == nullptr) {
        useNoGLBackend();
        return;
    }
    auto backend = std::make_unique<GLRenderBackend>();
    if (!backend->isReady()) {
        log("Renderer: GL set-up failed, drawing nothing");
        useNoGLBackend();
        return;
    }
    _backend = std::move(backend);
}

void Renderer::useNoGLBackend()
{
    _backend = std::make_unique<NoGLRenderBackend>();
}

bool Renderer::isDrawingPixels() const
{
    return _backend->drawsPixels();
}

void Renderer::addCommand(RenderCommand* command)
{
    addCommand(command, _groupStack.empty() ? 0 : _groupStack.back());
}

void Renderer::addCommand(RenderCommand* command, int renderQueueID)
{
    if (!command || renderQueueID < 0 || renderQueueID >= _queuesInUse) {
        log("Renderer: command for an unknown render queue %d ignored", renderQueueID);
        return;
    }
    QueuedCommand queued;
    if (command->getType() == RenderCommand::Type::TRIANGLES_COMMAND) {
        queued = snapshotTriangles(*static_cast<TrianglesCommand*>(command));
        if (queued.vertexCount == 0) return;
    } else {
        if (command->getType() == RenderCommand::Type::GROUP_COMMAND) {
            // A render texture may open its group several times before a frame is drawn.
            queued.groupQueue = createRenderQueue();
            static_cast<GroupCommand*>(command)->_renderQueueID = queued.groupQueue;
        }
        queued.command = command;
        queued.type = command->getType();
        queued.globalOrder = command->getGlobalOrder();
    }
    _queues[renderQueueID].commands.push_back(queued);
}

Renderer::QueuedCommand Renderer::snapshotTriangles(const TrianglesCommand& command)
{
    QueuedCommand queued;
    const int vertexCount = command.getVertexCount();
    const int indexCount = command.getIndexCount();
    if (vertexCount <= 0 || indexCount <= 0 || !command.getVertices() || !command.getIndices()) return queued;
    if (vertexCount > VBO_SIZE || indexCount > INDEX_VBO_SIZE) {
        log("Renderer: %d vertices do not fit one draw call, skipped", vertexCount);
        return queued;
    }
    queued.type = RenderCommand::Type::TRIANGLES_COMMAND;
    queued.globalOrder = command.getGlobalOrder();
    queued.textureID = command.getTextureID();
    queued.blend = command.getBlendType();
    queued.program = command.getProgram();
    queued.firstVertex = static_cast<int>(_queuedVertices.size());
    queued.vertexCount = vertexCount;
    queued.firstIndex = static_cast<int>(_queuedIndices.size());
    queued.indexCount = indexCount;

    const Mat4& mv = command.getModelView();
    const V3F_C4B_T2F* source = command.getVertices();
    for (int i = 0; i < vertexCount; ++i) {
        V3F_C4B_T2F vertex = source[i];
        mv.transformPoint(&vertex.vertices);
        _queuedVertices.push_back(vertex);
    }
    _queuedIndices.insert(_queuedIndices.end(), command.getIndices(), command.getIndices() + indexCount);
    return queued;
}

void Renderer::pushGroup(int renderQueueID)
{
    _groupStack.push_back(renderQueueID);
}

void Renderer::popGroup()
{
    if (!_groupStack.empty()) _groupStack.pop_back();
}

int Renderer::createRenderQueue()
{
    if (_queuesInUse == static_cast<int>(_queues.size())) {
        _queues.emplace_back();
    } else {
        _queues[_queuesInUse].commands.clear();
    }
    return _queuesInUse++;
}

void Renderer::clear()
{
    // Commands queued before the frame's clear (render textures drawn from input handlers or
    // updates) stay queued: they are drawn by this frame's render().
    _backend->beginFrame();
    _backend->bindFramebuffer(0);
    _backend->setViewport(_viewport);
    _backend->clear(_clearColor);
}

void Renderer::clean()
{
    for (int i = 0; i < _queuesInUse; ++i) _queues[i].commands.clear();
    _queuesInUse = 1;
    _groupStack.clear();
    _queuedVertices.clear();
    _queuedIndices.clear();
    _batchVertices.clear();
    _batchIndices.clear();
    _hasBatch = false;
}

void Renderer::render()
{
    _drawnBatches = 0;
    _drawnVertices = 0;
    _processedCommands = 0;
    _backend->setViewport(_viewport);
    visitQueue(0);
    drawPendingBatch();
    clean();
    if (!_afterRenderCallbacks.empty()) {
        auto callbacks = std::move(_afterRenderCallbacks);
        _afterRenderCallbacks.clear();
        _backend->bindFramebuffer(0);
        for (auto& callback : callbacks) callback();
    }
}

void Renderer::addAfterRenderCallback(const std::function<void()>& callback)
{
    if (callback) _afterRenderCallbacks.push_back(callback);
}

void Renderer::visitQueue(int queueID)
{
    auto& commands = _queues[queueID].commands;
    std::stable_sort(commands.begin(), commands.end(), [](const QueuedCommand& a, const QueuedCommand& b) {
        return a.globalOrder < b.globalOrder;
    });
    for (size_t i = 0; i < _queues[queueID].commands.size(); ++i) {
        processCommand(_queues[queueID].commands[i]);
    }
}

void Renderer::processCommand(const QueuedCommand& queued)
{
    ++_processedCommands;
    switch (queued.type) {
    case RenderCommand::Type::TRIANGLES_COMMAND:
        appendTriangles(queued);
        break;
    case RenderCommand::Type::CUSTOM_COMMAND:
        drawPendingBatch();
        static_cast<CustomCommand*>(queued.command)->execute();
        break;
    case RenderCommand::Type::GROUP_COMMAND: {
        if (queued.groupQueue > 0 && queued.groupQueue < _queuesInUse) visitQueue(queued.groupQueue);
        break;
    }
    default:
        break;
    }
}

void Renderer::appendTriangles(const QueuedCommand& queued)
{
    const bool fits = static_cast<int>(_batchVertices.size()) + queued.vertexCount <= VBO_SIZE &&
                      static_cast<int>(_batchIndices.size()) + queued.indexCount <= INDEX_VBO_SIZE;
    const bool sameMaterial = _hasBatch && _batchTexture == queued.textureID && _batchBlend == queued.blend &&
                              _batchProgram == queued.program;
    if (_hasBatch && (!sameMaterial || !fits)) drawPendingBatch();
    if (!_hasBatch) {
        _hasBatch = true;
        _batchTexture = queued.textureID;
        _batchBlend = queued.blend;
        _batchProgram = queued.program;
    }
    const auto base = static_cast<unsigned short>(_batchVertices.size());
    _batchVertices.insert(_batchVertices.end(), _queuedVertices.begin() + queued.firstVertex,
                          _queuedVertices.begin() + queued.firstVertex + queued.vertexCount);
    for (int i = 0; i < queued.indexCount; ++i) {
        _batchIndices.push_back(static_cast<unsigned short>(base + _queuedIndices[queued.firstIndex + i]));
    }
}

void Renderer::drawPendingBatch()
{
    if (!_hasBatch) return;
    DrawBatch batch;
    batch.textureID = _batchTexture;
    batch.blend = _batchBlend;
    batch.program = _batchProgram;
    batch.vertices = _batchVertices.data();
    batch.vertexCount = static_cast<int>(_batchVertices.size());
    batch.indices = _batchIndices.data();
    batch.indexCount = static_cast<int>(_batchIndices.size());
    _backend->draw(batch, _projection);
    ++_drawnBatches;
    _drawnVertices += batch.vertexCount;
    _batchVertices.clear();
    _batchIndices.clear();
    _hasBatch = false;
}

void Renderer::flush()
{
    drawPendingBatch();
}

void Renderer::setViewport(int x, int y, int width, int height)
{
    drawPendingBatch();
    _viewport = PixelRect{x, y, width, height};
    _backend->setViewport(_viewport);
}

void Renderer::setProjectionMatrix(const Mat4& projection)
{
    drawPendingBatch();
    _projection = projection;
}

void Renderer::setScissorEnabled(bool enabled)
{
    drawPendingBatch();
    _scissorEnabled = enabled;
    _backend->setScissor(_scissorEnabled, _scissorRect);
}

void Renderer::setScissorRect(int x, int y, int width, int height)
{
    drawPendingBatch();
    _scissorRect = PixelRect{x, y, width, height};
    _backend->setScissor(_scissorEnabled, _scissorRect);
}

void Renderer::clearRenderTarget(const Color4F& color)
{
    drawPendingBatch();
    _backend->clear(color);
}

NS_CC_END
