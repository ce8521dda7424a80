// Rounded rectangles, capsules and circles for the code-built screens: drawn once into a texture
// from discs of "white-circle.png" and filled bars, and shown as one sprite.

#include <algorithm>

#include "2d/CCLayer.h"
#include "2d/CCRenderTexture.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "common/LayoutHelpers.h"
#include "renderer/CCRenderer.h"

namespace {

// Every disc of every shape is this image, scaled; its size at scale 1 is read afresh for each
// shape.
const char* const kCircleImage = "white-circle.png";

// Draws the pieces of one shape into a texture of the given size.
class ShapeCanvas {
public:
    // The texture size is the width and height truncated to whole pixels, so 10.7 by 4.2 gives a
    // 10 by 4 texture. A failed create leaves texture_ null, which valid() reports.
    ShapeCanvas(float width, float height, const cocos2d::Color3B& colour)
        : width_(width), height_(height), colour_(colour)
    {
        texture_ = cocos2d::RenderTexture::create(static_cast<int>(width), static_cast<int>(height),
                                                  cocos2d::Texture2D::PixelFormat::RGBA8888);
    }

    // The disc image's half width at scale 1, or 0 when the image is missing.
    float probeCircle()
    {
        // This is the disc image's own radius. drawShape divides the wanted radius by it, so a
        // 64-pixel-wide image and a radius of 8 give a scale of 0.25.
        cocos2d::Sprite* probe = cocos2d::Sprite::create(kCircleImage);
        return probe ? probe->getBoundingBox().size.width / 2.0f : 0.0f;
    }

    void fillWhite()
    {
        // Clears to opaque white and draws nothing else; the shape's colour is not used here.
        texture_->beginWithClear(1.0f, 1.0f, 1.0f, 1.0f);
        texture_->end();
    }

    // Draws made by disc() and bar() land in the texture only between begin() and end().
    void begin() { texture_->begin(); }
    void end() { texture_->end(); }

    void disc(float x, float y, float scale)
    {
        cocos2d::Sprite* disc =
            createSprite(kCircleImage, nullptr, 1, cocos2d::Vec2(x, y), cocos2d::Vec2(0.5f, 0.5f), 0, "", scale, 0.0f);
        // A disc that cannot be created is left out, and the rest of the shape is still drawn.
        if (disc) {
            disc->setColor(colour_);
            disc->visit();
        }
    }

    void bar(float width, float height)
    {
        // Every bar is centred on the canvas in the shape's colour at full opacity, and only its
        // size differs. A bar therefore reaches equally far from the middle to both sides.
        cocos2d::LayerColor* bar = createColorLayer(cocos2d::Color4B(colour_.r, colour_.g, colour_.b, 255), nullptr, 1,
                                                    cocos2d::Vec2(width_ / 2.0f, height_ / 2.0f),
                                                    cocos2d::Vec2(0.5f, 0.5f), -1, "", width, height);
        bar->visit();
    }

    // Renders what was drawn now and hands the picture over as a sprite without a parent.
    cocos2d::Sprite* finish()
    {
        cocos2d::Director* director = cocos2d::Director::getInstance();
        // The queued draws are rendered only while the director is valid.
        if (director->isValid()) {
            director->getRenderer()->render();
        }
        cocos2d::Sprite* sprite = texture_->getSprite();
        // Detached from the render texture so the caller can add the sprite to a node of its own.
        sprite->removeFromParent();
        return sprite;
    }

    bool valid() const { return texture_ != nullptr; }

private:
    float width_;
    float height_;
    cocos2d::Color3B colour_;
    cocos2d::RenderTexture* texture_ = nullptr;
};

// Truncates, then rounds down to an even number so that half the size is whole: 7.9 gives 7, then
// 6.
float evenSize(float size) { return static_cast<float>(static_cast<int>(size) / 2 * 2); }

// Draws a shape whose discs have the given radius; without the disc image the shape is a plain
// white rectangle.
template <typename Draw>
cocos2d::Sprite* drawShape(const cocos2d::Color3B& colour, float width, float height, float radius, Draw draw)
{
    ShapeCanvas canvas(width, height, colour);
    if (!canvas.valid()) {
        return nullptr;
    }
    const float probeRadius = canvas.probeCircle();
    // A missing or zero-width disc image gives a plain white rectangle of the canvas size, not one
    // in the colour asked for.
    if (probeRadius <= 0.0f) {
        canvas.fillWhite();
        return canvas.finish();
    }
    canvas.begin();
    // Discs are drawn at scale radius / probeRadius, so each disc's radius on the canvas is the
    // one asked for.
    draw(canvas, radius / probeRadius);
    canvas.end();
    return canvas.finish();
}

}  // namespace

cocos2d::Sprite* createRoundedRect(const cocos2d::Color3B& colour, float width, float height, float radius)
{
    // Sizes under 2 pixels and negative radii give nullptr.
    if (width < 2.0f || height < 2.0f || radius < 0.0f) {
        return nullptr;
    }
    // The radius is capped at half the shorter side: 100 by 40 with radius 30 uses 20.
    const float r = std::min(radius, std::min(width, height) / 2.0f);
    const double diameter = 2.0 * static_cast<double>(r);
    // Tells whether two discs side by side, or one above the other, still leave a gap between
    // them. At 40 by 40 with r 20 there is room neither way, so one disc at (20, 20) makes a
    // circle. At 100 by 40 with r 20 there is room across only, so two top discs and one
    // full-height bar make a capsule.
    const bool roomAcross = diameter < static_cast<double>(width);
    const bool roomUp = diameter < static_cast<double>(height);
    return drawShape(colour, width, height, r, [&](ShapeCanvas& canvas, float scale) {
        canvas.disc(r, height - r, scale);
        if (roomAcross) {
            canvas.disc(width - r, height - r, scale);
            // Full-height bar spanning between the centres of the left and right discs.
            canvas.bar(width - 2.0f * r, height);
        }
        if (roomUp) {
            canvas.disc(r, r, scale);
            // Full-width bar that leaves a strip of height r at the top and bottom for the discs.
            canvas.bar(width, height - 2.0f * r);
        }
        if (roomUp && roomAcross) {
            // The bottom-right disc is needed only when all four corners are separate.
            canvas.disc(width - r, r, scale);
        }
    });
}

cocos2d::Sprite* createCapsule(const cocos2d::Color3B& colour, float width, float height)
{
    if (width < 2.0f || height < 2.0f) {
        return nullptr;
    }
    // Both sizes are made even so the radius, half the height, is whole. For example, 101 by 41
    // gives 100 by 40 and r 20, with discs at x 20 and 80 and a 60-pixel bar between them.
    width = evenSize(width);
    height = evenSize(height);
    const float r = height / 2.0f;
    return drawShape(colour, width, height, r, [&](ShapeCanvas& canvas, float scale) {
        canvas.disc(r, height - r, scale);
        canvas.disc(width - r, height - r, scale);
        canvas.bar(width - 2.0f * r, height);
    });
}

cocos2d::Sprite* createCircle(const cocos2d::Color3B& colour, float diameter)
{
    if (diameter < 2.0f) {
        return nullptr;
    }
    // 9 gives 8 and r 4, so the one disc sits at (4, 4), the centre of the texture.
    diameter = evenSize(diameter);
    const float r = diameter / 2.0f;
    return drawShape(colour, diameter, diameter, r,
                     [&](ShapeCanvas& canvas, float scale) { canvas.disc(diameter - r, diameter - r, scale); });
}
