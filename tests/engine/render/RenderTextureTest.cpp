/*
 * Checks RenderTexture under three fixtures. A pixel test erases into a red canvas and reads back
 * both the texture and the composited screen. A no-GL test checks sizes, the canvas sprite's flip
 * and blend, and the draw-call count of recorded drawing. A doubled-content-scale test checks
 * texture pixel sizes. Drawing happens only after runScene, and step(1) after end renders the
 * recorded commands before newImage or screenshot reads them.
 */
#include <gtest/gtest.h>

#include "cocos2d.h"
#include "engine/render/RenderFixtures.h"
#include "support/TestHarness.h"
#include "support/TestTextures.h"

using namespace cocos2d;

namespace {

// Drops the source colour and scales the destination by one minus the source alpha. An opaque
// stamp therefore clears the canvas, and a half-opaque stamp leaves half of it.
const BlendFunc kErase = {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};

// A white 4x4 brush texture.
Texture2D* whiteTexture() { return kz_test::whiteTexture(4, 4); }

Color4B pixelOf(Image* image, int x, int y) { return kz::test::Harness::pixelAt(image, x, y); }

class RenderTexturePixels : public PixelTest {
protected:
    // The screen is twice the canvas width, so x 24 samples the white layer beside the canvas.
    RenderTexturePixels() : PixelTest(Size(32, 16)) {}
};

}  // namespace

TEST_F(RenderTexturePixels, ErasingStampsLeavePremultipliedColourThatCompositesWithoutFringe)
{
    auto* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B::WHITE));
    RenderTexture* canvas = RenderTexture::create(16, 16);
    ASSERT_NE(canvas, nullptr);
    canvas->setPosition(8, 8);  // the picture is centred on the node
    scene->addChild(canvas);
    runScene(scene);

    // Opaque red, which column 6 keeps because no stamp reaches it.
    canvas->clear(1, 0, 0, 1);
    Sprite* brush = Sprite::createWithTexture(whiteTexture());
    brush->setBlendFunc(kErase);
    brush->setScale(1.0f);
    canvas->begin();
    // One brush, stamped twice: columns 0-3 fully erased, columns 8-11 half erased.
    brush->setPosition(2, 8);
    // The 4x4 brush becomes 4 wide and 16 tall, covering every row; this scale also holds for the
    // second stamp.
    brush->setScaleY(4);
    brush->visit();
    brush->setPosition(10, 8);
    // Opacity 128 makes the source alpha about 0.5, so the erase leaves red and alpha at about 255
    // × (1 − 128/255) ≈ 127.
    brush->setOpacity(128);
    brush->visit();
    canvas->end();
    // Renders the frame, so the commands recorded between begin and end reach the texture before
    // it is read.
    step(1);

    Image* image = canvas->newImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), 16);
    expectNear(pixelOf(image, 1, 8), Color4B(0, 0, 0, 0));
    expectNear(pixelOf(image, 6, 8), Color4B(255, 0, 0, 255));
    expectNear(pixelOf(image, 9, 8), Color4B(127, 0, 0, 127));
    image->release();

    // Over white: the half-erased red is a light red, not a dark one.
    Image* shot = screenshot();
    ASSERT_NE(shot, nullptr);
    expectNear(pixelOf(shot, 1, 8), Color4B(255, 255, 255, 255));
    expectNear(pixelOf(shot, 6, 8), Color4B(255, 0, 0, 255));
    // Composited with the sprite's premultiplied blend: red 127 + 255 × (1 − 127/255) ≈ 255, and
    // green and blue 0 + 255 × 128/255 ≈ 128.
    expectNear(pixelOf(shot, 9, 8), Color4B(255, 128, 128, 255));
    expectNear(pixelOf(shot, 24, 8), Color4B(255, 255, 255, 255));  // beside the canvas
}

class RenderTextureNoGL : public kz::test::EngineTest {};

TEST_F(RenderTextureNoGL, SizesAndRecordedDrawingWithoutPixels)
{
    RenderTexture* canvas = RenderTexture::create(20, 10);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getSprite()->getTexture()->getPixelsWide(), 20);
    EXPECT_TRUE(canvas->getSprite()->isFlippedY());
    EXPECT_EQ(canvas->getSprite()->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    // The RenderTexture node itself reports a zero content size; the size shows on its sprite's
    // texture.
    EXPECT_TRUE(canvas->getContentSize().equals(Size(0, 0)));

    auto* scene = Scene::create();
    scene->addChild(canvas);
    runScene(scene);
    Sprite* stamp = Sprite::createWithTexture(whiteTexture());
    canvas->beginWithClear(0, 0, 0, 0);
    stamp->visit();
    stamp->visit();
    canvas->end();
    step(1);
    // The canvas's sprite and the two stamps, the stamps in one draw call of their own.
    EXPECT_EQ(Director::getInstance()->getRenderer()->getDrawnBatches(), 2);
    // This fixture has no pixels to read, so newImage gives null.
    EXPECT_EQ(canvas->newImage(), nullptr);
}

class ScaledRenderTexture : public DoubleContentScaleTest {};

TEST_F(ScaledRenderTexture, PixelsFollowTheContentScale)
{
    RenderTexture* canvas = RenderTexture::create(15, 10);
    ASSERT_NE(canvas, nullptr);
    // At content scale 2, 15x10 points become a 30x20 pixel texture, while the sprite keeps the
    // size in points.
    EXPECT_EQ(canvas->getSprite()->getTexture()->getPixelsWide(), 30);
    EXPECT_EQ(canvas->getSprite()->getTexture()->getPixelsHigh(), 20);
    EXPECT_TRUE(canvas->getSprite()->getContentSize().equals(Size(15, 10)));
}
