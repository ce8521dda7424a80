#pragma once
// A sprite drawn in nine slices so it can be stretched without smearing its border: the four
// corners keep their size, the edges stretch along their length, the centre in both directions.
#include <string>

#include "2d/CCSprite.h"

NS_CC_BEGIN
namespace ui {

// The image, frame, colour, opacity and blend function are a Sprite's; what differs is the
// geometry. Content size is the preferred size; the original size is the frame's untrimmed size.
//
// Cap insets are a rectangle of the original image, in points, origin top-left like a texture
// rectangle: its origin gives the left and top insets, the rest of the image around it the
// right and bottom ones. A zero rectangle means the middle third in each direction. When the
// preferred size is smaller than two opposite corners, those corners shrink in proportion
// instead of overlapping.
//
// Trimmed sprite-sheet frames are sliced as if they were whole: the insets refer to the
// original image and the transparent margins the trim removed are stretched like the rest.
class Scale9Sprite : public Sprite {
public:
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets);

    bool init() override;
    using Sprite::initWithFile;
    bool initWithFile(const std::string& file) override;
    bool initWithSpriteFrame(SpriteFrame* spriteFrame) override;
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
    bool initWithSpriteFrameName(const std::string& spriteFrameName) override;
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets);

    // A new frame resets the preferred size to the frame's original size and the insets to
    // `capInsets`. A null frame is refused with a log line; the sprite keeps what it shows.
    using Sprite::setSpriteFrame;
    void setSpriteFrame(SpriteFrame* spriteFrame) override;
    virtual void setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);

    // The size the slices are laid out to; the same as the content size.
    virtual void setPreferredSize(const Size& size);
    virtual Size getPreferredSize() const { return _contentSize; }
    void setContentSize(const Size& size) override;

    virtual void setCapInsets(const Rect& capInsets);
    virtual Rect getCapInsets() const { return _capInsets; }
    // Each inset on its own (points from that side of the original image). Setting one keeps
    // the other three; all four zero is the zero rectangle again.
    virtual void setInsetLeft(float inset);
    virtual float getInsetLeft() const { return _insetLeft; }
    virtual void setInsetTop(float inset);
    virtual float getInsetTop() const { return _insetTop; }
    virtual void setInsetRight(float inset);
    virtual float getInsetRight() const { return _insetRight; }
    virtual void setInsetBottom(float inset);
    virtual float getInsetBottom() const { return _insetBottom; }

    // The untrimmed size of the image or frame shown.
    virtual Size getOriginalSize() const { return _originalContentSize; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    std::string getDescription() const override;

    Scale9Sprite() = default;
    ~Scale9Sprite() override = default;

protected:
    // Lays the 4 x 4 vertex grid out for the current size, insets and frame.
    void updateSlices();
    void updateCapInsetsFromInsets();

    Rect _capInsets;
    float _insetLeft = 0.0f;
    float _insetTop = 0.0f;
    float _insetRight = 0.0f;
    float _insetBottom = 0.0f;

    static const int GRID_LINES = 4;
    V3F_C4B_T2F _vertices[GRID_LINES * GRID_LINES];
};

}  // namespace ui
NS_CC_END
