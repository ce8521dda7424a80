/*
 * Implements sprite frames that keep their rectangle, offset and original size in pixels. Point
 * values are multiplied by the content scale factor on the way in and divided by it on the way
 * out, so at scale 2 a 10-point-wide rect is stored as 20 pixels and getRect gives back 10. A
 * frame holds either a retained texture from the start or only a file name; in the second case
 * getTexture asks the director's texture cache for the image on first use and keeps the result.
 */
#include "2d/CCSpriteFrame.h"

#include <new>

#include "base/AutoreleasedCreate.h"
#include "base/CCDirector.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"
#include "renderer/ContentScale.h"

NS_CC_BEGIN

namespace {

// Origin and size are multiplied alike. One helper therefore serves both directions: the content
// scale for points to pixels, and its reciprocal for pixels to points.
Rect scaled(const Rect& rect, float factor)
{
    return Rect(rect.origin.x * factor, rect.origin.y * factor, rect.size.width * factor, rect.size.height * factor);
}

}  // namespace

SpriteFrame::SpriteFrame() = default;

SpriteFrame::~SpriteFrame() { CC_SAFE_RELEASE(_texture); }

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect)
{
    // The short form makes an untrimmed frame: no rotation, no offset, and the rect's own size as
    // the original size.
    return create(filename, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize)
{
    return createAutoreleased<SpriteFrame>([&](SpriteFrame* frame) {
        return frame->initWithTextureFilename(filename, rect, rotated, offset, originalSize);
    });
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect)
{
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize)
{
    return createAutoreleased<SpriteFrame>(
        [&](SpriteFrame* frame) { return frame->initWithTexture(texture, rect, rotated, offset, originalSize); });
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize)
{
    // setTexture runs first so the frame holds its reference before the geometry is set. A null
    // texture leaves the frame to load lazily by file name.
    setTexture(texture);
    // The scale is read once so all three values use the same factor. For example, at scale 2 an
    // offset of (3, -1) points becomes (6, -2) pixels.
    const float scale = contentScaleFactor();
    _rectInPixels = scaled(rect, scale);
    _rotated = rotated;
    _offsetInPixels = offset * scale;
    _originalSizeInPixels = Size(originalSize.width * scale, originalSize.height * scale);
    return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize)
{
    // Only the name is stored here. A missing file shows up as a null from getTexture, not as a
    // failed init.
    _textureFilename = filename;
    return initWithTexture(nullptr, rect, rotated, offset, originalSize);
}

// Takes pixels as they are, with no scaling, unlike setRect.
void SpriteFrame::setRectInPixels(const Rect& rectInPixels) { _rectInPixels = rectInPixels; }

// Divides by the scale current at call time, so a rect stored at one scale reads as different
// points if the scale changes.
Rect SpriteFrame::getRect() const { return scaled(_rectInPixels, 1.0f / contentScaleFactor()); }

void SpriteFrame::setRect(const Rect& rect) { _rectInPixels = scaled(rect, contentScaleFactor()); }

Vec2 SpriteFrame::getOffset() const { return _offsetInPixels * (1.0f / contentScaleFactor()); }

void SpriteFrame::setOffset(const Vec2& offset) { _offsetInPixels = offset * contentScaleFactor(); }

Size SpriteFrame::getOriginalSize() const
{
    const float scale = contentScaleFactor();
    return Size(_originalSizeInPixels.width / scale, _originalSizeInPixels.height / scale);
}

void SpriteFrame::setOriginalSize(const Size& size)
{
    const float scale = contentScaleFactor();
    _originalSizeInPixels = Size(size.width * scale, size.height * scale);
}

// Loads only when no texture is held and a file name exists. If the cache returns null nothing is
// stored, and the next call tries again.
Texture2D* SpriteFrame::getTexture()
{
    if (!_texture && !_textureFilename.empty()) {
        setTexture(Director::getInstance()->getTextureCache()->addImage(_textureFilename));
    }
    return _texture;
}

void SpriteFrame::setTexture(Texture2D* texture)
{
    // Re-setting the same texture does nothing; otherwise the new texture is retained before the
    // old one is released.
    if (_texture == texture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(_texture);
    _texture = texture;
}

void SpriteFrame::setAnchorPoint(const Vec2& anchorPoint)
{
    _anchorPoint = anchorPoint;
    _hasAnchorPoint = true;
}

// Fields are copied directly in pixels rather than through init, which would multiply them by the
// scale a second time.
SpriteFrame* SpriteFrame::clone() const
{
    auto* copy = new (std::nothrow) SpriteFrame();
    if (!copy) return nullptr;
    copy->_rectInPixels = _rectInPixels;
    copy->_rotated = _rotated;
    copy->_offsetInPixels = _offsetInPixels;
    copy->_originalSizeInPixels = _originalSizeInPixels;
    // Uses setTexture rather than assignment so the copy takes its own reference, which its
    // destructor releases.
    copy->setTexture(_texture);
    copy->_textureFilename = _textureFilename;
    copy->_hasAnchorPoint = _hasAnchorPoint;
    copy->_anchorPoint = _anchorPoint;
    copy->autorelease();
    return copy;
}

NS_CC_END
