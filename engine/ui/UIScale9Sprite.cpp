#include "ui/UIScale9Sprite.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>

#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/AutoreleasedCreate.h"
#include "base/CCConsole.h"
#include "renderer/CCRenderer.h"

NS_CC_BEGIN
namespace ui {

namespace {

// One grid line along an axis: where it lands in the node, and how far across the trimmed
// image it cuts (0 at the image's low edge, 1 at its high edge).
struct GridLine {
    float position = 0.0f;
    float fraction = 0.0f;
};

// Lays out the four grid lines of one axis. The original image spans [0, originalLength] and is
// cut where its two caps end; in the node the caps keep their length (or shrink together when
// both do not fit in targetLength) and the part between them stretches. Only
// [contentStart, contentStart + contentLength] of the original carries pixels (a trimmed frame),
// so a line outside it is pulled onto its edge and lands where that edge is mapped.
std::array<GridLine, 4> layOutAxis(float originalLength, float lowCap, float highCap, float contentStart,
                                   float contentLength, float targetLength)
{
    const float caps = lowCap + highCap;
    const float capScale = (caps > targetLength && caps > 0.0f) ? targetLength / caps : 1.0f;
    const float from[4] = {0.0f, lowCap, originalLength - highCap, originalLength};
    const float to[4] = {0.0f, lowCap * capScale, targetLength - highCap * capScale, targetLength};
    const float contentEnd = contentStart + contentLength;

    // A point of the original goes through the piece that holds it; a point on the border of
    // two pieces belongs to the one on the side where the content continues.
    auto map = [&](float x, bool contentAbove) {
        for (int k = 0; k < 3; ++k) {
            if (from[k] >= from[k + 1]) continue;
            const bool inside = contentAbove ? (from[k] <= x && x < from[k + 1]) : (from[k] < x && x <= from[k + 1]);
            if (inside) return to[k] + (x - from[k]) / (from[k + 1] - from[k]) * (to[k + 1] - to[k]);
        }
        return x <= 0.0f ? 0.0f : targetLength;
    };

    std::array<GridLine, 4> lines;
    for (int k = 0; k < 4; ++k) {
        float x = from[k];
        float position = to[k];
        if (x < contentStart) {
            x = contentStart;
            position = map(x, true);
        } else if (x > contentEnd) {
            x = contentEnd;
            position = map(x, false);
        }
        lines[k].position = position;
        lines[k].fraction = contentLength > 0.0f ? (x - contentStart) / contentLength : 0.0f;
    }
    return lines;
}

// Two triangles per slice over the 4 x 4 grid (row-major from the bottom left), in the corner
// order a sprite's quad uses.
unsigned short* sliceIndices()
{
    struct Indices {
        unsigned short values[9 * 6];
        Indices()
        {
            unsigned short* out = values;
            for (unsigned short row = 0; row < 3; ++row) {
                for (unsigned short column = 0; column < 3; ++column) {
                    const auto bottomLeft = static_cast<unsigned short>(row * 4 + column);
                    const auto bottomRight = static_cast<unsigned short>(bottomLeft + 1);
                    const auto topLeft = static_cast<unsigned short>(bottomLeft + 4);
                    const auto topRight = static_cast<unsigned short>(bottomLeft + 5);
                    for (unsigned short index : {topLeft, bottomLeft, topRight, bottomRight, topRight, bottomLeft}) {
                        *out++ = index;
                    }
                }
            }
        }
    };
    static Indices indices;
    return indices.values;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create()
{
    return createAutoreleased<Scale9Sprite>([](Scale9Sprite* s) { return s->init(); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file)
{
    return createAutoreleased<Scale9Sprite>([&](Scale9Sprite* s) { return s->initWithFile(file); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame)
{
    return createWithSpriteFrame(spriteFrame, Rect::ZERO);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets)
{
    return createAutoreleased<Scale9Sprite>(
        [&](Scale9Sprite* s) { return s->initWithSpriteFrame(spriteFrame, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& spriteFrameName)
{
    return createWithSpriteFrameName(spriteFrameName, Rect::ZERO);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets)
{
    return createAutoreleased<Scale9Sprite>(
        [&](Scale9Sprite* s) { return s->initWithSpriteFrameName(spriteFrameName, capInsets); });
}

bool Scale9Sprite::init()
{
    if (!Sprite::init()) return false;
    setCapInsets(Rect::ZERO);
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file)
{
    if (!Sprite::initWithFile(file)) return false;
    setCapInsets(Rect::ZERO);
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame)
{
    return initWithSpriteFrame(spriteFrame, Rect::ZERO);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets)
{
    if (!Sprite::initWithSpriteFrame(spriteFrame)) return false;
    setCapInsets(capInsets);
    return true;
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& spriteFrameName)
{
    return initWithSpriteFrameName(spriteFrameName, Rect::ZERO);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (!frame) {
        log("Scale9Sprite: no sprite frame named '%s'", spriteFrameName.c_str());
        return false;
    }
    return initWithSpriteFrame(frame, capInsets);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* spriteFrame) { setSpriteFrame(spriteFrame, Rect::ZERO); }

void Scale9Sprite::setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets)
{
    if (!spriteFrame) {
        log("Scale9Sprite: no sprite frame given (tag %d); keeping the current image", _tag);
        return;
    }
    // The sprite takes the frame's texture, rectangle, trim and original size as its content size.
    Sprite::setSpriteFrame(spriteFrame);
    setCapInsets(capInsets);
}

void Scale9Sprite::setPreferredSize(const Size& size) { setContentSize(size); }

void Scale9Sprite::setContentSize(const Size& size)
{
    // The sprite's own single quad is not drawn; the slices are laid out at draw time.
    Node::setContentSize(size);
}

void Scale9Sprite::setCapInsets(const Rect& capInsets)
{
    _capInsets = capInsets;
    if (capInsets.equals(Rect::ZERO)) {
        _insetLeft = _insetTop = _insetRight = _insetBottom = 0.0f;
        return;
    }
    const Size original = getOriginalSize();
    _insetLeft = capInsets.origin.x;
    _insetTop = capInsets.origin.y;
    _insetRight = original.width - capInsets.origin.x - capInsets.size.width;
    _insetBottom = original.height - capInsets.origin.y - capInsets.size.height;
}

void Scale9Sprite::updateCapInsetsFromInsets()
{
    if (_insetLeft == 0.0f && _insetTop == 0.0f && _insetRight == 0.0f && _insetBottom == 0.0f) {
        _capInsets = Rect::ZERO;
        return;
    }
    const Size original = getOriginalSize();
    _capInsets = Rect(_insetLeft, _insetTop, original.width - _insetLeft - _insetRight,
                      original.height - _insetTop - _insetBottom);
}

void Scale9Sprite::setInsetLeft(float inset)
{
    _insetLeft = inset;
    updateCapInsetsFromInsets();
}

void Scale9Sprite::setInsetTop(float inset)
{
    _insetTop = inset;
    updateCapInsetsFromInsets();
}

void Scale9Sprite::setInsetRight(float inset)
{
    _insetRight = inset;
    updateCapInsetsFromInsets();
}

void Scale9Sprite::setInsetBottom(float inset)
{
    _insetBottom = inset;
    updateCapInsetsFromInsets();
}

void Scale9Sprite::updateSlices()
{
    const Size original = getOriginalSize();
    float left, top, right, bottom;
    if (_capInsets.equals(Rect::ZERO)) {
        left = right = original.width / 3;
        top = bottom = original.height / 3;
    } else {
        left = _capInsets.origin.x;
        top = _capInsets.origin.y;
        right = original.width - left - _capInsets.size.width;
        bottom = original.height - top - _capInsets.size.height;
    }
    // Insets that do not fit the image are cut back to it rather than turning the grid inside out.
    left = std::clamp(left, 0.0f, original.width);
    right = std::clamp(right, 0.0f, original.width - left);
    top = std::clamp(top, 0.0f, original.height);
    bottom = std::clamp(bottom, 0.0f, original.height - top);

    // The sprite keeps the drawn (trimmed) box's place in the original image and the texture
    // coordinates of its corners, rotation and flips included; every point inside the box is
    // a blend of those corners.
    const auto columns =
        layOutAxis(original.width, left, right, _offsetPosition.x, _rect.size.width, _contentSize.width);
    const auto rows =
        layOutAxis(original.height, bottom, top, _offsetPosition.y, _rect.size.height, _contentSize.height);
    const Tex2F origin = _quad.bl.texCoords;
    const Tex2F acrossX(_quad.br.texCoords.u - origin.u, _quad.br.texCoords.v - origin.v);
    const Tex2F acrossY(_quad.tl.texCoords.u - origin.u, _quad.tl.texCoords.v - origin.v);
    const Color4B colour = _quad.bl.colors;
    for (int row = 0; row < GRID_LINES; ++row) {
        for (int column = 0; column < GRID_LINES; ++column) {
            V3F_C4B_T2F& vertex = _vertices[row * GRID_LINES + column];
            const float fx = columns[column].fraction;
            const float fy = rows[row].fraction;
            vertex.vertices = Vec3(columns[column].position, rows[row].position, 0.0f);
            vertex.colors = colour;
            vertex.texCoords =
                Tex2F(origin.u + fx * acrossX.u + fy * acrossY.u, origin.v + fx * acrossX.v + fy * acrossY.v);
        }
    }
}

void Scale9Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    if (_rect.size.width <= 0 || _rect.size.height <= 0) return;
    if (_contentSize.width <= 0 || _contentSize.height <= 0) return;
    updateSlices();
    TrianglesCommand::Triangles triangles;
    triangles.verts = _vertices;
    triangles.indices = sliceIndices();
    triangles.vertCount = GRID_LINES * GRID_LINES;
    triangles.indexCount = 9 * 6;
    _trianglesCommand.init(_globalZOrder, _texture, _blendFunc, triangles, transform, flags);
    renderer->addCommand(&_trianglesCommand);
}

std::string Scale9Sprite::getDescription() const
{
    char text[200];
    std::snprintf(text, sizeof(text), "<Scale9Sprite | Tag = %d, TextureID = %u>", _tag,
                  _texture ? _texture->getName() : 0u);
    return text;
}

}  // namespace ui
NS_CC_END
