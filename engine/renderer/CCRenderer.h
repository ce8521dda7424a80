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
#include "renderer/DamageRegion.h"
#include "renderer/OpaqueBlocks.h"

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
    // When the last command queued (in the current group) is `group` and the last one inside it
    // is `closing`, takes `closing` out again and makes `group` current: what follows is drawn
    // in the same pass. False, and nothing changed, otherwise.
    bool reopenLastGroup(GroupCommand* group, RenderCommand* closing);
    void pushGroup(int renderQueueID);
    void popGroup();
    int createRenderQueue();

    // Starts a frame: the next render() clears the window to the clear colour first. Queued
    // commands are kept; render() draws and then drops them.
    void clear();
    // Draws everything queued since clear().
    void render();
    // Drops queued commands without drawing them.
    void clean();

    // Whether what is queued would draw anything other than the frame render() drew last:
    // other quads, textures, blending, clear colour, viewport or projection, a texture whose
    // pixels changed, drawing into a render texture, a capture waiting for the frame. The
    // Director leaves the window as it is when nothing would change.
    bool frameDiffersFromLastDrawn() const;
    // Ends a frame that frameDiffersFromLastDrawn() found unchanged: drops its commands.
    void skipFrame();

    // How many frames ago the window's back buffer was last shown: 1 when it still holds the
    // last frame drawn, 2 the one before that, 0 when unknown. The next frame drawn redraws
    // only the part of the window that changed since then (and leaves the rest as the buffer
    // has it); unknown ages redraw everything. Applies to one frame.
    void setBackBufferAge(int age) { _backBufferAge = age; }
    // The part of the window the last frame drawn changed, from its commands: the old and new
    // places of what moved, faded, appeared or went, and where render textures drawn into in
    // that frame are shown, as a few rectangles apart from each other (DamageRegion). The
    // whole viewport when that cannot be told (a first frame, a changed clear colour,
    // projection or texture, a command it cannot compare).
    const std::vector<PixelRect>& getDamagedRects() const { return _damagedRects; }
    // The part of the window the last frame drawn really redrew, rectangles apart from each
    // other: the viewport alone when it was redrawn whole (and the window with it, borders
    // included).
    const std::vector<PixelRect>& getRedrawnRects() const { return _redrawnRects; }
    // The boxes around those.
    const PixelRect& getDamagedRect() const { return _damagedRect; }
    const PixelRect& getRedrawnRect() const { return _redrawnRect; }
    bool isRedrawnInPart() const { return _redrawnInPart; }

    void setClearColor(const Color4F& clearColor) { _clearColor = clearColor; }
    const Color4F& getClearColor() const { return _clearColor; }

    // Frame statistics of the last render(): draw calls (batches), vertices, commands.
    ssize_t getDrawnBatches() const { return _drawnBatches; }
    ssize_t getDrawnVertices() const { return _drawnVertices; }
    ssize_t getProcessedCommands() const { return _processedCommands; }
    // Triangles the last render() left out of redrawn parts of the window because opaque art
    // drawn later in the frame covers such a part whole.
    ssize_t getHiddenTriangles() const { return _hiddenTriangles; }
    // Pixels the last frame drawn wrote to the window, over the pixels of the viewport: 1.0 is
    // every pixel written once. Estimated from the triangles' areas on screen.
    double getOverdraw() const { return _lastOverdraw; }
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
        // Window pixels the triangles cover, or for those drawn into a render texture their
        // box in its points.
        DamageRegion::Box bounds;
        // Where the triangles' texture is opaque (null: no texture).
        const OpaqueBlocks* opaqueBlocks = nullptr;
    };

    struct RenderQueue {
        std::vector<QueuedCommand> commands;
    };

    // onScreen: the command draws into the window with the frame's projection, so that what
    // lies wholly outside the viewport can be left out.
    QueuedCommand snapshotTriangles(const TrianglesCommand& command, bool onScreen);
    // The window pixels covered by the world-space triangles just copied, and their box.
    double screenPixelsOf(int firstVertex, int vertexCount, int firstIndex, int indexCount, bool* outside,
                          DamageRegion::Box* box) const;
    Vec2 toWindowPixels(const Vec3& world) const;
    void sortQueue(int queueID);
    void visitQueue(int queueID);
    void processCommand(const QueuedCommand& queued);
    void appendTriangles(const QueuedCommand& queued);
    void drawPendingBatch();

    // A command of the last drawn frame as frameDiffersFromLastDrawn() compares it.
    struct DrawnCommand {
        int queue = 0;
        RenderCommand::Type type = RenderCommand::Type::UNKNOWN_COMMAND;
        float globalOrder = 0.0f;
        unsigned int textureID = 0;
        BlendFunc blend = BlendFunc::DISABLE;
        TrianglesCommand::Program program = TrianglesCommand::Program::POSITION_COLOR;
        int vertexCount = 0;
        int indexCount = 0;
        uint64_t stateKey = 0;
        // Not compared by ==: where the command's vertices and indices are in its frame's
        // description, and the window pixels it covers.
        int firstVertex = 0;
        int firstIndex = 0;
        DamageRegion::Box bounds;
        bool operator==(const DrawnCommand& o) const;
    };

    // The window queue of a frame as comparable records.
    struct FrameDescription {
        std::vector<DrawnCommand> commands;
        std::vector<V3F_C4B_T2F> vertices;
        std::vector<unsigned short> indices;
        bool drawsIntoRenderTextures = false;
        // Custom commands without a state key: what they do to the window is unknown.
        bool hasUnknownCommands = false;
    };

    // The queued commands as comparable records; false when the frame cannot be taken to look
    // like another with the same records (it draws into a render texture, or has a custom
    // command without a state key).
    bool describeQueued(FrameDescription* out) const;
    // Both records equal, vertices and indices included.
    bool sameCommand(const DrawnCommand& now, const DrawnCommand& before) const;
    void rememberDrawnFrame();

    // What the queued frame changes in the window, against the last frame drawn; needs
    // describeQueued(&_described) first.
    DamageRegion damageSinceLastDrawn() const;
    void addChangedCommands(DamageRegion* damage) const;
    void addChangedCommand(const DrawnCommand& command, DamageRegion* damage) const;
    void addRenderTextureChanges(DamageRegion* damage) const;
    // The box a render-texture pass drew into, in texture coordinates (0 to 1).
    DamageRegion::Box passTexels(const GroupCommand& group, int queueID) const;
    // Where `texels` of the command's texture show in the window.
    DamageRegion::Box windowBoxOfTexels(const DrawnCommand& command, const DamageRegion::Box& texels) const;
    // For each redrawn rectangle, the last command of the (sorted) window queue that hides all
    // of it: what is drawn before that command there is never seen.
    void findHidingCommands();
    // Whether the command is a quad that leaves no pixel of `rect` showing what lies under it.
    bool hidesAllOf(const QueuedCommand& command, const PixelRect& rect) const;
    // Whether the quad's corners lie at or beyond the rectangle's, so that it covers every pixel.
    // `window`: the quad's four vertices in window pixels.
    bool quadContains(const QueuedCommand& command, const Vec2 (&window)[4], const PixelRect& rect) const;
    // Whether every texel the quad shows inside `rect` is opaque.
    bool showsOnlyOpaqueTexels(const QueuedCommand& command, const Vec2 (&window)[4], const PixelRect& rect) const;
    // Where in each redrawn rectangle the pending batch starts: after what is hidden there.
    void startInRedrawnRects(const DrawBatch& batch);
    // Clears what the frame redraws of the window, but for the parts a quad hides.
    void clearWindow();
    // Sets the window clip of the frame about to be drawn from what changed and the back
    // buffer's age.
    void clipToDamage(const DamageRegion& damage);

    std::unique_ptr<RenderBackend> _backend;
    std::vector<RenderQueue> _queues;  // 0 is the main queue; the rest are groups
    int _queuesInUse = 1;
    std::vector<int> _groupStack;
    std::vector<std::function<void()>> _afterRenderCallbacks;

    std::vector<V3F_C4B_T2F> _queuedVertices;  // world-space copies of queued triangles
    std::vector<unsigned short> _queuedIndices;
    mutable std::vector<Vec2> _screenPoints;  // scratch of screenPixelsOf()
    std::vector<V3F_C4B_T2F> _batchVertices;
    std::vector<unsigned short> _batchIndices;
    bool _hasBatch = false;
    unsigned int _batchTexture = 0;
    BlendFunc _batchBlend = BlendFunc::DISABLE;
    TrianglesCommand::Program _batchProgram = TrianglesCommand::Program::POSITION_COLOR;
    DamageRegion::Box _batchBounds;    // of the pending batch's triangles
    bool _batchInWindowQueue = false;  // and whether they are in window pixels
    // The window queue's commands in the pending batch: the first, and where each starts
    // among the batch's indices.
    int _batchFirstCommand = 0;
    std::vector<int> _batchCommandStarts;
    std::vector<int> _clipFirstIndex;  // scratch of startInRedrawnRects()
    int _visitingQueue = 0;
    int _visitingCommand = -1;
    // Per redrawn rectangle, the window queue's last command hiding all of it, or -1.
    std::vector<int> _hiddenBelow;

    Color4F _clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    PixelRect _viewport;
    Mat4 _projection;
    bool _scissorEnabled = false;
    PixelRect _scissorRect;

    bool _clearPending = false;
    double _queuedScreenPixels = 0.0;
    double _lastOverdraw = 0.0;
    // The last frame drawn to the window, for frameDiffersFromLastDrawn().
    bool _lastFrameKnown = false;
    bool _drewOutsideFrame = false;
    mutable FrameDescription _described;  // the queued frame, scratch of describeQueued()
    FrameDescription _lastFrame;
    Color4F _lastClearColor;
    PixelRect _lastViewport;
    Mat4 _lastProjection;
    unsigned int _lastTextureGeneration = 0;
    int _backBufferAge = 0;
    DamageRegion _lastDamage;  // what the last frame drawn changed, for a back buffer two frames old
    std::vector<PixelRect> _damagedRects;
    std::vector<PixelRect> _redrawnRects;
    PixelRect _damagedRect;
    PixelRect _redrawnRect;
    bool _redrawnInPart = false;

    ssize_t _drawnBatches = 0;
    ssize_t _drawnVertices = 0;
    ssize_t _processedCommands = 0;
    ssize_t _hiddenTriangles = 0;
};

NS_CC_END
