/*
 * Builds a sprite's single quad from a texture, a rectangle or a sprite-sheet frame, and queues it
 * as one triangles command. Every successful init passes through initWithTexture, which calls
 * setTexture to choose blending from the texture's premultiplied flag, then setTextureRect to fix
 * the content size, texture coordinates and corners. Flips, frame offsets and stretching only
 * recompute the quad through setTextureCoords and updateOffsetAndVertices, and colour changes
 * rewrite its four vertex colours. draw queues nothing for an empty rectangle, or for a texture
 * without pixels whose quad is off the window.
 */
#include "2d/CCSprite.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/AutoreleasedCreate.h"
#include "base/CCDirector.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"
#include "renderer/ContentScale.h"
#include "renderer/WindowReach.h"

NS_CC_BEGIN

namespace {

Rect wholeTexture(Texture2D* texture)
{
    // A null texture gives a zero rectangle, so such a sprite has no size and draw queues nothing.
    if (!texture) return Rect(0, 0, 0, 0);
    const Size size = texture->getContentSize();
    return Rect(0, 0, size.width, size.height);
}

}  // namespace

Sprite* Sprite::create()
{
    return createAutoreleased<Sprite>([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename)
{
    return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect)
{
    return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame)
{
    return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithSpriteFrame(spriteFrame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& spriteFrameName)
{
    return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithSpriteFrameName(spriteFrameName); });
}

Sprite::Sprite() = default;

Sprite::~Sprite()
{
    CC_SAFE_RELEASE(_spriteFrame);
    CC_SAFE_RELEASE(_texture);
}

// An empty sprite: no texture and a zero rectangle.
bool Sprite::init() { return initWithTexture(nullptr, Rect(0, 0, 0, 0), false); }

bool Sprite::initWithTexture(Texture2D* texture)
{
    // A null texture fails here, unlike init(), which passes null through the three-argument form.
    if (!texture) return false;
    return initWithTexture(texture, wholeTexture(texture), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _flippedX = _flippedY = false;
    // Clears the quad and sets opaque white vertex colours.
    _quad = V3F_C4B_T2F_Quad();
    const Color4B white(255, 255, 255, 255);
    _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = white;
    // Must come before setTextureRect: the texture coordinates divide by the texture's pixel size
    // and are skipped without a texture.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame)
{
    if (!spriteFrame) return false;
    if (!spriteFrame->getTexture()) return false;
    if (!initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect(), spriteFrame->isRotated())) return false;
    // Run after init to store the frame, retain it, and take its trim offset, original size and
    // anchor.
    setSpriteFrame(spriteFrame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& spriteFrameName)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (!frame) {
        log("Sprite: no sprite frame named '%s'", spriteFrameName.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithFile(const std::string& filename)
{
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) {
        log("Sprite: cannot create a sprite from '%s'", filename.c_str());
        return false;
    }
    // The name is kept only when loading succeeded.
    _fileName = filename;
    return initWithTexture(texture, wholeTexture(texture), false);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect)
{
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) {
        log("Sprite: cannot create a sprite from '%s'", filename.c_str());
        return false;
    }
    _fileName = filename;
    return initWithTexture(texture, rect, false);
}

void Sprite::setTexture(const std::string& filename)
{
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) {
        log("Sprite: cannot load texture '%s'", filename.c_str());
        return;
    }
    _fileName = filename;
    setTexture(texture);
    // The whole texture, unrotated; a frame offset from an earlier frame is kept.
    setTextureRect(wholeTexture(texture));
}

void Sprite::setTexture(Texture2D* texture)
{
    // Setting the same texture returns before updateBlendFunc, so a blend set by setBlendFunc
    // survives.
    if (_texture == texture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(_texture);
    _texture = texture;
    // Any other texture, null included, replaces a blend set with setBlendFunc.
    updateBlendFunc();
}

void Sprite::updateBlendFunc()
{
    // A null texture counts as not premultiplied.
    const bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
    _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setOpacityModifyRGB(premultiplied);
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    // Order matters: updateOffsetAndVertices reads _rect, _originalContentSize and _rectRotated,
    // so these are set first. Node::setContentSize is called directly so Sprite's override does
    // not recompute corners from the old rect.
    _rectRotated = rotated;
    _originalContentSize = untrimmedSize;
    Node::setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);
    updateOffsetAndVertices();
}

void Sprite::setVertexRect(const Rect& rect) { _rect = rect; }

// Points are turned into pixels, then divided by the texture's pixel size. A rect of (32, 0, 16,
// 16) at scale 2 on a 128x128 texture gives u 0.5..0.75 and v 0..0.25.
void Sprite::setTextureCoords(const Rect& rectInPoints)
{
    if (!_texture) return;
    const float scale = contentScaleFactor();
    const float x = rectInPoints.origin.x * scale;
    const float y = rectInPoints.origin.y * scale;
    const float w = rectInPoints.size.width * scale;
    const float h = rectInPoints.size.height * scale;
    const float atlasWidth = static_cast<float>(_texture->getPixelsWide());
    const float atlasHeight = static_cast<float>(_texture->getPixelsHigh());

    if (_rectRotated) {
        // Stored turned a quarter clockwise: the sprite's left edge runs along the box's top.
        float left = x / atlasWidth;
        float right = (x + h) / atlasWidth;
        float top = y / atlasHeight;
        float bottom = (y + w) / atlasHeight;
        // The sprite's x axis runs along the texture's v axis, so a horizontal flip swaps top and
        // bottom and a vertical flip swaps left and right.
        if (_flippedX) std::swap(top, bottom);
        if (_flippedY) std::swap(left, right);
        _quad.bl.texCoords = Tex2F(left, top);
        _quad.br.texCoords = Tex2F(left, bottom);
        _quad.tl.texCoords = Tex2F(right, top);
        _quad.tr.texCoords = Tex2F(right, bottom);
    } else {
        float left = x / atlasWidth;
        float right = (x + w) / atlasWidth;
        float top = y / atlasHeight;
        float bottom = (y + h) / atlasHeight;
        if (_flippedX) std::swap(left, right);
        if (_flippedY) std::swap(top, bottom);
        // Texture v grows downwards, so the quad's bottom corners take the larger v.
        _quad.bl.texCoords = Tex2F(left, bottom);
        _quad.br.texCoords = Tex2F(right, bottom);
        _quad.tl.texCoords = Tex2F(left, top);
        _quad.tr.texCoords = Tex2F(right, top);
    }
}

void Sprite::updateOffsetAndVertices()
{
    Vec2 relativeOffset = _unflippedOffsetPositionFromCenter;
    if (_flippedX) relativeOffset.x = -relativeOffset.x;
    if (_flippedY) relativeOffset.y = -relativeOffset.y;
    // The trimmed rect is centred in the untrimmed box, then moved by the frame offset, which
    // flips mirror. For a 100x80 box, a 60x40 rect and offset (5, -3), this gives (25, 17);
    // flipped in x it gives (15, 17).
    _offsetPosition.x = relativeOffset.x + (_originalContentSize.width - _rect.size.width) / 2;
    _offsetPosition.y = relativeOffset.y + (_originalContentSize.height - _rect.size.height) / 2;

    float stretchX = 1.0f, stretchY = 1.0f;
    // Stretch is the content size over the frame's size, guarded against zero. Content 200 wide
    // over 100 gives 2, so with the offset above x1 = 50 and x2 = 50 + 60 * 2 = 170.
    if (_stretchEnabled && _originalContentSize.width > 0 && _originalContentSize.height > 0) {
        stretchX = _contentSize.width / _originalContentSize.width;
        stretchY = _contentSize.height / _originalContentSize.height;
    }
    const float x1 = _offsetPosition.x * stretchX;
    const float y1 = _offsetPosition.y * stretchY;
    const float x2 = x1 + _rect.size.width * stretchX;
    const float y2 = y1 + _rect.size.height * stretchY;
    _quad.bl.vertices = Vec3(x1, y1, 0);
    _quad.br.vertices = Vec3(x2, y1, 0);
    _quad.tl.vertices = Vec3(x1, y2, 0);
    _quad.tr.vertices = Vec3(x2, y2, 0);
}

void Sprite::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    // Recomputes the corners so a new size stretches the quad at once.
    updateOffsetAndVertices();
}

void Sprite::setStretchEnabled(bool enabled)
{
    _stretchEnabled = enabled;
    updateOffsetAndVertices();
}

void Sprite::setSpriteFrame(const std::string& spriteFrameName)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (!frame) {
        log("Sprite: no sprite frame named '%s'", spriteFrameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* newFrame)
{
    if (!newFrame) return;
    // The new frame is retained before the old one is released; the same frame skips both.
    if (_spriteFrame != newFrame) {
        newFrame->retain();
        CC_SAFE_RELEASE(_spriteFrame);
        _spriteFrame = newFrame;
    }
    _unflippedOffsetPositionFromCenter = newFrame->getOffset();
    Texture2D* texture = newFrame->getTexture();
    // A different texture goes through setTexture, which also resets the blend.
    if (texture != _texture) setTexture(texture);
    _rectRotated = newFrame->isRotated();
    setTextureRect(newFrame->getRect(), _rectRotated, newFrame->getOriginalSize());
    // The anchor changes only when the frame carries one.
    if (newFrame->hasAnchorPoint()) setAnchorPoint(newFrame->getAnchorPoint());
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    if (_spriteFrame) return _spriteFrame;
    // Without a stored frame, a new frame is built from the current texture, rect, rotation,
    // offset and content size on each call.
    return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _unflippedOffsetPositionFromCenter,
                                          _contentSize);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const
{
    if (!frame) return false;
    // A different frame object showing the same rect, texture and offset also counts as displayed.
    if (frame == _spriteFrame) return true;
    const Rect r = frame->getRect();
    return r.equals(_rect) && frame->getTexture() == _texture &&
           frame->getOffset().equals(_unflippedOffsetPositionFromCenter);
}

void Sprite::setFlippedX(bool flippedX)
{
    if (_flippedX == flippedX) return;
    _flippedX = flippedX;
    // Flipping mirrors both the texture coordinates and the trim offset.
    setTextureCoords(_rect);
    updateOffsetAndVertices();
}

void Sprite::setFlippedY(bool flippedY)
{
    if (_flippedY == flippedY) return;
    _flippedY = flippedY;
    setTextureCoords(_rect);
    updateOffsetAndVertices();
}

void Sprite::setOpacityModifyRGB(bool modify)
{
    if (_opacityModifyRGB == modify) return;
    _opacityModifyRGB = modify;
    updateColor();
}

void Sprite::updateColor()
{
    // With opacity modifying RGB, colour (200, 100, 50) at opacity 128 becomes (100, 50, 25) by
    // integer division, with alpha 128.
    Color4B colour(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (_opacityModifyRGB) {
        colour.r = static_cast<uint8_t>(colour.r * _displayedOpacity / 255);
        colour.g = static_cast<uint8_t>(colour.g * _displayedOpacity / 255);
        colour.b = static_cast<uint8_t>(colour.b * _displayedOpacity / 255);
    }
    _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = colour;
}

bool Sprite::isQuadOnScreen(const Mat4& transform) const
{
    // The corners are in node space; the transform places them in the world.
    const Vec3 corners[4] = {_quad.bl.vertices, _quad.br.vertices, _quad.tl.vertices, _quad.tr.vertices};
    return cornersReach(transform, corners, windowPixelCentres());
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    // A zero or negative rect queues no command.
    if (_rect.size.width <= 0 || _rect.size.height <= 0) return;
    // A texture that gave its pixels back is read again for a sprite that can be seen; off the
    // screen there is nothing to draw, so it stays unloaded.
    if (_texture && !_texture->hasPixels() && !isQuadOnScreen(transform)) return;
    TrianglesCommand::Triangles triangles;
    // verts points at the quad's tl corner, and the six indices make two triangles from its four
    // vertices.
    triangles.verts = &_quad.tl;
    triangles.indices = _indices;
    triangles.vertCount = 4;
    triangles.indexCount = 6;
    // Re-initialised each frame with the current texture, blend and transform; sprites sharing
    // texture and blend can batch.
    _trianglesCommand.init(_globalZOrder, _texture, _blendFunc, triangles, transform, flags);
    renderer->addCommand(&_trianglesCommand);
}

std::string Sprite::getDescription() const
{
    char text[200];
    // Shows 0 when there is no texture.
    std::snprintf(text, sizeof(text), "<Sprite | Tag = %d, TextureID = %u>", _tag, _texture ? _texture->getName() : 0u);
    return text;
}

NS_CC_END
