// The renderer works out which part of the window a frame changes, so that a window whose back
// buffer still holds a recent frame redraws only that part.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/RenderFixtures.h"
#include "platform/HeadlessGLView.h"
#include "support/TestHarness.h"
#include "support/TestTextures.h"
#include "ui/CocosGUI.h"

using namespace cocos2d;

namespace {

void expectRect(const PixelRect& actual, const PixelRect& expected, const std::string& what)
{
    EXPECT_EQ(actual.x, expected.x) << what;
    EXPECT_EQ(actual.y, expected.y) << what;
    EXPECT_EQ(actual.width, expected.width) << what;
    EXPECT_EQ(actual.height, expected.height) << what;
}

const PixelRect kWholeWindow{0, 0, 200, 100};

// Beside the sprite at (50,50): a full-screen background under it, and a 32x32 canvas shown at
// twice its size around (120,50) (pixels 88 to 152 across, 18 to 82 up).
class DamageTracking : public OneSpriteSceneTest {
protected:
    void addToScene() override
    {
        auto* background = Sprite::createWithTexture(kz_test::whiteTexture(200, 100));
        background->setPosition(100, 50);
        scene->addChild(background, -1);
        canvas = RenderTexture::create(32, 32);
        canvas->setScale(2.0f);
        canvas->setPosition(120, 50);
        scene->addChild(canvas);
        brush = Sprite::createWithTexture(kz_test::textureFromPixels(std::vector<unsigned char>(4 * 4 * 4, 100), 4, 4));
        brush->setBlendFunc(BlendFunc{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});
        brush->retain();
        // Made before the first frame: a texture made later is a change the whole window shows.
        added = Sprite::createWithTexture(kz_test::whiteTexture(8, 8));
        added->retain();
    }

    void TearDown() override
    {
        brush->release();
        added->release();
        OneSpriteSceneTest::TearDown();
    }

    void stamp(const Vec2& at)
    {
        canvas->begin();
        brush->setPosition(at);
        brush->visit();
        canvas->end();
    }

    HeadlessGLView* headlessView() { return static_cast<HeadlessGLView*>(view()); }
    Renderer* renderer() { return director()->getRenderer(); }

    RenderTexture* canvas = nullptr;
    Sprite* brush = nullptr;
    Sprite* added = nullptr;
};

}  // namespace

TEST_F(DamageTracking, EachChangeDamagesWhereItWasAndWhereItIs)
{
    struct Case {
        std::string change;
        std::function<void()> make;
        PixelRect damaged;  // one pixel more on each side than what changed
    };
    const std::vector<Case> cases = {
        {"a sprite moved 10 to the right", [&] { sprite->setPosition(60, 50); }, {45, 45, 20, 10}},
        {"a sprite faded", [&] { sprite->setOpacity(128); }, {55, 45, 10, 10}},
        {"a sprite added",
         [&] {
             added->setPosition(150, 20);
             scene->addChild(added);
         },
         {145, 15, 10, 10}},
        {"a sprite removed", [&] { added->removeFromParent(); }, {145, 15, 10, 10}},
        // Points 6 to 10 of the canvas, one texel more each side (5 to 11), twice the size on
        // the window, upright: 88 + 10 to 88 + 22 across, 18 + 10 to 18 + 22 up.
        {"a stamp on a canvas shown at twice its size", [&] { stamp(Vec2(8, 8)); }, {97, 27, 14, 14}},
        {"a stamp on a canvas shown turned",
         [&] {
             canvas->setRotation(90.0f);
             step();
             stamp(Vec2(8, 8));
         },
         {97, 59, 14, 14}},
        {"a clipping panel added, whose clip the renderer does not follow",
         [&] {
             auto* panel = ui::Layout::create();
             panel->setContentSize(Size(20, 20));
             panel->setClippingEnabled(true);
             panel->setClippingType(ui::Layout::ClippingType::SCISSOR);
             panel->addChild(Sprite::createWithTexture(kz_test::whiteTexture(8, 8)));
             scene->addChild(panel);
         },
         kWholeWindow},
        {"a new clear colour", [&] { director()->setClearColor(Color4F(0.2f, 0.2f, 0.2f, 1.0f)); }, kWholeWindow},
        {"nothing, but a redraw asked for", [&] { director()->setNeedsRedraw(); }, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        c.make();
        const unsigned int drawnBefore = director()->getDrawnFrames();
        step();
        ASSERT_EQ(director()->getDrawnFrames(), drawnBefore + 1) << c.change;
        expectRect(renderer()->getDamagedRect(), c.damaged, c.change);
    }
}

TEST_F(DamageTracking, OnlyABackBufferOfAKnownRecentFrameIsRedrawnInPart)
{
    struct Case {
        std::string frame;
        int backBufferAge;
        bool redrawAskedFor;
        float spriteX;
        PixelRect redrawn;
    };
    const std::vector<Case> cases = {
        {"the last frame in the buffer: what changed", 1, false, 60, {45, 45, 20, 10}},
        {"the frame before in the buffer: what changed in both frames", 2, false, 70, {45, 45, 30, 10}},
        {"an older buffer", 3, false, 80, kWholeWindow},
        {"a buffer of unknown content", 0, false, 90, kWholeWindow},
        {"then two frames old: it may be that unknown one", 2, false, 100, kWholeWindow},
        {"the window exposed", 1, true, 110, kWholeWindow},
    };
    for (const Case& c : cases) {
        headlessView()->setBackBufferAge(c.backBufferAge);
        if (c.redrawAskedFor) director()->setNeedsRedraw();
        sprite->setPositionX(c.spriteX);
        step();
        expectRect(renderer()->getRedrawnRect(), c.redrawn, c.frame);
    }
}

TEST_F(DamageTracking, ChangesFarApartAreRedrawnApart)
{
    // Sprites in opposite corners (8x8 each): at (15,15) and (185,85).
    sprite->setPosition(15, 15);
    added->setPosition(185, 85);
    scene->addChild(added);
    step();
    struct Case {
        std::string frame;
        int backBufferAge;
        std::function<void()> make;
        std::vector<PixelRect> damaged;
        std::vector<PixelRect> redrawn;
    };
    const std::vector<Case> cases = {
        {"both moved, the last frame in the buffer",
         1,
         [&] {
             sprite->setPosition(17, 15);
             added->setPosition(185, 83);
         },
         {{10, 10, 12, 10}, {180, 78, 10, 12}},
         {{10, 10, 12, 10}, {180, 78, 10, 12}}},
        {"one moved again, the frame before in the buffer: what changed in both frames",
         2,
         [&] { sprite->setPosition(19, 15); },
         {{12, 10, 12, 10}},
         {{10, 10, 14, 10}, {180, 78, 10, 12}}},
    };
    auto sorted = [](std::vector<PixelRect> rects) {
        std::sort(rects.begin(), rects.end(),
                  [](const PixelRect& a, const PixelRect& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        return rects;
    };
    for (const Case& c : cases) {
        headlessView()->setBackBufferAge(c.backBufferAge);
        c.make();
        step();
        const auto damaged = sorted(renderer()->getDamagedRects());
        const auto redrawn = sorted(renderer()->getRedrawnRects());
        ASSERT_EQ(damaged.size(), c.damaged.size()) << c.frame;
        for (size_t i = 0; i < damaged.size(); ++i) expectRect(damaged[i], c.damaged[i], c.frame);
        ASSERT_EQ(redrawn.size(), c.redrawn.size()) << c.frame;
        for (size_t i = 0; i < redrawn.size(); ++i) expectRect(redrawn[i], c.redrawn[i], c.frame);
    }
}
