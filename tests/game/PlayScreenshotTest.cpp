// What the play scene looks like under real GL (offscreen): the cover is drawn, rubbing shows the
// picture through the white, the scattered pieces and the final picture are on screen, nothing
// comes out black, and the jigsaw's board and shadow keep their colours.
#include "PlaySceneFixture.h"

using namespace cocos2d;
using playtest::PlaySceneTest;

namespace {

constexpr float kMostlyDrawn = 0.2f;

class PlayScreenshotTest : public playtest::PlayPixelTest {
protected:
    Color4B pixelAtWorld(Image* image, const Vec2& world)
    {
        const Vec2 pixel = worldToPixels(world);
        return pixelAt(image, static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    }
    // Share of the middle of the screen that is pure black: a texture that failed to draw shows
    // as black, where the line art's outline takes well under a fifth. The sides are left out: without an application
    // object the scene takes the device for a tablet and leaves its backgrounds at their size, narrower than this
    // screen.
    static float blackShare(Image* image)
    {
        int black = 0, total = 0;
        const int width = image->getWidth(), height = image->getHeight();
        for (int y = 0; y < height; y += 2) {
            for (int x = width / 5; x < width * 4 / 5; x += 2) {
                const Color4B c = pixelAt(image, x, y);
                black += (c.r < 8 && c.g < 8 && c.b < 8) ? 1 : 0;
                ++total;
            }
        }
        return static_cast<float>(black) / static_cast<float>(total);
    }
    // A screenshot kept past the next frame (the frame's autorelease pool would free it).
    Image* keptScreenshot()
    {
        Image* image = screenshot();
        if (image) {
            image->retain();
            kept.push_back(image);
        }
        return image;
    }
    void TearDown() override
    {
        for (Image* image : kept) image->release();
        kept.clear();
        PlayPixelTest::TearDown();
    }
    std::vector<Image*> kept;
    static int difference(const Color4B& a, const Color4B& b)
    {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    static int brightness(const Color4B& c) { return c.r + c.g + c.b; }
    // `top` at `alpha` over `below`, channel by channel, as the blending draws it.
    static Color4B over(const Color3B& top, float alpha, const Color4B& below)
    {
        auto mix = [alpha](int a, int b) { return static_cast<GLubyte>(std::lround(alpha * a + (1 - alpha) * b)); };
        return Color4B(mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 255);
    }

    // The frame as it is now, drawn again with some of the puzzles layer's children hidden.
    Image* screenshotHiding(GameScene* scene, std::initializer_list<int> tags)
    {
        std::vector<Node*> hidden;
        for (int tag : tags) {
            Node* node = scene->getPuzzlesLayer()->getChildByTag(tag);
            if (node != nullptr && node->isVisible()) {
                node->setVisible(false);
                hidden.push_back(node);
            }
        }
        Image* image = keptScreenshot();
        for (Node* node : hidden) node->setVisible(true);
        return image;
    }
    // Points on screen where the picture is solid: its colouring checkpoints, taken before the
    // rubbing uses them up.
    std::vector<Vec2> solidPoints(GameScene* scene) const
    {
        std::vector<Vec2> points;
        for (const Vec2& checkpoint : checkpoints) {
            points.push_back(scene->getPuzzlesLayer()->convertToWorldSpace(checkpoint));
        }
        return points;
    }
    std::vector<Vec2> checkpoints;

    // Scattered jigsaw: the grey board (the white cover, lines and all, tinted) lies over the
    // picture's faint shadow. Where the board is solid, the shadow's share of what shows through
    // it gives the shadow's alpha there.
    void expectTheBoardOverAFaintShadow(GameScene* scene)
    {
        Image* all = screenshotHiding(scene, {});
        Image* noShadow = screenshotHiding(scene, {GameScene::kPulsingShadowTag});
        Image* bare = screenshotHiding(scene, {GameScene::kPulsingShadowTag, GameScene::kScatteredBoardTag});
        ASSERT_TRUE(all && noShadow && bare);
        auto* board = static_cast<Sprite*>(scene->getPuzzlesLayer()->getChildByTag(GameScene::kScatteredBoardTag));
        const float boardAlpha = board->getDisplayedOpacity() / 255.0f;
        const Color3B grey = board->getDisplayedColor();
        size_t considered = 0, boardGrey = 0, shadowRight = 0, tooDark = 0;
        for (const Vec2& point : solidPoints(scene)) {
            const Color4B under = pixelAtWorld(bare, point);
            const Color4B boardOnly = pixelAtWorld(noShadow, point);
            if (difference(under, boardOnly) < 6) continue;  // a scattered piece lies over this point
            ++considered;
            boardGrey += difference(boardOnly, over(grey, boardAlpha, under)) <= 15 ? 1 : 0;
            const float throughBoard = (1 - boardAlpha) * static_cast<float>(brightness(under));
            const float shadowAlpha =
                static_cast<float>(brightness(boardOnly) - brightness(pixelAtWorld(all, point))) / throughBoard;
            shadowRight += std::abs(shadowAlpha - kShadowAlpha) <= 0.06f ? 1 : 0;
            tooDark += shadowAlpha > kDarkestShadow ? 1 : 0;
        }
        ASSERT_GE(considered, 5u);
        // Some points fall on the cover's black lines, which the tint leaves black.
        EXPECT_GE(boardGrey * 2, considered) << "the board is grey at its opacity over the background";
        EXPECT_GE(shadowRight * 2, considered) << "the shadow darkens what lies under the board by its strength";
        EXPECT_EQ(tooDark, 0u) << "the shadow is never darker than its strength";
    }

    // Final stage: the picture's shadow shows faint beside it, and faint under it.
    void expectAFaintShadowUnderThePicture(GameScene* scene)
    {
        Image* all = screenshotHiding(scene, {});
        Image* noShadow = screenshotHiding(scene, {GameScene::kPulsingShadowTag});
        Image* shadowOnly = screenshotHiding(scene, {GameScene::kCompletePictureTag});
        Image* bare = screenshotHiding(scene, {GameScene::kCompletePictureTag, GameScene::kPulsingShadowTag});
        ASSERT_TRUE(all && noShadow && shadowOnly && bare);
        size_t considered = 0, shadowRight = 0, tooDark = 0;
        for (const Vec2& point : solidPoints(scene)) {
            ++considered;
            const Color4B under = pixelAtWorld(bare, point);
            const Color4B shadow = pixelAtWorld(shadowOnly, point);
            shadowRight += difference(shadow, over(Color3B::BLACK, kShadowAlpha, under)) <= 12 ? 1 : 0;
            tooDark += brightness(shadow) < brightness(over(Color3B::BLACK, kDarkestShadow, under)) ? 1 : 0;
        }
        EXPECT_GE(shadowRight * 2, considered) << "under the picture, the shadow darkens by its strength";
        EXPECT_EQ(tooDark, 0u) << "under the picture, the shadow is never darker than its strength";
        // Beside the picture, wherever the shadow shows, it only darkens what lies below it.
        int shown = 0;
        float darkest = 1.0f;
        for (int y = 0; y < all->getHeight(); y += 2) {
            for (int x = 0; x < all->getWidth(); x += 2) {
                const Color4B with = pixelAt(all, x, y), without = pixelAt(noShadow, x, y);
                if (difference(with, without) <= 6) continue;
                ++shown;
                darkest = std::min(darkest, static_cast<float>(brightness(with)) / std::max(1, brightness(without)));
            }
        }
        EXPECT_GT(shown, 0) << "the shadow shows beside the picture";
        EXPECT_GE(darkest, 1.0f - kDarkestShadow) << "the shadow beside the picture is faint";
    }

    // The shadow's alpha where it is solid, and a darkening it must never reach.
    static constexpr float kShadowAlpha = 60.0f / 255.0f;
    static constexpr float kDarkestShadow = 0.4f;
};

}  // namespace

TEST_F(PlayScreenshotTest, CoverCanvasPiecesAndFinalPictureAreDrawn)
{
    GameScene* scene = openPicture(0, 0, true);
    ASSERT_NE(scene, nullptr);
    Image* cover = keptScreenshot();
    ASSERT_NE(cover, nullptr);
    EXPECT_LT(blackShare(cover), kMostlyDrawn) << "cover";

    playDots(scene);
    waitForRubbing(scene);
    checkpoints = scene->getCheckpoints();
    // Rub the checkpoints of the left half only, one stroke each.
    Sprite* drawing = scene->getDrawingLayer();
    const float middle = drawing->getContentSize().width / 2;
    std::vector<Vec2> rubbed, untouched;
    for (const Vec2& checkpoint : scene->getCheckpoints()) {
        (checkpoint.x < middle - scene->getBrushSize() ? rubbed : untouched).push_back(checkpoint);
    }
    std::vector<Vec2> farFromRubbing;
    for (const Vec2& point : untouched) {
        if (point.x > middle + scene->getBrushSize()) farFromRubbing.push_back(point);
    }
    ASSERT_FALSE(rubbed.empty());
    ASSERT_FALSE(farFromRubbing.empty());
    for (const Vec2& point : rubbed) tap(drawing->convertToWorldSpace(point));
    ASSERT_NE(scene->getTouchListener(), nullptr) << "half the checkpoints must not finish the stage";

    Image* halfRubbed = keptScreenshot();
    scene->getCanvas()->setVisible(false);
    Image* uncovered = keptScreenshot();
    scene->getCanvas()->setVisible(true);
    ASSERT_NE(halfRubbed, nullptr);
    ASSERT_NE(uncovered, nullptr);
    EXPECT_LT(blackShare(halfRubbed), kMostlyDrawn) << "canvas";
    for (const Vec2& point : rubbed) {
        const Vec2 world = drawing->convertToWorldSpace(point);
        EXPECT_LT(difference(pixelAtWorld(halfRubbed, world), pixelAtWorld(uncovered, world)), 30)
            << "the rubbed cover shows the picture at " << point.x << "," << point.y;
    }
    // The line art lies over the cover, so some checkpoints show its black; most show white.
    size_t white = 0;
    for (const Vec2& point : farFromRubbing) {
        const Color4B c = pixelAtWorld(halfRubbed, drawing->convertToWorldSpace(point));
        white += (c.r + c.g + c.b > 3 * 240) ? 1 : 0;
    }
    EXPECT_GE(white * 2, farFromRubbing.size()) << "the cover is still white where nothing was rubbed";

    rubCheckpoints(scene);
    waitForDragging(scene);
    Image* scattered = keptScreenshot();
    ASSERT_NE(scattered, nullptr);
    EXPECT_LT(blackShare(scattered), kMostlyDrawn) << "pieces";
    expectTheBoardOverAFaintShadow(scene);

    dragPiecesHome(scene);
    stepSeconds(4.0f);
    Image* final = keptScreenshot();
    ASSERT_NE(final, nullptr);
    EXPECT_LT(blackShare(final), kMostlyDrawn) << "final";
    Node* picture = scene->getPuzzlesLayer()->getChildByTag(GameScene::kCompletePictureTag);
    EXPECT_GT(pixelAtWorld(final, worldOf(picture)).a, 0);
    ASSERT_TRUE(stepUntil([&] { return picture->getNumberOfRunningActions() == 0; }, 3.0f));
    expectAFaintShadowUnderThePicture(scene);
}
