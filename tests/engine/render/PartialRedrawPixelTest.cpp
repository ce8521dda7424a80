// A window that redraws only what changed ends each frame with the same pixels as one that
// redraws everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "support/TestHarness.h"
#include "support/TestTextures.h"
#include "ui/CocosGUI.h"

using namespace cocos2d;

namespace {

// Wide enough for changes in opposite corners to be redrawn as rectangles of their own.
constexpr int kWidth = 240, kHeight = 160;

class PartialRedrawPixels : public kz::test::PixelTest {
protected:
    PartialRedrawPixels() : PixelTest(Size(kWidth, kHeight)) {}

    // The same frames over `background`, each read back as the window holds it once drawn:
    // things moving, fading, coming and going, a canvas rubbed through, a moving child inside a
    // clip; far from them a half-transparent square running down the window's edge, partly
    // outside it, and one crossing another that changes colour each frame.
    std::vector<std::vector<uint8_t>> playFrames(const std::function<Node*()>& background, bool redrawWhole,
                                                 int* framesRedrawnInPart, size_t* mostRectangles,
                                                 ssize_t* hiddenTriangles)
    {
        auto* scene = Scene::create();
        scene->addChild(background());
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
        auto* edgeRunner = Sprite::createWithTexture(kz_test::whiteTexture(12, 12));
        edgeRunner->setColor(Color3B(0, 220, 255));
        edgeRunner->setOpacity(150);
        scene->addChild(edgeRunner);
        auto* blinker = Sprite::createWithTexture(kz_test::whiteTexture(16, 16));
        blinker->setPosition(150, 110);
        scene->addChild(blinker);
        auto* crosser = Sprite::createWithTexture(kz_test::whiteTexture(10, 10));
        crosser->setColor(Color3B(255, 40, 40));
        crosser->setOpacity(200);
        scene->addChild(crosser);
        runScene(scene);

        std::vector<std::vector<uint8_t>> frames;
        *framesRedrawnInPart = 0;
        *mostRectangles = 0;
        *hiddenTriangles = 0;
        for (int frame = 0; frame < 8; ++frame) {
            edgeRunner->setPosition(236.0f, 160.0f - 7.0f * frame);
            blinker->setColor(Color3B(static_cast<GLubyte>(30 * frame), 90, static_cast<GLubyte>(250 - 30 * frame)));
            crosser->setPosition(126.0f + 7.0f * frame, 106.0f + 1.0f * frame);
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
            if (director()->getRenderer()->isRedrawnInPart()) ++*framesRedrawnInPart;
            *mostRectangles = std::max(*mostRectangles, director()->getRenderer()->getRedrawnRects().size());
            *hiddenTriangles += director()->getRenderer()->getHiddenTriangles();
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
    // An opaque picture drawn first replaces what it covers: where it covers a redrawn part,
    // that part is not cleared first.
    auto picture = [](float width, float height, float rotation) {
        auto* sprite = Sprite::createWithTexture(kz_test::whiteTexture(20, 20));
        sprite->setColor(Color3B(90, 120, 60));
        sprite->setScaleX(width / 20.0f);
        sprite->setScaleY(height / 20.0f);
        sprite->setRotation(rotation);
        sprite->setPosition(width / 2.0f, kHeight / 2.0f);
        return sprite;
    };
    // Art as a sheet holds it, opaque inside a transparent border, over a plain colour: where it
    // covers a redrawn part whole, the colour under it is left out there; `hole` leaves a
    // transparent square in it, under the square that changes colour.
    auto sheetArt = [](bool hole) {
        auto* node = LayerColor::create(Color4B(120, 30, 60, 255));
        const int width = 224, height = 144;
        std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4, 0);
        for (int y = 6; y < height - 6; ++y) {
            for (int x = 6; x < width - 6; ++x) {
                const bool inHole = hole && x >= 136 && x < 150 && y >= 26 && y < 40;
                unsigned char* pixel = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                pixel[0] = static_cast<unsigned char>(inHole ? 0 : 40 + x / 2);
                pixel[1] = static_cast<unsigned char>(inHole ? 0 : 180 - y);
                pixel[2] = static_cast<unsigned char>(inHole ? 0 : 90);
                pixel[3] = static_cast<unsigned char>(inHole ? 0 : 255);
            }
        }
        auto* art = Sprite::createWithTexture(kz_test::textureFromPixels(rgba, width, height));
        art->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        node->addChild(art);
        return node;
    };
    struct Case {
        std::string background;
        std::function<Node*()> make;
        bool hidesLayers;
    };
    const std::vector<Case> cases = {
        {"a plain colour over the whole window", [] { return LayerColor::create(Color4B(30, 60, 90, 255)); }, false},
        {"a picture over all but the right edge", [&] { return picture(200, kHeight, 0.0f); }, false},
        {"a picture turned a little, its corners and the right edge left to the clear colour",
         [&] { return picture(200, 140, 8.0f); }, false},
        {"sheet art over a colour", [&] { return sheetArt(false); }, true},
        {"sheet art with a hole over a colour", [&] { return sheetArt(true); }, true},
    };
    for (const Case& c : cases) {
        Harness::stop();
        Harness::start(options());
        int wholeInPart = 0;
        size_t rectangles = 0;
        ssize_t hidden = 0;
        const auto whole = playFrames(c.make, true, &wholeInPart, &rectangles, &hidden);
        EXPECT_EQ(wholeInPart, 0) << c.background;

        Harness::stop();
        Harness::start(options());
        int inPart = 0;
        const auto partial = playFrames(c.make, false, &inPart, &rectangles, &hidden);
        // The offscreen window keeps its pixels through a swap: every frame is redrawn in part,
        // the corners apart from each other.
        EXPECT_EQ(inPart, 8) << c.background;
        EXPECT_GE(rectangles, 3u) << c.background;
        EXPECT_EQ(hidden > 0, c.hidesLayers) << c.background;

        ASSERT_EQ(whole.size(), partial.size());
        for (size_t frame = 0; frame < whole.size(); ++frame) {
            ASSERT_EQ(whole[frame].size(), static_cast<size_t>(kWidth * kHeight * 4));
            ASSERT_EQ(partial[frame].size(), whole[frame].size());
            int differing = 0;
            for (size_t i = 0; i < whole[frame].size(); i += 4) {
                differing += std::equal(&whole[frame][i], &whole[frame][i] + 3, &partial[frame][i]) ? 0 : 1;
            }
            EXPECT_EQ(differing, 0) << c.background << ", frame " << frame;
        }
    }
}
