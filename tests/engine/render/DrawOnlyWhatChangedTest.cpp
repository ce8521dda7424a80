// The Director draws and shows a frame only when it would differ from the last one shown, and
// the renderer leaves out what would change no pixel. Game time goes on regardless.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/RenderFixtures.h"
#include "renderer/NoGLRenderBackend.h"
#include "support/TestHarness.h"
#include "support/TestTextures.h"

using namespace cocos2d;

namespace {

class DrawOnlyWhatChanged : public OneSpriteSceneTest {
protected:
    // Frames drawn while `frames` frames are stepped.
    unsigned int drawnOver(int frames)
    {
        const unsigned int before = director()->getDrawnFrames();
        step(frames);
        return director()->getDrawnFrames() - before;
    }

    const std::vector<NoGLRenderBackend::RecordedBatch>& batches()
    {
        return static_cast<NoGLRenderBackend*>(director()->getRenderer()->getBackend())->getBatches();
    }
};

}  // namespace

TEST_F(DrawOnlyWhatChanged, AStillSceneIsNotDrawnAgainButItsTimersRun)
{
    int ticks = 0;
    // A timer that looks at the scene without changing it.
    scene->schedule([&](float) { ++ticks; }, "look");
    EXPECT_EQ(drawnOver(30), 0u);
    EXPECT_EQ(ticks, 29);  // the first frame only starts the timer's clock
    EXPECT_EQ(director()->getTotalFrames() > 30, true);
}

TEST_F(DrawOnlyWhatChanged, EachKindOfChangeDrawsTheFramesItAffects)
{
    struct Case {
        std::string change;
        std::function<void()> make;
        int framesStepped;
        unsigned int framesDrawn;
    };
    Texture2D* texture = sprite->getTexture();
    const std::vector<unsigned char> grey(8 * 8 * 4, 128);
    const std::vector<Case> cases = {
        {"a move of 10 frames", [&] { sprite->runAction(MoveBy::create(10.0f / 60.0f, Vec2(10, 0))); }, 20, 10},
        {"a node changed directly", [&] { sprite->setColor(Color3B::RED); }, 5, 1},
        {"a node added", [&] { scene->addChild(Sprite::createWithTexture(texture)); }, 5, 1},
        {"a texture's pixels", [&] { texture->updateWithData(grey.data(), 0, 0, 8, 8); }, 5, 1},
        {"a redraw asked for", [&] { director()->setNeedsRedraw(); }, 5, 1},
        {"a clear colour", [&] { director()->setClearColor(Color4F(0.1f, 0.2f, 0.3f, 1.0f)); }, 5, 1},
        {"a scene change", [&] { director()->replaceScene(Scene::create()); }, 5, 1},
    };
    for (const Case& c : cases) {
        c.make();
        // An action's last step may fall one frame late (its time adds up in floats).
        EXPECT_NEAR(drawnOver(c.framesStepped), c.framesDrawn, c.framesDrawn > 1 ? 1 : 0) << c.change;
    }
}

TEST_F(DrawOnlyWhatChanged, DrawingIntoARenderTextureDrawsTheFrameThatShowsIt)
{
    auto* canvas = RenderTexture::create(32, 32);
    canvas->setPosition(100, 50);
    scene->addChild(canvas);
    step();
    ASSERT_EQ(drawnOver(3), 0u);

    auto* brush = Sprite::createWithTexture(sprite->getTexture());
    brush->retain();
    canvas->begin();
    brush->setPosition(16, 16);
    brush->visit();
    canvas->end();
    EXPECT_EQ(drawnOver(3), 1u);

    // Drawn into and rendered at once, between frames: the next frame shows it.
    canvas->begin();
    brush->visit();
    canvas->end();
    director()->getRenderer()->render();
    EXPECT_EQ(drawnOver(3), 1u);
    brush->release();
}

TEST_F(DrawOnlyWhatChanged, DrawingsIntoOneRenderTextureInARowShareOnePass)
{
    auto* canvas = RenderTexture::create(32, 32);
    scene->addChild(canvas);
    step();
    auto* brush =
        Sprite::createWithTexture(kz_test::textureFromPixels(std::vector<unsigned char>(4 * 4 * 4, 100), 4, 4));
    brush->setBlendFunc(BlendFunc{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});
    brush->retain();
    // Three input events of one frame, each with its own begin and end.
    for (int event = 0; event < 3; ++event) {
        canvas->begin();
        for (int stamp = 0; stamp < 4; ++stamp) {
            brush->setPosition(4.0f + stamp + event * 4, 10.0f);
            brush->visit();
        }
        canvas->end();
    }
    step();
    brush->release();
    int intoCanvas = 0;
    int stamps = 0;
    for (const auto& batch : batches()) {
        if (batch.framebuffer == 0) continue;
        ++intoCanvas;
        stamps += batch.vertexCount / 4;
    }
    EXPECT_EQ(intoCanvas, 1);
    EXPECT_EQ(stamps, 12);
}

TEST_F(DrawOnlyWhatChanged, WhatWouldChangeNoPixelIsLeftOutAndOpaqueImagesDrawWithoutBlending)
{
    Texture2D* opaque = kz_test::whiteTexture(8, 8);
    Texture2D* soft = kz_test::textureFromPixels(std::vector<unsigned char>(8 * 8 * 4, 128), 8, 8);
    // The probes come and go frame by frame; the textures must outlive them all.
    opaque->retain();
    soft->retain();
    struct Case {
        std::string sprite;
        Texture2D* texture;
        Vec2 position;
        GLubyte opacity;
        bool submitted;
        bool blended;
    };
    const std::vector<Case> cases = {
        {"opaque, on screen", opaque, Vec2(50, 50), 255, true, false},
        {"opaque, half faded", opaque, Vec2(50, 50), 128, true, true},
        {"translucent", soft, Vec2(50, 50), 255, true, true},
        {"fully transparent", opaque, Vec2(50, 50), 0, false, false},
        {"left of the screen", opaque, Vec2(-20, 50), 255, false, false},
        {"above the screen", opaque, Vec2(50, 120), 255, false, false},
        {"across the edge", opaque, Vec2(-2, 50), 255, true, false},
    };
    sprite->setVisible(false);
    for (const Case& c : cases) {
        auto* probe = Sprite::createWithTexture(c.texture);
        probe->setPosition(c.position);
        probe->setOpacity(c.opacity);
        scene->addChild(probe);
        step();
        const auto& drawn = batches();
        EXPECT_EQ(drawn.size(), c.submitted ? 1u : 0u) << c.sprite;
        if (c.submitted && !drawn.empty()) {
            EXPECT_EQ(!(drawn.front().blend == BlendFunc::DISABLE), c.blended) << c.sprite;
        }
        probe->removeFromParent();
    }
    opaque->release();
    soft->release();
}

TEST_F(DrawOnlyWhatChanged, OverdrawCountsThePixelsWrittenPerScreenPixel)
{
    // One 8x8 sprite on a 200x100 screen, then a full-screen one over it.
    director()->setNeedsRedraw();
    step();
    EXPECT_NEAR(director()->getRenderer()->getOverdraw(), 64.0 / 20000.0, 1e-6);
    auto* cover = Sprite::createWithTexture(kz_test::whiteTexture(200, 100));
    cover->setPosition(100, 50);
    scene->addChild(cover);
    step();
    EXPECT_NEAR(director()->getRenderer()->getOverdraw(), 1.0 + 64.0 / 20000.0, 1e-6);
}
