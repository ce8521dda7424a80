// What the play scene looks like under real GL (offscreen), at the obvious level: the cover is
// drawn, rubbing shows the picture through the white, the scattered pieces and the final picture
// are on screen, and nothing comes out black.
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
    // as black, where the line art's outline takes well under a fifth. The sides are left out: without an application object the scene takes the
    // device for a tablet and leaves its backgrounds at their size, narrower than this screen.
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

    dragPiecesHome(scene);
    stepSeconds(4.0f);
    Image* final = keptScreenshot();
    ASSERT_NE(final, nullptr);
    EXPECT_LT(blackShare(final), kMostlyDrawn) << "final";
    Node* picture = scene->getPuzzlesLayer()->getChildByTag(GameScene::kCompletePictureTag);
    EXPECT_GT(pixelAtWorld(final, worldOf(picture)).a, 0);
}
