/*
 * Collects drawing into numbered queues during the visit and draws them in render(). Queue 0 is
 * the window; each group command gets a fresh queue for its pass. Triangle commands are copied at
 * queue time: vertices are moved into world space onto shared arrays, and commands that would
 * change no pixel or lie wholly off screen are dropped. When clear() has marked a new frame,
 * render() compares the window queue with the last frame drawn to find what changed. It clips the
 * window to that region, notes quads that hide whole redrawn rectangles, and clears. It then walks
 * the queues, merging consecutive triangles with the same texture, blend and program into batches
 * for the back end. Custom commands and every state setter draw the pending batch first. clean()
 * empties the queues after each render() or skipFrame(), and after-render callbacks run last with
 * the window framebuffer bound.
 */
#include "renderer/CCRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/CCConsole.h"
#include "renderer/CCTexture2D.h"
#include "renderer/GLRenderBackend.h"
#include "renderer/NoGLRenderBackend.h"

NS_CC_BEGIN

Renderer::Renderer() : _backend(std::make_unique<NoGLRenderBackend>()), _queues(1)
{
    _batchVertices.reserve(VBO_SIZE);
    _batchIndices.reserve(INDEX_VBO_SIZE);
}

Renderer::~Renderer() = default;

// Needs a GL context already current, as createWindowWithGLContext leaves one. Without one, or
// when the GL back end fails its set-up, the no-GL back end is used, so the engine still runs and
// draws no pixels.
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

void Renderer::useNoGLBackend() { _backend = std::make_unique<NoGLRenderBackend>(); }

bool Renderer::isDrawingPixels() const { return _backend->drawsPixels(); }

// Commands go to the innermost open group's queue, or to the window's queue 0 when no group is
// open.
void Renderer::addCommand(RenderCommand* command) { addCommand(command, _groupStack.empty() ? 0 : _groupStack.back()); }

void Renderer::addCommand(RenderCommand* command, int renderQueueID)
{
    // Queue IDs are valid only below _queuesInUse, which clean() resets to 1 after every frame. An
    // ID kept from an earlier frame is refused and logged; it is never written into another pass's
    // queue.
    if (!command || renderQueueID < 0 || renderQueueID >= _queuesInUse) {
        log("Renderer: command for an unknown render queue %d ignored", renderQueueID);
        return;
    }
    QueuedCommand queued;
    // Triangle data is copied now, so later changes to the command's arrays do not reach this
    // frame. An entry with vertexCount 0 means there is nothing worth drawing, and it is not
    // queued.
    if (command->getType() == RenderCommand::Type::TRIANGLES_COMMAND) {
        queued = snapshotTriangles(*static_cast<TrianglesCommand*>(command), renderQueueID == 0);
        if (queued.vertexCount == 0) return;
    } else {
        if (command->getType() == RenderCommand::Type::GROUP_COMMAND) {
            // A render texture may open its group several times before a frame is drawn.
            queued.groupQueue = createRenderQueue();
            static_cast<GroupCommand*>(command)->_renderQueueID = queued.groupQueue;
        }
        // Other commands are kept by pointer only, so they must stay alive until render() runs
        // them.
        queued.command = command;
        queued.type = command->getType();
        queued.globalOrder = command->getGlobalOrder();
    }
    _queues[renderQueueID].commands.push_back(queued);
}

namespace {

// Blending that leaves the target as it is when the source's alpha is 0 (and, for ONE, its
// colour too, as with premultiplied alpha).
bool leavesTargetUnchangedAt(const BlendFunc& blend, const V3F_C4B_T2F* vertices, int count)
{
    // The destination factor ONE_MINUS_SRC_ALPHA keeps all of the target at alpha 0. The source
    // factor must then add nothing: ZERO and SRC_ALPHA give 0 at alpha 0, but ONE adds the colour
    // itself, so it must be black. Example: a sprite faded to opacity 0 with {SRC_ALPHA,
    // ONE_MINUS_SRC_ALPHA} is dropped.
    if (blend.dst != GL_ONE_MINUS_SRC_ALPHA) return false;
    for (int i = 0; i < count; ++i) {
        const Color4B& c = vertices[i].colors;
        if (c.a != 0) return false;
        if (blend.src == GL_ONE && (c.r != 0 || c.g != 0 || c.b != 0)) return false;
        if (blend.src != GL_ONE && blend.src != GL_SRC_ALPHA && blend.src != GL_ZERO) return false;
    }
    return true;
}

// Source-over blending, which an opaque source drawn at full opacity simply overwrites.
bool isSourceOver(const BlendFunc& blend)
{
    return blend.dst == GL_ONE_MINUS_SRC_ALPHA && (blend.src == GL_ONE || blend.src == GL_SRC_ALPHA);
}

bool allFullyOpaque(const V3F_C4B_T2F* vertices, int count)
{
    for (int i = 0; i < count; ++i) {
        if (vertices[i].colors.a != 255) return false;
    }
    return true;
}

}  // namespace

// Appends the command's vertices, moved into world space by its model-view, and its indices to the
// frame's shared arrays. The returned entry refers to them by offset. An entry with vertexCount 0
// means nothing is queued.
Renderer::QueuedCommand Renderer::snapshotTriangles(const TrianglesCommand& command, bool onScreen)
{
    QueuedCommand queued;
    const int vertexCount = command.getVertexCount();
    const int indexCount = command.getIndexCount();
    // Empty or missing data gives an empty entry. So does more than one draw call can hold:
    // VBO_SIZE vertices or INDEX_VBO_SIZE indices.
    if (vertexCount <= 0 || indexCount <= 0 || !command.getVertices() || !command.getIndices()) return queued;
    if (vertexCount > VBO_SIZE || indexCount > INDEX_VBO_SIZE) {
        log("Renderer: %d vertices do not fit one draw call, skipped", vertexCount);
        return queued;
    }
    const V3F_C4B_T2F* source = command.getVertices();
    // Fully transparent: drawing it would change no pixel.
    if (leavesTargetUnchangedAt(command.getBlendType(), source, vertexCount)) return queued;

    queued.type = RenderCommand::Type::TRIANGLES_COMMAND;
    queued.globalOrder = command.getGlobalOrder();
    queued.textureID = command.getTextureID();
    queued.blend = command.getBlendType();
    queued.program = command.getProgram();
    queued.opaqueBlocks = command.getOpaqueBlocks();
    // An opaque image or plain colour at full opacity covers what is below: no need to read it
    // back to blend.
    const bool opaqueSource = command.isTextureOpaque() || queued.program == TrianglesCommand::Program::POSITION_COLOR;
    // With blending off, hidesAllOf can treat the quad as replacing what it covers. Example: a
    // POSITION_COLOR rectangle at alpha 255 with {ONE, ONE_MINUS_SRC_ALPHA} becomes DISABLE.
    if (opaqueSource && isSourceOver(queued.blend) && allFullyOpaque(source, vertexCount)) {
        queued.blend = BlendFunc::DISABLE;
    }
    // Offsets are kept rather than pointers, because the arrays may grow and move as later
    // commands are queued.
    queued.firstVertex = static_cast<int>(_queuedVertices.size());
    queued.vertexCount = vertexCount;
    queued.firstIndex = static_cast<int>(_queuedIndices.size());
    queued.indexCount = indexCount;

    const Mat4& mv = command.getModelView();
    for (int i = 0; i < vertexCount; ++i) {
        V3F_C4B_T2F vertex = source[i];
        mv.transformPoint(&vertex.vertices);
        _queuedVertices.push_back(vertex);
    }
    _queuedIndices.insert(_queuedIndices.end(), command.getIndices(), command.getIndices() + indexCount);
    // Commands in render-texture queues keep their bounds in world units, the target's points,
    // which passTexels reads. Only the window's queue is measured in window pixels and culled.
    if (!onScreen) {
        for (int i = 0; i < vertexCount; ++i) {
            const Vec3& point = _queuedVertices[static_cast<size_t>(queued.firstVertex + i)].vertices;
            queued.bounds.add(point.x, point.y);
        }
    } else {
        bool outside = false;
        const double pixels =
            screenPixelsOf(queued.firstVertex, vertexCount, queued.firstIndex, indexCount, &outside, &queued.bounds);
        if (outside) {
            // Wholly off the screen: not submitted.
            _queuedVertices.resize(static_cast<size_t>(queued.firstVertex));
            _queuedIndices.resize(static_cast<size_t>(queued.firstIndex));
            return QueuedCommand();
        }
        // This sum, over the viewport's area, is the overdraw that render() reports.
        _queuedScreenPixels += pixels;
    }
    return queued;
}

// Projects a world point with the current projection, divides by w (a w of 0 counts as 1) and maps
// -1..1 onto the viewport. Example: viewport {0,0,800,600} and a clip point at (0,0) give
// (400,300).
Vec2 Renderer::toWindowPixels(const Vec3& world) const
{
    Vec4 clip(world.x, world.y, world.z, 1.0f);
    _projection.transformVector(&clip);
    const float w = clip.w != 0.0f ? clip.w : 1.0f;
    return Vec2(_viewport.x + (clip.x / w + 1.0f) * 0.5f * _viewport.width,
                _viewport.y + (clip.y / w + 1.0f) * 0.5f * _viewport.height);
}

// Grows `box` to the vertices' window-pixel bounds. Returns the summed triangle area in pixels,
// scaled by the share of the box inside the viewport. Sets *outside when the box misses a
// non-empty viewport entirely. The member _screenPoints serves as scratch, so calls need not
// allocate.
double Renderer::screenPixelsOf(int firstVertex, int vertexCount, int firstIndex, int indexCount, bool* outside,
                                DamageRegion::Box* box) const
{
    // Window pixels of each vertex, through the projection and the viewport.
    std::vector<Vec2>& points = _screenPoints;
    points.resize(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vec2 point = toWindowPixels(_queuedVertices[static_cast<size_t>(firstVertex + i)].vertices);
        points[static_cast<size_t>(i)] = point;
        box->add(point.x, point.y);
    }
    const float minX = box->left, minY = box->bottom, maxX = box->right, maxY = box->top;
    const float left = static_cast<float>(_viewport.x), bottom = static_cast<float>(_viewport.y);
    const float right = left + _viewport.width, top = bottom + _viewport.height;
    *outside =
        _viewport.width > 0 && _viewport.height > 0 && (maxX <= left || minX >= right || maxY <= bottom || minY >= top);
    if (*outside) return 0.0;
    double area = 0.0;
    // Indices are read three at a time as separate triangles; a trailing partial triangle is
    // ignored.
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const Vec2& a = points[_queuedIndices[static_cast<size_t>(firstIndex + i)]];
        const Vec2& b = points[_queuedIndices[static_cast<size_t>(firstIndex + i + 1)]];
        const Vec2& c = points[_queuedIndices[static_cast<size_t>(firstIndex + i + 2)]];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    // Partly off the screen: count the part of the bounding box that is on it.
    const double boxArea = static_cast<double>(maxX - minX) * (maxY - minY);
    if (boxArea > 0.0) {
        const double inside = static_cast<double>(std::max(0.0f, std::min(maxX, right) - std::max(minX, left))) *
                              std::max(0.0f, std::min(maxY, top) - std::max(minY, bottom));
        // Example: a box 100 wide whose left 40 pixels lie past the viewport's left edge keeps 60%
        // of its area. A box of zero area keeps the whole sum.
        area *= std::min(1.0, inside / boxArea);
    }
    return area;
}

// Lets a render texture add to the pass it just closed. This works only if `group` is the last
// command of the current queue and `closing` is the last command of the group's queue. Then
// `closing` is removed and the group's queue is pushed as pushGroup would, so it needs a matching
// popGroup(). In every other case it returns false and changes nothing.
bool Renderer::reopenLastGroup(GroupCommand* group, RenderCommand* closing)
{
    const int current = _groupStack.empty() ? 0 : _groupStack.back();
    const auto& outer = _queues[current].commands;
    if (outer.empty() || outer.back().command != group) return false;
    const int inner = outer.back().groupQueue;
    if (inner <= 0 || inner >= _queuesInUse) return false;
    auto& commands = _queues[inner].commands;
    if (commands.empty() || commands.back().command != closing) return false;
    commands.pop_back();
    _groupStack.push_back(inner);
    return true;
}

// Not checked here: an ID that is not a live queue makes later addCommand calls be refused and
// logged.
void Renderer::pushGroup(int renderQueueID) { _groupStack.push_back(renderQueueID); }

void Renderer::popGroup()
{
    // An unmatched pop is ignored.
    if (!_groupStack.empty()) _groupStack.pop_back();
}

// Queue slots are reused across frames: the vector only grows, and a reused slot is emptied before
// it is handed out. IDs run upward from 1 in the order groups are added.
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
    // updates) stay queued: they are drawn by this frame's render(). The clear itself waits
    // for render(), so that a frame left undrawn touches nothing.
    _clearPending = true;
}

// Resets everything a frame queued, the group stack included, so a group left open does not carry
// into the next frame. The queue slots themselves stay for createRenderQueue to reuse.
void Renderer::clean()
{
    _queuedScreenPixels = 0.0;
    for (int i = 0; i < _queuesInUse; ++i) _queues[i].commands.clear();
    _queuesInUse = 1;
    _groupStack.clear();
    _queuedVertices.clear();
    _queuedIndices.clear();
    _batchVertices.clear();
    _batchIndices.clear();
    _batchCommandStarts.clear();
    _hasBatch = false;
}

void Renderer::render()
{
    _drawnBatches = 0;
    _drawnVertices = 0;
    _processedCommands = 0;
    _hiddenTriangles = 0;
    // Sorted first because findHidingCommands and startInRedrawnRects index commands in sorted
    // order. visitQueue then walks queue 0 in that same order without sorting it again.
    sortQueue(0);
    // Only a frame that called clear() is drawn as a new window frame, with its damage worked out,
    // the window clipped to it and cleared.
    if (_clearPending) {
        _clearPending = false;
        _backend->beginFrame();
        _backend->bindFramebuffer(0);
        _backend->setViewport(_viewport);
        // describeQueued must come before damageSinceLastDrawn, which reads _described and
        // compares it with _lastFrame. rememberDrawnFrame swaps the two, so it must come after
        // both.
        describeQueued(&_described);
        clipToDamage(damageSinceLastDrawn());
        // Must come before clearWindow, which skips clearing rectangles a quad will cover.
        findHidingCommands();
        clearWindow();
        rememberDrawnFrame();
        // Example: 960,000 queued on-screen pixels on an 800x600 viewport give an overdraw of 2.0.
        const double screen = static_cast<double>(_viewport.width) * _viewport.height;
        _lastOverdraw = screen > 0.0 ? _queuedScreenPixels / screen : 0.0;
    } else if (_queuesInUse > 1 || !_queues[0].commands.empty()) {
        // Drawn straight away (a render texture filled from an input handler): whatever the
        // window shows next may sample it.
        _drewOutsideFrame = true;
    }
    _backend->setViewport(_viewport);
    visitQueue(0);
    drawPendingBatch();
    // The window clip and the hiding table apply only to this frame's window drawing. They are
    // dropped before clean() and before the callbacks run.
    _backend->setWindowClip(false, {});
    _hiddenBelow.clear();
    clean();
    if (!_afterRenderCallbacks.empty()) {
        // The list is moved out before the callbacks run, so a callback that adds another queues
        // it for the next render() and not for this loop.
        auto callbacks = std::move(_afterRenderCallbacks);
        _afterRenderCallbacks.clear();
        _backend->bindFramebuffer(0);
        for (auto& callback : callbacks) callback();
    }
}

// Drops everything queued and the pending clear without calling the back end. The last frame drawn
// stays the reference for the next damage comparison.
void Renderer::skipFrame()
{
    _clearPending = false;
    clean();
}

void Renderer::clipToDamage(const DamageRegion& damage)
{
    // The back buffer holds the last frame drawn, or the one before: redrawing what changed
    // since then makes it the new frame. Anything else is redrawn whole.
    DamageRegion redraw = damage;
    // Example: at buffer age 2, a sprite that moved this frame and another that moved last frame
    // are both redrawn, since the buffer lacks last frame's change.
    if (_backBufferAge == 2) {
        redraw.add(_lastDamage);
    } else if (_backBufferAge != 1) {
        redraw.setWhole();
    }
    // A buffer of unknown content may come back as the one two frames old: then nothing it
    // held can be relied on.
    _lastDamage = damage;
    if (_backBufferAge != 1 && _backBufferAge != 2) _lastDamage.setWhole();
    // Reset after each use: an age not reported again before the next frame counts as unknown, and
    // that frame is redrawn whole.
    _backBufferAge = 0;

    // One pixel more on each side: edges of triangles and filtered texels may reach into it.
    const int margin = 1;
    // _damagedRects covers what changed this frame. _redrawnRects also covers what the back buffer
    // lacks, and is what the back end gets clipped to.
    _damagedRects = damage.toPixels(_viewport, margin);
    _redrawnRects = redraw.toPixels(_viewport, margin);
    _damagedRect = DamageRegion::boundsOf(_damagedRects, _viewport);
    _redrawnRect = DamageRegion::boundsOf(_redrawnRects, _viewport);
    // A whole redraw switches the clip off rather than setting one window-sized box.
    _redrawnInPart = !redraw.isWhole();
    _backend->setWindowClip(_redrawnInPart, _redrawnRects);
}

// A whole redraw clears everything. Otherwise only the redrawn rectangles that no early quad hides
// are cleared. If none is hidden, the current clip is used as is. If some are, the clip is
// narrowed for the clear and then restored. If all are hidden, nothing is cleared.
void Renderer::clearWindow()
{
    if (!_redrawnInPart) {
        _backend->clear(_clearColor);
        return;
    }
    // Where a quad hides all of a rectangle, clearing it first would be work thrown away.
    std::vector<PixelRect> uncovered;
    for (size_t i = 0; i < _redrawnRects.size(); ++i) {
        if (_hiddenBelow[i] < 0) uncovered.push_back(_redrawnRects[i]);
    }
    if (uncovered.size() == _redrawnRects.size()) {
        _backend->clear(_clearColor);
    } else if (!uncovered.empty()) {
        _backend->setWindowClip(true, uncovered);
        _backend->clear(_clearColor);
        _backend->setWindowClip(true, _redrawnRects);
    }
}

void Renderer::findHidingCommands()
{
    // -1 marks a rectangle no quad hides. Any other value is the sorted window-queue index of the
    // last quad found hiding it. The list is empty when the window is redrawn whole, which turns
    // the per-rectangle start indices off.
    _hiddenBelow.assign(_redrawnInPart ? _redrawnRects.size() : 0, -1);
    const auto& commands = _queues[0].commands;
    for (size_t i = 0; i < commands.size(); ++i) {
        // A render-texture pass draws into its texture only. What a custom command does to the
        // window (a scissor, say) is not known here: only quads drawn before any are trusted.
        if (commands[i].type == RenderCommand::Type::GROUP_COMMAND) continue;
        // Stops at the first command other than triangles or a group, so every hider recorded
        // comes before any custom command.
        if (commands[i].type != RenderCommand::Type::TRIANGLES_COMMAND) break;
        for (size_t r = 0; r < _hiddenBelow.size(); ++r) {
            if (hidesAllOf(commands[i], _redrawnRects[r])) _hiddenBelow[r] = static_cast<int>(i);
        }
    }
}

// Only a quad of four vertices and six indices is tested, with the cheapest checks first.
bool Renderer::hidesAllOf(const QueuedCommand& command, const PixelRect& rect) const
{
    if (command.type != RenderCommand::Type::TRIANGLES_COMMAND || command.vertexCount != 4 || command.indexCount != 6) {
        return false;
    }
    // Its box first: most quads miss most rectangles.
    const DamageRegion::Box& box = command.bounds;
    // The bounds may fall up to half a pixel short of each edge, since the rectangle's outer pixel
    // centres still lie within them.
    if (box.left > static_cast<float>(rect.x) + 0.5f || box.bottom > static_cast<float>(rect.y) + 0.5f ||
        box.right < static_cast<float>(rect.x + rect.width) - 0.5f ||
        box.top < static_cast<float>(rect.y + rect.height) - 0.5f) {
        return false;
    }
    // Written without blending, it replaces what it covers; blended over at full opacity, so
    // does any part showing opaque colour: a plain colour, or texels opaque there.
    const bool replaces = command.blend == BlendFunc::DISABLE;
    if (!replaces && !(isSourceOver(command.blend) &&
                       allFullyOpaque(&_queuedVertices[static_cast<size_t>(command.firstVertex)], 4))) {
        return false;
    }
    Vec2 window[4];
    for (int i = 0; i < 4; ++i) {
        window[i] = toWindowPixels(_queuedVertices[static_cast<size_t>(command.firstVertex + i)].vertices);
    }
    if (!quadContains(command, window, rect)) return false;
    // A quad drawn without blending, or a plain colour at full opacity, hides the rectangle once
    // its shape covers it. A textured one also needs every texel it shows there to be opaque,
    // which only its opaque-block map can tell.
    if (replaces || command.program == TrianglesCommand::Program::POSITION_COLOR) return true;
    return command.opaqueBlocks && showsOnlyOpaqueTexels(command, window, rect);
}

bool Renderer::quadContains(const QueuedCommand& command, const Vec2 (&window)[4], const PixelRect& rect) const
{
    // Each vertex at or beyond its own corner of the rectangle (a bit for right, one for top) ...
    const float slack = 0.25f;  // pixel centres lie half a pixel in
    const float left = static_cast<float>(rect.x) + slack, bottom = static_cast<float>(rect.y) + slack;
    const float right = static_cast<float>(rect.x + rect.width) - slack;
    const float top = static_cast<float>(rect.y + rect.height) - slack;
    // Corner codes: 0 is bottom-left, 1 bottom-right, 2 top-left, 3 top-right. With four vertices,
    // seen == 0xF means each code appears exactly once.
    int corners[4];
    int seen = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2& at = window[i];
        const bool atLeft = at.x <= left, atRight = at.x >= right, atBottom = at.y <= bottom, atTop = at.y >= top;
        // A vertex within the rectangle's span on either axis is beyond no corner, so the
        // rectangle cannot be wholly inside.
        if (atLeft == atRight || atBottom == atTop) return false;
        corners[i] = (atRight ? 1 : 0) | (atTop ? 2 : 0);
        seen |= 1 << corners[i];
    }
    if (seen != 0xF) return false;
    // ... and the two triangles split it along a diagonal: they share two opposite corners.
    const unsigned short* indices = &_queuedIndices[static_cast<size_t>(command.firstIndex)];
    int inFirst = 0, inSecond = 0;
    for (int i = 0; i < 3; ++i) {
        if (indices[i] >= 4 || indices[i + 3] >= 4) return false;
        inFirst |= 1 << corners[indices[i]];
        inSecond |= 1 << corners[indices[i + 3]];
    }
    const int shared = inFirst & inSecond;
    // Triangles sharing corners 0 and 3 give 0x9, and those sharing 1 and 2 give 0x6. Any other
    // split overlaps and leaves part of the rectangle uncovered.
    return (inFirst | inSecond) == 0xF && (shared == 0x9 || shared == 0x6);
}

// Builds the affine map from window pixels to texels (in the opaque map's size) from the first
// triangle and checks it fits all four vertices. It then maps the rectangle's corners through it
// and asks the opaque map about the texels covered, widened for filtering.
bool Renderer::showsOnlyOpaqueTexels(const QueuedCommand& command, const Vec2 (&window)[4], const PixelRect& rect) const
{
    const OpaqueBlocks& blocks = *command.opaqueBlocks;
    const V3F_C4B_T2F* vertices = &_queuedVertices[static_cast<size_t>(command.firstVertex)];
    Vec2 texel[4];
    for (int i = 0; i < 4; ++i) {
        texel[i] = Vec2(vertices[i].texCoords.u * static_cast<float>(blocks.getWidth()),
                        vertices[i].texCoords.v * static_cast<float>(blocks.getHeight()));
    }
    // The texel a window point shows, t = t0 + M (p - p0), from the first triangle's corners.
    const unsigned short* indices = &_queuedIndices[static_cast<size_t>(command.firstIndex)];
    const Vec2 p0 = window[indices[0]], t0 = texel[indices[0]];
    const Vec2 e1 = window[indices[1]] - p0, e2 = window[indices[2]] - p0;
    const Vec2 d1 = texel[indices[1]] - t0, d2 = texel[indices[2]] - t0;
    const float det = e1.x * e2.y - e1.y * e2.x;
    // A near-zero determinant means the first triangle is flat on screen, and no map can be found.
    if (std::fabs(det) < 1e-3f) return false;
    const float m00 = (d1.x * e2.y - d2.x * e1.y) / det, m01 = (d2.x * e1.x - d1.x * e2.x) / det;
    const float m10 = (d1.y * e2.y - d2.y * e1.y) / det, m11 = (d2.y * e1.x - d1.y * e2.x) / det;
    auto texelAt = [&](float x, float y) {
        return Vec2(t0.x + m00 * (x - p0.x) + m01 * (y - p0.y), t0.y + m10 * (x - p0.x) + m11 * (y - p0.y));
    };
    // The other triangle shows the same picture the same way (not folded or warped).
    const float tolerance = 0.05f;
    for (int i = 0; i < 4; ++i) {
        const Vec2 at = texelAt(window[i].x, window[i].y);
        if (std::fabs(at.x - texel[i].x) > tolerance || std::fabs(at.y - texel[i].y) > tolerance) return false;
    }
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    const float xs[2] = {static_cast<float>(rect.x), static_cast<float>(rect.x + rect.width)};
    const float ys[2] = {static_cast<float>(rect.y), static_cast<float>(rect.y + rect.height)};
    for (float x : xs) {
        for (float y : ys) {
            const Vec2 at = texelAt(x, y);
            minX = std::min(minX, at.x), maxX = std::max(maxX, at.x);
            minY = std::min(minY, at.y), maxY = std::max(maxY, at.y);
        }
    }
    // Huge texel ranges, which a nearly flat quad can give, would overflow the int conversion
    // below.
    if (minX < -1e6f || minY < -1e6f || maxX > 1e6f || maxY > 1e6f) return false;
    // Filtering blends the texels either side of a texel centre.
    const int left = static_cast<int>(std::floor(minX - 0.5f)), right = static_cast<int>(std::floor(maxX - 0.5f)) + 2;
    const int top = static_cast<int>(std::floor(minY - 0.5f)), bottom = static_cast<int>(std::floor(maxY - 0.5f)) + 2;
    return blocks.allOpaque(left, top, right, bottom);
}

// Compares everything except array offsets and bounds; sameCommand adds the vertex and index
// bytes.
bool Renderer::DrawnCommand::operator==(const DrawnCommand& o) const
{
    return type == o.type && globalOrder == o.globalOrder && textureID == o.textureID && blend == o.blend &&
           program == o.program && vertexCount == o.vertexCount && indexCount == o.indexCount && stateKey == o.stateKey;
}

// Fills `out` with the window queue as it will be drawn: triangle commands with their own copies
// of vertices and indices, and keyed custom commands with their key. Group commands and any other
// command are left out and only flagged. Returns false when such a flag means the frame cannot be
// compared by content alone.
bool Renderer::describeQueued(FrameDescription* out) const
{
    // The window's own queue: what is drawn into render textures shows only through their
    // pixels, which a pass into them changes (and that frame is drawn).
    out->commands.clear();
    out->vertices.clear();
    out->indices.clear();
    out->drawsIntoRenderTextures = false;
    out->hasUnknownCommands = false;
    for (const QueuedCommand& queued : _queues[0].commands) {
        DrawnCommand drawn;
        drawn.type = queued.type;
        drawn.globalOrder = queued.globalOrder;
        if (queued.type == RenderCommand::Type::TRIANGLES_COMMAND) {
            drawn.textureID = queued.textureID;
            drawn.blend = queued.blend;
            drawn.program = queued.program;
            drawn.vertexCount = queued.vertexCount;
            drawn.indexCount = queued.indexCount;
            drawn.firstVertex = static_cast<int>(out->vertices.size());
            drawn.firstIndex = static_cast<int>(out->indices.size());
            drawn.bounds = queued.bounds;
            out->vertices.insert(out->vertices.end(), _queuedVertices.begin() + queued.firstVertex,
                                 _queuedVertices.begin() + queued.firstVertex + queued.vertexCount);
            out->indices.insert(out->indices.end(), _queuedIndices.begin() + queued.firstIndex,
                                _queuedIndices.begin() + queued.firstIndex + queued.indexCount);
        } else if (queued.type == RenderCommand::Type::CUSTOM_COMMAND &&
                   static_cast<const CustomCommand*>(queued.command)->hasStateKey()) {
            drawn.stateKey = static_cast<const CustomCommand*>(queued.command)->getStateKey();
        } else if (queued.type == RenderCommand::Type::GROUP_COMMAND) {
            out->drawsIntoRenderTextures = true;
            continue;
        } else {
            out->hasUnknownCommands = true;
            continue;
        }
        out->commands.push_back(drawn);
    }
    return !out->drawsIntoRenderTextures && !out->hasUnknownCommands;
}

bool Renderer::sameCommand(const DrawnCommand& now, const DrawnCommand& before) const
{
    if (!(now == before)) return false;
    // The vertex bytes are compared, so any change to a position, colour or texture coordinate,
    // however small, counts.
    if (now.vertexCount > 0 && std::memcmp(&_described.vertices[static_cast<size_t>(now.firstVertex)],
                                           &_lastFrame.vertices[static_cast<size_t>(before.firstVertex)],
                                           static_cast<size_t>(now.vertexCount) * sizeof(V3F_C4B_T2F)) != 0) {
        return false;
    }
    return now.indexCount == 0 || std::memcmp(&_described.indices[static_cast<size_t>(now.firstIndex)],
                                              &_lastFrame.indices[static_cast<size_t>(before.firstIndex)],
                                              static_cast<size_t>(now.indexCount) * sizeof(unsigned short)) == 0;
}

void Renderer::rememberDrawnFrame()
{
    // Render-texture passes of this frame need not be seen again to draw the next one alike.
    std::swap(_lastFrame, _described);
    _lastFrameKnown = true;
    _drewOutsideFrame = false;
    _lastClearColor = _clearColor;
    _lastViewport = _viewport;
    _lastProjection = _projection;
    // One count stands for all texture contents; a later change to any texture makes the next
    // frame differ.
    _lastTextureGeneration = Texture2D::getContentGeneration();
}

bool Renderer::frameDiffersFromLastDrawn() const
{
    // Cheap checks come first. A frame differs if anything captured by rememberDrawnFrame changed,
    // if drawing happened outside a frame, or if callbacks are pending. This call also refills
    // _described.
    if (!_lastFrameKnown || _drewOutsideFrame || !_afterRenderCallbacks.empty()) return true;
    if (_lastTextureGeneration != Texture2D::getContentGeneration()) return true;
    if (!(_lastClearColor == _clearColor) || !(_lastViewport == _viewport) || !(_lastProjection == _projection)) {
        return true;
    }
    // A frame that draws into render textures always counts as changed here. damageSinceLastDrawn,
    // by contrast, works out the area such a frame affects.
    if (!describeQueued(&_described)) return true;
    if (_described.commands.size() != _lastFrame.commands.size()) return true;
    for (size_t i = 0; i < _described.commands.size(); ++i) {
        if (!sameCommand(_described.commands[i], _lastFrame.commands[i])) return true;
    }
    return false;
}

DamageRegion Renderer::damageSinceLastDrawn() const
{
    DamageRegion damage;
    // Texture contents are tracked as one count for all of them: which quads show a changed
    // texture is not known.
    if (!_lastFrameKnown || _drewOutsideFrame || !_afterRenderCallbacks.empty() || _described.hasUnknownCommands ||
        _lastTextureGeneration != Texture2D::getContentGeneration() || !(_lastClearColor == _clearColor) ||
        !(_lastViewport == _viewport) || !(_lastProjection == _projection)) {
        damage.setWhole();
        return damage;
    }
    // Reads _described as describeQueued last filled it for this frame. Render-texture passes are
    // only looked at while part of the window is still untouched.
    addChangedCommands(&damage);
    if (!damage.isWhole()) addRenderTextureChanges(&damage);
    return damage;
}

void Renderer::addChangedCommands(DamageRegion* damage) const
{
    const std::vector<DrawnCommand>& now = _described.commands;
    const std::vector<DrawnCommand>& before = _lastFrame.commands;
    // With equal counts, commands are paired by position, and each changed pair adds both the old
    // and the new bounds. So a moved sprite damages both where it was and where it is.
    if (now.size() == before.size()) {
        for (size_t i = 0; i < now.size(); ++i) {
            if (sameCommand(now[i], before[i])) continue;
            addChangedCommand(now[i], damage);
            addChangedCommand(before[i], damage);
        }
        return;
    }
    // Commands came or went: what lies between the equal beginnings and the equal ends of the
    // two frames changed.
    const size_t shorter = std::min(now.size(), before.size());
    size_t same = 0;
    while (same < shorter && sameCommand(now[same], before[same])) ++same;
    size_t sameAtEnd = 0;
    while (sameAtEnd < shorter - same &&
           sameCommand(now[now.size() - 1 - sameAtEnd], before[before.size() - 1 - sameAtEnd])) {
        ++sameAtEnd;
    }
    // Clips the same in both, in the same order, clip the same way: the triangles between them
    // are what changed.
    std::vector<uint64_t> clipsNow, clipsBefore;
    for (size_t i = same; i < now.size() - sameAtEnd; ++i) {
        if (now[i].type != RenderCommand::Type::TRIANGLES_COMMAND) clipsNow.push_back(now[i].stateKey);
    }
    for (size_t i = same; i < before.size() - sameAtEnd; ++i) {
        if (before[i].type != RenderCommand::Type::TRIANGLES_COMMAND) clipsBefore.push_back(before[i].stateKey);
    }
    if (clipsNow != clipsBefore) {
        damage->setWhole();
        return;
    }
    for (size_t i = same; i < now.size() - sameAtEnd; ++i) damage->add(now[i].bounds);
    for (size_t i = same; i < before.size() - sameAtEnd; ++i) damage->add(before[i].bounds);
}

void Renderer::addChangedCommand(const DrawnCommand& command, DamageRegion* damage) const
{
    if (command.type == RenderCommand::Type::TRIANGLES_COMMAND) {
        damage->add(command.bounds);
    } else {
        // A clip that came, went or changed: which pixels it now hides or shows is not tracked.
        damage->setWhole();
    }
}

// For each render-texture pass in the window queue, finds the texels it may have changed. It then
// damages the parts of window quads showing that texture where they sample those texels. A pass
// with no target set damages the whole window.
void Renderer::addRenderTextureChanges(DamageRegion* damage) const
{
    for (const QueuedCommand& queued : _queues[0].commands) {
        if (queued.type != RenderCommand::Type::GROUP_COMMAND) continue;
        const auto* group = static_cast<const GroupCommand*>(queued.command);
        if (group->getTargetTexture() == 0) {
            damage->setWhole();
            return;
        }
        const DamageRegion::Box texels = passTexels(*group, queued.groupQueue);
        if (texels.isEmpty()) continue;
        for (const DrawnCommand& command : _described.commands) {
            if (command.type == RenderCommand::Type::TRIANGLES_COMMAND &&
                command.textureID == group->getTargetTexture()) {
                damage->add(windowBoxOfTexels(command, texels));
            }
        }
    }
}

// Returns the part of the target, in texture coordinates 0..1, that a pass may have changed. That
// is the whole target when sizes or the queue are unknown, or when the pass holds anything but
// triangles and keyed custom commands. It is empty when the pass drew nothing. Example: triangles
// spanning x 10..30 on a 100-point, 200-pixel-wide target give u from 0.095 to 0.305.
DamageRegion::Box Renderer::passTexels(const GroupCommand& group, int queueID) const
{
    DamageRegion::Box whole;
    whole.add(0.0f, 0.0f);
    whole.add(1.0f, 1.0f);
    const Size& points = group.getTargetSizeInPoints();
    const Size& pixels = group.getTargetSizeInPixels();
    if (queueID <= 0 || queueID >= _queuesInUse || points.width <= 0 || points.height <= 0 || pixels.width <= 0 ||
        pixels.height <= 0) {
        return whole;
    }
    DamageRegion::Box drawn;
    for (const QueuedCommand& queued : _queues[static_cast<size_t>(queueID)].commands) {
        if (queued.type == RenderCommand::Type::TRIANGLES_COMMAND) {
            drawn.add(queued.bounds);
        } else if (queued.type != RenderCommand::Type::CUSTOM_COMMAND ||
                   !static_cast<const CustomCommand*>(queued.command)->hasStateKey()) {
            // A clear, a pass of its own, drawing by hand: any texel may have changed.
            return whole;
        }
    }
    if (drawn.isEmpty()) return drawn;
    // In texture coordinates, one texel more on each side for the edges of filtered samples.
    DamageRegion::Box texels;
    texels.add(drawn.left / points.width - 1.0f / pixels.width, drawn.bottom / points.height - 1.0f / pixels.height);
    texels.add(drawn.right / points.width + 1.0f / pixels.width, drawn.top / points.height + 1.0f / pixels.height);
    return texels.intersection(whole);
}

DamageRegion::Box Renderer::windowBoxOfTexels(const DrawnCommand& command, const DamageRegion::Box& texels) const
{
    // Sprites and the like map texture coordinates to the window by one affine map; found from
    // the first triangle and checked against every vertex. Anything else: the whole command.
    if (command.indexCount < 3) return command.bounds;
    const V3F_C4B_T2F* vertices = &_described.vertices[static_cast<size_t>(command.firstVertex)];
    const unsigned short* indices = &_described.indices[static_cast<size_t>(command.firstIndex)];
    for (int i = 0; i < command.indexCount; ++i) {
        if (indices[i] >= command.vertexCount) return command.bounds;
    }
    const V3F_C4B_T2F& a = vertices[indices[0]];
    const V3F_C4B_T2F& b = vertices[indices[1]];
    const V3F_C4B_T2F& c = vertices[indices[2]];
    const float du1 = b.texCoords.u - a.texCoords.u, dv1 = b.texCoords.v - a.texCoords.v;
    const float du2 = c.texCoords.u - a.texCoords.u, dv2 = c.texCoords.v - a.texCoords.v;
    const float det = du1 * dv2 - du2 * dv1;
    if (std::fabs(det) < 1e-9f) return command.bounds;
    const Vec2 pa = toWindowPixels(a.vertices), pb = toWindowPixels(b.vertices), pc = toWindowPixels(c.vertices);
    // window = pa + (u - ua) * alongU + (v - va) * alongV
    const Vec2 alongU = ((pb - pa) * dv2 - (pc - pa) * dv1) * (1.0f / det);
    const Vec2 alongV = ((pc - pa) * du1 - (pb - pa) * du2) * (1.0f / det);
    auto place = [&](float u, float v) { return pa + alongU * (u - a.texCoords.u) + alongV * (v - a.texCoords.v); };
    DamageRegion::Box sampled;
    for (int i = 0; i < command.vertexCount; ++i) {
        const V3F_C4B_T2F& vertex = vertices[i];
        // Each vertex must land within half a pixel of where the map puts it; otherwise the
        // command is not one flat affine image.
        if (place(vertex.texCoords.u, vertex.texCoords.v).distance(toWindowPixels(vertex.vertices)) > 0.5f) {
            return command.bounds;
        }
        sampled.add(vertex.texCoords.u, vertex.texCoords.v);
    }
    // Only texels the command samples matter; if it samples none of the changed ones, it adds no
    // damage.
    const DamageRegion::Box shown = texels.intersection(sampled);
    DamageRegion::Box box;
    if (shown.isEmpty()) return box;
    // The images of the four corners bound the mapped box, even when the map rotates or flips it.
    for (const Vec2& corner : {place(shown.left, shown.bottom), place(shown.right, shown.bottom),
                               place(shown.left, shown.top), place(shown.right, shown.top)}) {
        box.add(corner.x, corner.y);
    }
    return box.intersection(command.bounds);
}

void Renderer::addAfterRenderCallback(const std::function<void()>& callback)
{
    if (callback) _afterRenderCallbacks.push_back(callback);
}

// The sort is stable, so commands of equal global order keep their queueing order.
void Renderer::sortQueue(int queueID)
{
    auto& commands = _queues[queueID].commands;
    std::stable_sort(commands.begin(), commands.end(),
                     [](const QueuedCommand& a, const QueuedCommand& b) { return a.globalOrder < b.globalOrder; });
}

void Renderer::visitQueue(int queueID)
{
    // Saves and restores the queue and command being visited, so a group visited from inside
    // another queue hands them back. appendTriangles reads them to know whether a batch is in
    // window pixels and where each window command starts.
    const int outerQueue = _visitingQueue;
    const int outerCommand = _visitingCommand;
    _visitingQueue = queueID;
    // The window's queue is sorted by render() before it looks for hiding quads.
    if (queueID != 0) sortQueue(queueID);
    for (size_t i = 0; i < _queues[queueID].commands.size(); ++i) {
        _visitingCommand = static_cast<int>(i);
        processCommand(_queues[queueID].commands[i]);
    }
    _visitingQueue = outerQueue;
    _visitingCommand = outerCommand;
}

void Renderer::processCommand(const QueuedCommand& queued)
{
    ++_processedCommands;
    switch (queued.type) {
    case RenderCommand::Type::TRIANGLES_COMMAND: appendTriangles(queued); break;
    case RenderCommand::Type::CUSTOM_COMMAND:
        // The custom command may change state or draw by itself, so the batch built so far is
        // drawn before it.
        drawPendingBatch();
        static_cast<CustomCommand*>(queued.command)->execute();
        break;
    case RenderCommand::Type::GROUP_COMMAND: {
        if (queued.groupQueue > 0 && queued.groupQueue < _queuesInUse) visitQueue(queued.groupQueue);
        break;
    }
    default: break;
    }
}

void Renderer::appendTriangles(const QueuedCommand& queued)
{
    // A new batch starts when the texture, blend or program differs, or when the batch would pass
    // one draw call's vertex or index limit.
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
        _batchBounds = DamageRegion::Box();
        _batchInWindowQueue = true;
    }
    _batchBounds.add(queued.bounds);
    // Only the window's own queue has its bounds in window pixels.
    if (_visitingQueue != 0) _batchInWindowQueue = false;
    if (_visitingQueue == 0) {
        // One start per window-queue command from the batch's first on (one that added nothing
        // starts where the next does).
        if (_batchCommandStarts.empty()) _batchFirstCommand = _visitingCommand;
        // _batchCommandStarts[k] is where window command _batchFirstCommand + k begins among the
        // batch's indices. Example: commands 5, 6 and 8, appended with 0, 6 and 12 indices already
        // in the batch, give [0, 6, 12, 12]. Command 7 added nothing and so starts where 8 does.
        while (_batchFirstCommand + static_cast<int>(_batchCommandStarts.size()) <= _visitingCommand) {
            _batchCommandStarts.push_back(static_cast<int>(_batchIndices.size()));
        }
    }
    // Indices are rebased onto the batch's vertices. Example: a quad arriving with 8 vertices
    // already in the batch has its index 0 stored as 8.
    const auto base = static_cast<unsigned short>(_batchVertices.size());
    _batchVertices.insert(_batchVertices.end(), _queuedVertices.begin() + queued.firstVertex,
                          _queuedVertices.begin() + queued.firstVertex + queued.vertexCount);
    for (int i = 0; i < queued.indexCount; ++i) {
        _batchIndices.push_back(static_cast<unsigned short>(base + _queuedIndices[queued.firstIndex + i]));
    }
}

void Renderer::drawPendingBatch()
{
    // Hands the merged batch to the back end and empties it. Every state setter calls it first, so
    // no batch spans a change of state.
    if (!_hasBatch) return;
    DrawBatch batch;
    batch.textureID = _batchTexture;
    batch.blend = _batchBlend;
    batch.program = _batchProgram;
    batch.vertices = _batchVertices.data();
    batch.vertexCount = static_cast<int>(_batchVertices.size());
    batch.indices = _batchIndices.data();
    batch.indexCount = static_cast<int>(_batchIndices.size());
    // Example: bounds from 10.4 to 99.6 give a reach from 9 to 101, which is 92 pixels wide.
    if (_batchInWindowQueue && !_batchBounds.isEmpty()) {
        // Whole pixels around the triangles, and one more for their edges.
        const float left = std::floor(_batchBounds.left) - 1.0f, bottom = std::floor(_batchBounds.bottom) - 1.0f;
        const float right = std::ceil(_batchBounds.right) + 1.0f, top = std::ceil(_batchBounds.top) + 1.0f;
        // Beyond what an int holds: simply not known.
        const float limit = 1e9f;
        if (left > -limit && bottom > -limit && right < limit && top < limit) {
            batch.reachKnown = true;
            batch.reach = PixelRect{static_cast<int>(left), static_cast<int>(bottom), static_cast<int>(right - left),
                                    static_cast<int>(top - bottom)};
        }
    }
    // Start indices per rectangle apply only to window batches, and only while the window is
    // redrawn in parts.
    if (_batchInWindowQueue && !_hiddenBelow.empty()) {
        startInRedrawnRects(batch);
        // Points into _clipFirstIndex, which the next batch drawn overwrites.
        batch.clipFirstIndex = _clipFirstIndex.data();
        batch.clipFirstIndexCount = _clipFirstIndex.size();
    }
    _backend->draw(batch, _projection);
    ++_drawnBatches;
    _drawnVertices += batch.vertexCount;
    _batchVertices.clear();
    _batchIndices.clear();
    _batchCommandStarts.clear();
    _hasBatch = false;
}

// Works out, for each redrawn rectangle, where drawing this batch starts. The start is 0 when the
// hider comes at or before the batch's first command, or when there is none. It is the hider's own
// start when the hider is inside the batch. It is the batch's end, skipping all of it there, when
// the hider comes later. Example: batch commands 3..5 with starts [0, 6, 12] and hider 4 give 6,
// so 2 triangles are hidden.
void Renderer::startInRedrawnRects(const DrawBatch& batch)
{
    // The batch's commands in the window queue, and where each starts among its indices.
    const int first = _batchFirstCommand;
    const int last = first + static_cast<int>(_batchCommandStarts.size()) - 1;
    _clipFirstIndex.assign(_hiddenBelow.size(), 0);
    for (size_t i = 0; i < _hiddenBelow.size(); ++i) {
        const int hiding = _hiddenBelow[i];
        if (hiding <= first) continue;
        const int start = hiding > last ? batch.indexCount : _batchCommandStarts[static_cast<size_t>(hiding - first)];
        _clipFirstIndex[i] = start;
        // Hidden triangles are counted only for rectangles the batch can reach.
        if (!batch.reachKnown || batch.reach.meets(_redrawnRects[i])) _hiddenTriangles += start / 3;
    }
}

// Draws the batch built so far, for callers that issue their own drawing next.
void Renderer::flush() { drawPendingBatch(); }

void Renderer::setViewport(int x, int y, int width, int height)
{
    // The batch built so far was meant for the old viewport, so it is drawn before the change.
    drawPendingBatch();
    _viewport = PixelRect{x, y, width, height};
    _backend->setViewport(_viewport);
}

void Renderer::setProjectionMatrix(const Mat4& projection)
{
    drawPendingBatch();
    // Applied when batches are drawn, and also read by toWindowPixels while commands are queued.
    // Triangles queued after a change are culled and measured with the new projection.
    _projection = projection;
}

void Renderer::setScissorEnabled(bool enabled)
{
    drawPendingBatch();
    _scissorEnabled = enabled;
    // The enabled state and the box are kept separately, and each change sends both.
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
    // Clears the framebuffer that is bound; in the window, only inside the current window clip.
    _backend->clear(color);
}

NS_CC_END
