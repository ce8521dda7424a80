// Where opaque art covers the whole of a redrawn part of the window, what lies under it there is
// left out of the redraw.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/RenderFixtures.h"
#include "platform/HeadlessGLView.h"
#include "support/TestHarness.h"
#include "support/TestTextures.h"

using namespace cocos2d;

namespace {

// A 64x64 picture, opaque but for a transparent border 4 texels wide, as art in a sheet is;
// `hole` makes one transparent texel in its middle.
Texture2D* cardTexture(bool hole)
{
    const int size = 64;
    std::vector<unsigned char> rgba(static_cast<size_t>(size) * size * 4, 0);
    for (int y = 4; y < size - 4; ++y) {
        for (int x = 4; x < size - 4; ++x) {
            unsigned char* pixel = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            pixel[0] = 200, pixel[1] = 150, pixel[2] = 60, pixel[3] = 255;
        }
    }
    if (hole) rgba[(static_cast<size_t>(size / 2) * size + size / 2) * 4 + 3] = 0;
    return kz_test::textureFromPixels(rgba, size, size);
}

// Under the 8x8 sprite at (50,50): the card around it (pixels 18 to 82, opaque from 22 to 78),
// and under that a colour over the whole window.
class HiddenLayers : public OneSpriteSceneTest {
protected:
    void addToScene() override
    {
        scene->addChild(LayerColor::create(Color4B(20, 40, 80, 255)), -2);
        // Both kept: the card lets go of the texture it stops showing.
        plain = cardTexture(false);
        plain->retain();
        holed = cardTexture(true);
        holed->retain();
        card = Sprite::createWithTexture(plain);
        card->setPosition(50, 50);
        scene->addChild(card, -1);
    }

    void TearDown() override
    {
        plain->release();
        holed->release();
        OneSpriteSceneTest::TearDown();
    }

    Sprite* card = nullptr;
    Texture2D* plain = nullptr;
    Texture2D* holed = nullptr;
};

}  // namespace

TEST_F(HiddenLayers, OnlyArtOpaqueOverAllOfAChangedPartHidesWhatIsUnderIt)
{
    struct Case {
        std::string card;
        std::function<void()> make;
        float spriteX;
        ssize_t hiddenTriangles;  // the colour's two where the card hides it
    };
    const std::vector<Case> cases = {
        {"opaque under the change", [] {}, 50, 2},
        {"turned a little, still opaque under the change", [&] { card->setRotation(5.0f); }, 50, 2},
        {"opaque, the change reaching its transparent border", [] {}, 26, 0},
        {"half transparent", [&] { card->setOpacity(200); }, 50, 0},
        {"with a transparent texel under the change", [&] { card->setTexture(holed); }, 50, 0},
        {"added to what is under it",
         [&] {
             card->setBlendFunc(BlendFunc{GL_ONE, GL_ONE});
         },
         50, 0},
    };
    static_cast<HeadlessGLView*>(view())->setBackBufferAge(1);
    for (const Case& c : cases) {
        card->setTexture(plain);
        card->setRotation(0.0f);
        card->setOpacity(255);
        card->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
        c.make();
        sprite->setPosition(c.spriteX, 50);
        step();
        // The sprite moves a pixel: only that small part of the window is redrawn.
        sprite->setPositionX(c.spriteX + 1.0f);
        step();
        ASSERT_TRUE(director()->getRenderer()->isRedrawnInPart()) << c.card;
        EXPECT_EQ(director()->getRenderer()->getHiddenTriangles(), c.hiddenTriangles) << c.card;
    }
}
