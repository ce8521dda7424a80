#include <gtest/gtest.h>

#include "cocos2d.h"
#include "engine/render/RenderFixtures.h"
#include "support/TestHarness.h"

using namespace cocos2d;

namespace {

class SpritePixels : public PixelTest {
protected:
    SpritePixels() : PixelTest(Size(64, 32)) {}
};

}  // namespace

TEST_F(SpritePixels, ScaledFlippedAndFadedSpritesOverALayer)
{
    RenderFiles files;
    // Left half red, right half green; the top row is blue so a vertical flip shows.
    files.writePNG("halves.png", 8, 8, [](int x, int y) {
        if (y == 0) return Color4B(0, 0, 255, 255);
        return x < 4 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
    });
    auto* scene = Scene::create();
    auto* background = LayerColor::create(Color4B(255, 255, 255, 255));
    scene->addChild(background);

    Sprite* plain = Sprite::create("halves.png");
    plain->setScale(4);
    plain->setPosition(16, 16);  // covers x 0..32, y 0..32 (frame y down: 0..32)
    scene->addChild(plain);

    Sprite* mirrored = Sprite::create("halves.png");
    mirrored->setScale(4);
    mirrored->setFlippedX(true);
    mirrored->setPosition(48, 16);
    mirrored->setOpacity(128);  // half over white
    scene->addChild(mirrored);
    runScene(scene);

    Image* shot = screenshot();
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->getWidth(), 64);
    expectNear(pixelAt(shot, 4, 20), Color4B(255, 0, 0, 255));
    expectNear(pixelAt(shot, 28, 20), Color4B(0, 255, 0, 255));
    expectNear(pixelAt(shot, 16, 1), Color4B(0, 0, 255, 255));  // top row of the image at the top
    // Mirrored: green on the left, half transparent over white.
    expectNear(pixelAt(shot, 36, 20), Color4B(128, 255, 128, 255), 3);
    expectNear(pixelAt(shot, 60, 20), Color4B(255, 128, 128, 255), 3);
}
