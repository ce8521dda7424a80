#pragma once
#include <string>

#include "base/CCRef.h"
#include "math/CCMath.h"
#include "renderer/CCTexture2D.h"

NS_CC_BEGIN

class Texture2D;

// A rectangle of a texture that a sprite shows, with the trim information of a sprite sheet:
// the offset of the trimmed box's centre from the original image's centre (y up) and the
// original, untrimmed size. Stored in pixels; the point getters divide by the content scale.
class SpriteFrame : public Ref {
public:
    // `rect` in points. The texture is loaded through the texture cache when first needed.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);
    bool initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize);

    const Rect& getRectInPixels() const { return _rectInPixels; }
    void setRectInPixels(const Rect& rectInPixels);
    Rect getRect() const;
    void setRect(const Rect& rect);
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }

    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    void setOffsetInPixels(const Vec2& offsetInPixels) { _offsetInPixels = offsetInPixels; }
    Vec2 getOffset() const;
    void setOffset(const Vec2& offset);

    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }
    void setOriginalSizeInPixels(const Size& sizeInPixels) { _originalSizeInPixels = sizeInPixels; }
    Size getOriginalSize() const;
    void setOriginalSize(const Size& size);

    // Null when the frame's texture file cannot be loaded.
    Texture2D* getTexture();
    void setTexture(Texture2D* texture);

    bool hasAnchorPoint() const { return _hasAnchorPoint; }
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    void setAnchorPoint(const Vec2& anchorPoint);

    SpriteFrame* clone() const;

    SpriteFrame();
    ~SpriteFrame() override;

private:
    Rect _rectInPixels;
    bool _rotated = false;
    Vec2 _offsetInPixels;
    Size _originalSizeInPixels;
    Texture2D* _texture = nullptr;
    std::string _textureFilename;
    bool _hasAnchorPoint = false;
    Vec2 _anchorPoint;
};

NS_CC_END
