#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine/render/RenderFixtures.h"
#include "support/TestHarness.h"
#include "ui/UIScale9Sprite.h"

using namespace cocos2d;
using cocos2d::ui::Scale9Sprite;

namespace {

class Scale9SpritePixels : public kz::test::PixelTest {
protected:
    RenderFiles files;
};

// A 12 x 9 panel cut 4 | 4 | 4 across and 3 | 3 | 3 down, each of the nine parts its own colour.
const int kPanelWidth = 12, kPanelHeight = 9;
const Rect kPanelInsets(4, 3, 4, 3);
const Color4B kPartColours[3][3] = {
    {Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255)},        // top row
    {Color4B(255, 255, 0, 255), Color4B(255, 0, 255, 255), Color4B(0, 255, 255, 255)},  // middle row
    {Color4B(255, 255, 255, 255), Color4B(0, 0, 0, 255), Color4B(255, 128, 0, 255)},    // bottom row
};

Color4B panelPixel(int x, int y) { return kPartColours[y / 3][x / 4]; }

void expectNear(const Color4B& actual, const Color4B& expected, const std::string& where)
{
    const int tolerance = 3;
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

}  // namespace

// The panel stretched to 56 x 28 at (4, 2): in the window (y down) its columns are 4..8 (left
// cap), 8..56, 56..60 and its rows 2..5 (top cap), 5..27, 27..30. Drawn once from a file of its
// own and once from a sprite sheet that stores it turned a quarter clockwise.
TEST_F(Scale9SpritePixels, CornersKeepTheirSizeAndEachPartLandsInPlace)
{
    files.writePNG("panel.png", kPanelWidth, kPanelHeight, panelPixel);
    // The sheet keeps the panel in a 9 x 12 box at (2, 3): upright (x, y) is stored at
    // (2 + 8 - y, 3 + x). Grey around it.
    files.writePNG("sheet.png", 16, 16, [](int x, int y) {
        const int px = y - 3, py = 2 + 8 - x;
        if (px < 0 || px >= kPanelWidth || py < 0 || py >= kPanelHeight) return Color4B(100, 100, 100, 255);
        return panelPixel(px, py);
    });
    Texture2D* sheet = Director::getInstance()->getTextureCache()->addImage("sheet.png");
    ASSERT_NE(sheet, nullptr);

    // Made when drawn: each frame empties the autorelease pool.
    struct Source {
        std::string name;
        std::function<Scale9Sprite*()> make;
    };
    const std::vector<Source> sources = {
        {"image file", [] { return Scale9Sprite::create("panel.png"); }},
        {"rotated sheet frame",
         [sheet] {
             return Scale9Sprite::createWithSpriteFrame(
                 SpriteFrame::createWithTexture(sheet, Rect(2, 3, 12, 9), true, Vec2::ZERO, Size(12, 9)));
         }},
    };
    struct Probe {
        int x, y;  // window pixel, y down
        int partRow, partColumn;
        const char* what;
    };
    const std::vector<Probe> probes = {
        {4, 2, 0, 0, "top-left corner, outer pixel"},
        {7, 4, 0, 0, "top-left corner, inner pixel: still the corner, unstretched"},
        {14, 3, 0, 1, "top edge just past the corner"},
        {31, 3, 0, 1, "top edge middle"},
        {56, 4, 0, 2, "top-right corner, inner pixel"},
        {59, 2, 0, 2, "top-right corner, outer pixel"},
        {5, 16, 1, 0, "left edge"},
        {31, 9, 1, 1, "centre near the top"},
        {31, 16, 1, 1, "centre"},
        {58, 16, 1, 2, "right edge"},
        {5, 28, 2, 0, "bottom-left corner"},
        {31, 29, 2, 1, "bottom edge"},
        {59, 29, 2, 2, "bottom-right corner"},
        {1, 16, -1, -1, "outside, left"},
        {31, 31, -1, -1, "outside, below"},
    };
    const Color4B background(40, 40, 40, 255);

    auto* scene = Scene::create();
    scene->addChild(LayerColor::create(background));
    runScene(scene);
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        Scale9Sprite* sprite = source.make();
        ASSERT_NE(sprite, nullptr);
        sprite->setCapInsets(kPanelInsets);
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setPosition(4, 2);
        sprite->setPreferredSize(Size(56, 28));
        scene->addChild(sprite);

        Image* shot = screenshot();
        ASSERT_NE(shot, nullptr);
        for (const Probe& p : probes) {
            const Color4B expected = p.partRow < 0 ? background : kPartColours[p.partRow][p.partColumn];
            expectNear(pixelAt(shot, p.x, p.y), expected, p.what);
        }
        sprite->removeFromParent();
    }
}
