/*
 * Clips drawing to a world-space rectangle by queueing two custom commands around the clipped
 * content. begin turns the rectangle into framebuffer pixels at once, but reads and saves the
 * renderer's current scissor state only when its command executes, so an enclosing clip's box is
 * already in force and the new box is cut to it. end restores exactly that saved state, so it must
 * execute after its own begin. Both commands and the saved state are members, so the object has to
 * outlive the frame's rendering.
 */
#include "ui/UIScissorClip.h"

#include <algorithm>
#include <cmath>

#include "2d/CCNode.h"
#include "base/CCDirector.h"
#include "platform/CCGLView.h"
#include "renderer/CCRenderer.h"

NS_CC_BEGIN
namespace ui {

Rect ScissorClip::worldBox(const Node* node, const Size& size)
{
    // All four corners are needed because rotation or skew can put any corner at an extreme.
    const Vec2 corners[4] = {Vec2(0, 0), Vec2(size.width, 0), Vec2(0, size.height), Vec2(size.width, size.height)};
    // Called every frame a clipping node is drawn: walk up the parents once, not per corner.
    const Mat4 nodeToWorld = node->getNodeToWorldTransform();
    // Sentinels that the first transformed corner always replaces.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vec2& corner : corners) {
        const Vec2 world = nodeToWorld.transformPoint(corner);
        minX = std::min(minX, world.x);
        minY = std::min(minY, world.y);
        maxX = std::max(maxX, world.x);
        maxY = std::max(maxY, world.y);
    }
    // For example, a 10 x 20 node rotated a quarter turn gives a 20 x 10 box.
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

namespace {

// Pixel coordinates for GL. A node scaled or moved beyond any screen (a hostile scene file can
// ask for that) must still give a representable integer; NaN gives 0.
int toPixel(float value)
{
    // 1 << 24 is 16777216. Clamping before the cast matters because converting an out-of-range
    // float to int is undefined behaviour. NaN is checked first because std::clamp lets NaN
    // through.
    constexpr float kLimit = 1 << 24;
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace

PixelRect ScissorClip::toPixels(const Rect& world)
{
    // Without a view, points are taken as pixels.
    GLView* view = Director::getInstance()->getOpenGLView();
    float scaleX = view ? view->getScaleX() : 1.0f;
    float scaleY = view ? view->getScaleY() : 1.0f;
    // The viewport origin is added after scaling, so it is already in pixels.
    Vec2 offset = view ? view->getViewPortRect().origin : Vec2::ZERO;
    PixelRect box;
    // Worked example: scale 2, zero offset, world x 10.3 with width 5.2 gives x = floor(20.6) = 20
    // and width = ceil(10.4) = 11.
    box.x = toPixel(std::floor(world.getMinX() * scaleX + offset.x));
    box.y = toPixel(std::floor(world.getMinY() * scaleY + offset.y));
    box.width = toPixel(std::ceil(world.size.width * scaleX));
    box.height = toPixel(std::ceil(world.size.height * scaleY));
    return box;
}

Rect ScissorClip::intersection(const Rect& a, const Rect& b)
{
    float left = std::max(a.getMinX(), b.getMinX());
    float bottom = std::max(a.getMinY(), b.getMinY());
    float right = std::min(a.getMaxX(), b.getMaxX());
    float top = std::min(a.getMaxY(), b.getMaxY());
    // When the rectangles do not meet, the size is zero, and the origin may lie outside both.
    return Rect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
}

void ScissorClip::begin(Renderer* renderer, float globalZOrder, const Rect& worldRect)
{
    PixelRect box = toPixels(worldRect);
    _beginCommand.init(globalZOrder);
    // The lambda captures this and runs at render time, so _wasEnabled and _saved describe the
    // state the renderer is in just before the clipped content.
    _beginCommand.func = [this, renderer, box]() {
        _wasEnabled = renderer->isScissorEnabled();
        _saved = renderer->getScissorRect();
        PixelRect inside = box;
        // Nesting example: an outer box (0, 0, 100, 100) and this box (50, 50, 100, 100) give (50,
        // 50, 50, 50). A box that misses the outer one gets zero size, so nothing draws.
        if (_wasEnabled) {
            int right = std::min(box.x + box.width, _saved.x + _saved.width);
            int top = std::min(box.y + box.height, _saved.y + _saved.height);
            inside.x = std::max(box.x, _saved.x);
            inside.y = std::max(box.y, _saved.y);
            inside.width = std::max(0, right - inside.x);
            inside.height = std::max(0, top - inside.y);
        }
        renderer->setScissorEnabled(true);
        renderer->setScissorRect(inside.x, inside.y, inside.width, inside.height);
    };
    // The box decides what the clip does; the same box clips the same way.
    _beginCommand.setStateKey((static_cast<uint64_t>(static_cast<uint16_t>(box.x)) << 48) ^
                              (static_cast<uint64_t>(static_cast<uint16_t>(box.y)) << 32) ^
                              (static_cast<uint64_t>(static_cast<uint16_t>(box.width)) << 16) ^
                              static_cast<uint64_t>(static_cast<uint16_t>(box.height)));
    // The command is a member, so its address stays valid until the renderer executes it.
    renderer->addCommand(&_beginCommand);
}

void ScissorClip::end(Renderer* renderer, float globalZOrder)
{
    _endCommand.init(globalZOrder);
    _endCommand.func = [this, renderer]() {
        // Puts back both the rectangle and the on/off flag that the paired begin read, even when
        // scissoring had been off.
        renderer->setScissorRect(_saved.x, _saved.y, _saved.width, _saved.height);
        renderer->setScissorEnabled(_wasEnabled);
    };
    _endCommand.setStateKey(0);  // puts back what its begin found
    renderer->addCommand(&_endCommand);
}

}  // namespace ui
NS_CC_END
