// The intro drawn for real (offscreen GL) on a wide phone and a 4:3 tablet frame, small: it
// starts on white, its toys and then the coloured logo and wordmark show, and the artwork stays
// inside the screen at both proportions. KZ_SCREENSHOT_DIR, when set, keeps the frames as PNGs.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "app/IntroScene.h"
#include "cocos2d.h"
#include "support/GLRequirement.h"
#include "support/TempFolder.h"
#include "support/TemporaryWritableFolder.h"
#include "support/TestHarness.h"

namespace fs = std::filesystem;
using namespace cocos2d;

namespace {

struct NoNextScene {
    static Scene* createScene() { return Scene::create(); }
};

struct Frame {
    float width, height;
};

class IntroScreenshot : public kz::test::EngineTest, public ::testing::WithParamInterface<Frame> {
protected:
    kz::test::Harness::Options options() const override
    {
        kz::test::Harness::Options o;
        o.frameSize = Size(GetParam().width, GetParam().height);
        o.gl = true;
        return o;
    }

    void SetUp() override
    {
        writable = std::make_unique<kz_test::TemporaryWritableFolder>();
        EngineTest::SetUp();
        KZ_SKIP_OR_FAIL_WITHOUT_GL(isDrawing());
        savedSearchPaths = FileUtils::getInstance()->getSearchPaths();
        fs::create_directory_symlink(std::string(KZ_BUNDLE_DIR) + "/intro", bundle.path() + "intro");
        FileUtils::getInstance()->setSearchPaths({bundle.path()});
        runScene(IntroScene::createScene<NoNextScene>());
    }

    void TearDown() override
    {
        EngineTest::TearDown();
        if (!savedSearchPaths.empty()) FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        writable.reset();
    }

    // Steps to `seconds` after the start and takes a screenshot there. Coarse frames: every
    // frame is drawn, in software.
    Image* shotAt(float seconds)
    {
        const float frame = 1.0f / 15.0f;
        while (elapsed + frame / 2.0f < seconds) {
            const float dt = std::min(frame, seconds - elapsed);
            step(1, dt);
            elapsed += dt;
        }
        Image* image = screenshot();
        const char* folder = std::getenv("KZ_SCREENSHOT_DIR");
        if (image && folder) {
            image->saveToFile(std::string(folder) + "/intro-" + std::to_string(static_cast<int>(GetParam().width)) +
                              "x" + std::to_string(static_cast<int>(GetParam().height)) + "-" +
                              std::to_string(static_cast<int>(seconds * 10)) + ".png");
        }
        return image;
    }

    // Share of the pixels in the rows [top, bottom) that lie near the colour.
    static float share(Image* image, int red, int green, int blue, float top = 0.0f, float bottom = 1.0f)
    {
        int near = 0, total = 0;
        for (int y = static_cast<int>(top * image->getHeight()); y < static_cast<int>(bottom * image->getHeight());
             ++y) {
            for (int x = 0; x < image->getWidth(); ++x) {
                const Color4B c = pixelAt(image, x, y);
                near += std::abs(c.r - red) + std::abs(c.g - green) + std::abs(c.b - blue) < 60;
                ++total;
            }
        }
        return total ? static_cast<float>(near) / total : 0.0f;
    }

    // Whether the outermost rows and columns are white: nothing is cut off by the screen's edge.
    static bool edgesAreWhite(Image* image)
    {
        const int w = image->getWidth(), h = image->getHeight();
        for (int x = 0; x < w; ++x) {
            for (int y : {0, h - 1}) {
                const Color4B c = pixelAt(image, x, y);
                if (c.r < 200 || c.g < 200 || c.b < 200) return false;
            }
        }
        for (int y = 0; y < h; ++y) {
            for (int x : {0, w - 1}) {
                const Color4B c = pixelAt(image, x, y);
                if (c.r < 200 || c.g < 200 || c.b < 200) return false;
            }
        }
        return true;
    }

    kz_test::TempFolder bundle;
    std::unique_ptr<kz_test::TemporaryWritableFolder> writable;
    std::vector<std::string> savedSearchPaths;
    float elapsed = 0.0f;
};

TEST_P(IntroScreenshot, PlaysOnWhiteAndEndsWithTheColouredLogo)
{
    Image* start = shotAt(0.2f);
    ASSERT_NE(start, nullptr);
    EXPECT_GT(share(start, 255, 255, 255), 0.999f) << "nothing shows before the animation is revealed";

    Image* toys = shotAt(2.3f);
    EXPECT_GT(share(toys, 0, 0, 0), 0.003f) << "outlines of the toys";
    EXPECT_LT(share(toys, 0, 0, 0), 0.2f);
    EXPECT_GT(share(toys, 0xEA, 0x5A, 0x47), 0.0005f) << "the car";
    EXPECT_TRUE(edgesAreWhite(toys));

    shotAt(4.2f);
    Image* end = shotAt(6.0f);
    EXPECT_GT(share(end, 0xB1, 0xCC, 0x33, 0.0f, 0.5f), 0.01f) << "the logo's disc, upper half";
    for (const Color3B& tint : {Color3B(0xD2, 0x2F, 0x27), Color3B(0x1E, 0x50, 0xA0), Color3B(0x89, 0x67, 0xAA)}) {
        EXPECT_GT(share(end, tint.r, tint.g, tint.b, 0.5f, 1.0f), 0.0005f) << "a coloured letter, lower half";
    }
    EXPECT_GT(share(end, 255, 255, 255), 0.5f);
    EXPECT_TRUE(edgesAreWhite(end));
}

INSTANTIATE_TEST_SUITE_P(Frames, IntroScreenshot, ::testing::Values(Frame{320.0f, 148.0f}, Frame{240.0f, 180.0f}),
                         [](const ::testing::TestParamInfo<Frame>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
