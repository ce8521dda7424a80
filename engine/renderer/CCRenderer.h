#pragma once
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "base/ccTypes.h"
#include "math/Mat4.h"
#include "renderer/CCCustomCommand.h"
#include "renderer/CCGroupCommand.h"
#include "renderer/CCRenderBackend.h"
#include "renderer/CCRenderCommand.h"
#include "renderer/CCTrianglesCommand.h"

NS_CC_BEGIN

// Collects the frame's commands during the scene visit, then draws them in global-Z order.
// Consecutive triangles commands with the same texture, blend and shader become one draw call.
//
// A frame: clear(); scene->visit(renderer, ...) queues commands; render().
// Without a GL context (initGLView() finds none) the no-GL back end is used: commands are
// sorted, batched and counted exactly as with GL, nothing is drawn.
class Renderer {
public:
    // Vertices and indices one draw call can hold; larger batches are split.
    static const int VBO_SIZE = 65536;
    static const int INDEX_VBO_SIZE = VBO_SIZE * 6 / 4;

    Renderer();
    ~Renderer();

    // Picks the GL back end when a GL context is current on this thread, else the no-GL one.
    void initGLView();
    // Switches to the no-GL back end (used when the window goes away).
    void useNoGLBackend();
    bool isDrawingPixels() const;

    void addCommand(RenderCommand* command);
    void addCommand(RenderCommand* command, int renderQueueID);
    void pushGroup(int renderQueueID);
    void popGroup();
    int createRenderQueue();

    // Starts a frame: clears the window to the clear colour. Queued commands are kept; render()
    // draws and then drops them.
    void clear();
    // Draws everything queued since clear().
    void render();
    // Drops queued commands without drawing them.
    void clean();

    void setClearColor(const Color4F& clearColor) { _clearColor = clearColor; }
    const Color4F& getClearColor() const { return _clearColor; }

    // Frame statistics of the last render(): draw calls (batches), vertices, commands.
    ssize_t getDrawnBatches() const { return _drawnBatches; }
    ssize_t getDrawnVertices() const { return _drawnVertices; }
    ssize_t getProcessedCommands() const { return _processedCommands; }
    void addDrawnBatches(ssize_t number) { _drawnBatches += number; }
    void addDrawnVertices(ssize_t number) { _drawnVertices += number; }

    // Render state. Each change draws the pending batch first, so it applies from this point
    // of the command stream on. Call them from CustomCommand callbacks during render().
    void setViewport(int x, int y, int width, int height);
    const PixelRect& getViewport() const { return _viewport; }
    void setProjectionMatrix(const Mat4& projection);
    const Mat4& getProjectionMatrix() const { return _projection; }
    void setScissorEnabled(bool enabled);
    bool isScissorEnabled() const { return _scissorEnabled; }
    // Scissor box in framebuffer pixels, origin bottom-left.
    void setScissorRect(int x, int y, int width, int height);
    const PixelRect& getScissorRect() const { return _scissorRect; }
    void clearRenderTarget(const Color4F& color);
    // Draws any batch still pending; for code that talks to the back end directly.
    void flush();

    RenderBackend* getBackend() const { return _backend.get(); }

    // Runs once at the end of the next render(), when the frame is complete but not yet shown
    // (screen captures read the pixels there).
    void addAfterRenderCallback(const std::function<void()>& callback);

private:
    // A queued command. Triangles are copied (transformed to world space) when queued, so a
    // node may be visited several times in one frame, say into a render texture at several
    // places, and each visit draws.
    struct QueuedCommand {
        RenderCommand* command = nullptr;  // custom and group commands
        RenderCommand::Type type = RenderCommand::Type::UNKNOWN_COMMAND;
        float globalOrder = 0.0f;
        unsigned int textureID = 0;
        BlendFunc blend = BlendFunc::DISABLE;
        TrianglesCommand::Program program = TrianglesCommand::Program::POSITION_COLOR;
        int firstVertex = 0;
        int vertexCount = 0;
        int firstIndex = 0;
        int indexCount = 0;
        int groupQueue = -1;  // the queue a group command stands for, fixed when queued
    };

    struct RenderQueue {
        std::vector<QueuedCommand> commands;
    };

    QueuedCommand snapshotTriangles(const TrianglesCommand& command);
    void visitQueue(int queueID);
    void processCommand(const QueuedCommand& queued);
    void appendTriangles(const QueuedCommand& queued);
    void drawPendingBatch();

    std::unique_ptr<RenderBackend> _backend;
    std::vector<RenderQueue> _queues;  // 0 is the main queue; the rest are groups
    int _queuesInUse = 1;
    std::vector<int> _groupStack;
    std::vector<std::function<void()>> _afterRenderCallbacks;

    std::vector<V3F_C4B_T2F> _queuedVertices;  // world-space copies of queued triangles
    std::vector<unsigned short> _queuedIndices;
    std::vector<V3F_C4B_T2F> _batchVertices;
    std::vector<unsigned short> _batchIndices;
    bool _hasBatch = false;
    unsigned int _batchTexture = 0;
    BlendFunc _batchBlend = BlendFunc::DISABLE;
    TrianglesCommand::Program _batchProgram = TrianglesCommand::Program::POSITION_COLOR;

    Color4F _clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    PixelRect _viewport;
    Mat4 _projection;
    bool _scissorEnabled = false;
    PixelRect _scissorRect;

    ssize_t _drawnBatches = 0;
    ssize_t _drawnVertices = 0;
    ssize_t _processedCommands = 0;
};

NS_CC_END
