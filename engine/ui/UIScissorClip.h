#pragma once
// Limits what is drawn between begin() and end() to a rectangle of world points, by a scissor
// box that also stays inside any box already in force, so clipped views can nest. Clipping
// layouts and scroll views share it.
#include "math/CCGeometry.h"
#include "renderer/CCCustomCommand.h"
#include "renderer/CCRenderBackend.h"

NS_CC_BEGIN
class Node;
class Renderer;

namespace ui {

class ScissorClip {
public:
    // The axis-aligned bounds, in world points, of the box (0, 0, size) in `node`'s space.
    static Rect worldBox(const Node* node, const Size& size);
    // World points to framebuffer pixels through the view's scale and viewport.
    static PixelRect toPixels(const Rect& world);
    // The part of `a` inside `b` (zero-sized when they do not meet).
    static Rect intersection(const Rect& a, const Rect& b);

    // Queue the commands that switch the box on and, after the clipped content, back to what was
    // in force before. One ScissorClip serves one begin/end pair per frame.
    void begin(Renderer* renderer, float globalZOrder, const Rect& worldRect);
    void end(Renderer* renderer, float globalZOrder);

private:
    CustomCommand _beginCommand;
    CustomCommand _endCommand;
    bool _wasEnabled = false;
    PixelRect _saved;
};

}  // namespace ui
NS_CC_END
