// What the generated menu looks like under real GL (offscreen), at the obvious level: the pages
// and their titles are drawn on the background, a gallery shows its previews (finished ones in
// colour, the others white), and nothing comes out black.

#include <cstdlib>

#include "MenuFixture.h"
#include "common/GameProgress.h"
#include "support/GLRequirement.h"

using namespace cocos2d;
using namespace menutest;

namespace {

class MenuScreenshotTest : public MenuTest {
protected:
    kz::test::Harness::Options options() const override
    {
        kz::test::Harness::Options small;
        small.frameSize = Size(667.0f, 375.0f);
        small.contentScaleFactor = 640.0f / 375.0f;
        small.gl = true;
        return small;
    }
    void SetUp() override
    {
        MenuTest::SetUp();
        KZ_SKIP_OR_FAIL_WITHOUT_GL(isDrawing());
        // The generated scene file and images only: the stand-in would show white on white.
        if (!useGeneratedMenu()) GTEST_SKIP() << "no generated menu";
    }
    void TearDown() override
    {
        for (Image* image : kept) image->release();
        kept.clear();
        MenuTest::TearDown();
    }
    Image* keptScreenshot(const char* name)
    {
        Image* image = screenshot();
        if (!image) return nullptr;
        image->retain();
        kept.push_back(image);
        image->saveToFile(std::string(KZ_BINARY_DIR) + "/menu-" + name + ".png");
        return image;
    }
    Color4B pixelAtWorld(Image* image, const Vec2& world)
    {
        const Vec2 pixel = worldToPixels(world);
        return pixelAt(image, static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    }
    // Share of the middle of the screen that passes the test. The sides are left out: without an
    // application object the menu takes the device for a tablet and leaves its background at its
    // size, narrower than this screen.
    static float share(Image* image, bool (*test)(const Color4B&))
    {
        int hits = 0, total = 0;
        for (int y = 0; y < image->getHeight(); y += 2) {
            for (int x = image->getWidth() / 10; x < image->getWidth() * 9 / 10; x += 2) {
                hits += test(pixelAt(image, x, y)) ? 1 : 0;
                ++total;
            }
        }
        return static_cast<float>(hits) / static_cast<float>(total);
    }
    static bool isBlack(const Color4B& c) { return c.r < 8 && c.g < 8 && c.b < 8; }
    static int saturation(const Color4B& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
    // The most colourful pixel of a node's box on the screenshot.
    int mostColourful(Image* image, Node* node)
    {
        const Rect box = node->getBoundingBox();
        int best = 0;
        for (float fy = 0.2f; fy <= 0.8f; fy += 0.1f) {
            for (float fx = 0.2f; fx <= 0.8f; fx += 0.1f) {
                const Vec2 local(box.getMinX() + box.size.width * fx, box.getMinY() + box.size.height * fy);
                best = std::max(best, saturation(pixelAtWorld(image, node->getParent()->convertToWorldSpace(local))));
            }
        }
        return best;
    }
    std::vector<Image*> kept;
};

}  // namespace

TEST_F(MenuScreenshotTest, CarouselAndGalleryAreDrawn)
{
    GameProgress::setProgress(0, 5, 1);
    GameProgress::setProgress(0, 6, 0);
    MainMenuScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isComplete());
    stepSeconds(0.2f);
    Image* carousel = keptScreenshot("carousel");
    ASSERT_NE(carousel, nullptr);
    EXPECT_LT(share(carousel, isBlack), 0.05f);
    // The page in the middle carries colourful art, and so does the background around it.
    EXPECT_GT(mostColourful(carousel, menu->getCurrentPage()->getChildByTag(MainMenuScene::kPictureAreaTag)), 60);

    enterGallery(menu);
    stepSeconds(0.5f);
    Image* gallery = keptScreenshot("gallery");
    ASSERT_NE(gallery, nullptr);
    EXPECT_LT(share(gallery, isBlack), 0.05f);
    Node* grid = menu->getCurrentGrid();
    EXPECT_GT(mostColourful(gallery, grid->getChildByTag(5)), 60) << "a finished picture shows in colour";
    EXPECT_LT(mostColourful(gallery, grid->getChildByTag(6)), mostColourful(gallery, grid->getChildByTag(5)))
        << "an unfinished picture shows white";
}
