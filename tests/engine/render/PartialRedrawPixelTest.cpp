// A window that redraws only what changed ends each frame with the same pixels as one that
// redraws everything.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cocos2d.h"
#include "support/TestHarness.h"
#include "support/TestTextures.h"
#include "ui/CocosGUI.h"

using namespace cocos2d;

namespace {

constexpr int kWidth = 64, kHeight = 48;

class PartialRedrawPixels : public kz::test::PixelTest {
protected:
    PartialRedrawPixels() : PixelTest(Size(kWidth, kHeight)) {}

    // The same frames, each read back as the window holds it once drawn: things moving, fading,
    // coming and going, a canvas rubbed through, a moving child inside a clip.
    std::vector<std::vector<uint8_t>> playFrames(bool redrawWhole, int* framesRedrawnInPart)
    {
        auto* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(30, 60, 90, 255)));
        auto* picture = Sprite::createWithTexture(stripes(16, 16));
        picture->setPosition(20, 24);
        picture->setScale(2.0f);
        scene->addChild(picture);
        auto* canvas = RenderTexture::create(16, 16);
        canvas->setPosition(20, 24);
        canvas->setScale(2.0f);
        canvas->clear(1.0f, 1.0f, 1.0f, 1.0f);
        scene->addChild(canvas);
        auto* mover = Sprite::createWithTexture(kz_test::whiteTexture(6, 6));
        mover->setColor(Color3B(250, 200, 0));
        mover->setPosition(40, 10);
        scene->addChild(mover);
        auto* clip = ui::Layout::create();
        clip->setClippingEnabled(true);
        clip->setClippingType(ui::Layout::ClippingType::SCISSOR);
        clip->setContentSize(Size(12, 12));
        clip->setPosition(Vec2(46, 30));
        auto* clipped = Sprite::createWithTexture(kz_test::whiteTexture(8, 8));
        clipped->setColor(Color3B(200, 0, 200));
        clip->addChild(clipped);
        scene->addChild(clip);
        auto* brush =
            Sprite::createWithTexture(kz_test::textureFromPixels(std::vector<unsigned char>(5 * 5 * 4, 160), 5, 5));
        brush->setBlendFunc(BlendFunc{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});
        brush->retain();
        auto* visitor = Sprite::createWithTexture(kz_test::whiteTexture(4, 4));
        visitor->setColor(Color3B(0, 200, 0));
        visitor->setPosition(56, 40);
        visitor->retain();
        runScene(scene);

        std::vector<std::vector<uint8_t>> frames;
        *framesRedrawnInPart = 0;
        for (int frame = 0; frame < 8; ++frame) {
            mover->setPosition(40.0f + 1.5f * frame, 10.0f + frame);
            mover->setOpacity(static_cast<GLubyte>(255 - 25 * frame));
            clipped->setPosition(2.0f + 1.5f * frame, 4.0f);
            if (frame == 3) scene->addChild(visitor);
            if (frame == 5) visitor->removeFromParent();
            canvas->begin();
            brush->setPosition(3.0f + 1.3f * frame, 4.0f + 0.7f * frame);
            brush->visit();
            canvas->end();
            if (redrawWhole) director()->setNeedsRedraw();
            step();
            const PixelRect& redrawn = director()->getRenderer()->getRedrawnRect();
            if (redrawn.width * redrawn.height < kWidth * kHeight) ++*framesRedrawnInPart;
            frames.push_back(director()->getRenderer()->getBackend()->readPixels(PixelRect{0, 0, kWidth, kHeight}));
        }
        brush->release();
        visitor->release();
        return frames;
    }

    // Vertical stripes, so that a misplaced or stretched redraw shows.
    static Texture2D* stripes(int width, int height)
    {
        std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                unsigned char* pixel = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                pixel[0] = static_cast<unsigned char>(x % 3 == 0 ? 255 : 40);
                pixel[1] = static_cast<unsigned char>(y * 15);
                pixel[2] = 120;
                pixel[3] = 255;
            }
        }
        return kz_test::textureFromPixels(rgba, width, height);
    }
};

}  // namespace

TEST_F(PartialRedrawPixels, FramesRedrawnInPartMatchFramesRedrawnWhole)
{
    int wholeInPart = 0;
    const auto whole = playFrames(true, &wholeInPart);
    EXPECT_EQ(wholeInPart, 0);

    Harness::stop();
    Harness::start(options());
    int inPart = 0;
    const auto partial = playFrames(false, &inPart);
    // The offscreen window keeps its pixels through a swap: every frame is redrawn in part.
    EXPECT_EQ(inPart, 8);

    ASSERT_EQ(whole.size(), partial.size());
    for (size_t frame = 0; frame < whole.size(); ++frame) {
        ASSERT_EQ(whole[frame].size(), static_cast<size_t>(kWidth * kHeight * 4));
        ASSERT_EQ(partial[frame].size(), whole[frame].size());
        int differing = 0;
        for (size_t i = 0; i < whole[frame].size(); i += 4) {
            differing += std::equal(&whole[frame][i], &whole[frame][i] + 3, &partial[frame][i]) ? 0 : 1;
        }
        EXPECT_EQ(differing, 0) << "frame " << frame;
    }
}
