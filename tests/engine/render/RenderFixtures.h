#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "support/TempFolder.h"
#include "support/TestHarness.h"
#include "support/TestTextures.h"

// A scratch folder on the search path, removed afterwards, with helpers that write the
// small images and plists the render tests read.
class RenderFiles {
public:
    RenderFiles() { cocos2d::FileUtils::getInstance()->addSearchPath(root(), true); }

    ~RenderFiles()
    {
        auto* files = cocos2d::FileUtils::getInstance();
        auto paths = files->getSearchPaths();
        paths.erase(std::remove(paths.begin(), paths.end(), root()), paths.end());
        files->setSearchPaths(paths);
    }

    const std::string& root() const { return _folder.path(); }

    // Writes a straight-alpha RGBA PNG; `pixel(x, y)` gives each pixel.
    template <typename PixelFunction>
    std::string writePNG(const std::string& name, int width, int height, PixelFunction pixel) const
    {
        std::vector<unsigned char> data;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto c = pixel(x, y);
                data.insert(data.end(), {c.r, c.g, c.b, c.a});
            }
        }
        cocos2d::Image image;
        image.initWithRawData(data.data(), static_cast<ssize_t>(data.size()), width, height, 8, false);
        const std::string path = root() + name;
        EXPECT_TRUE(image.saveToFile(path, false));
        return path;
    }

    std::string writeText(const std::string& name, const std::string& text) const { return _folder.write(name, text); }

private:
    kz_test::TempFolder _folder;
};

using kz::test::PixelTest;

// Two pixels to the point.
class DoubleContentScaleTest : public kz::test::EngineTest {
protected:
    kz::test::Harness::Options options() const override
    {
        kz::test::Harness::Options o;
        o.contentScaleFactor = 2.0f;
        return o;
    }
};

// A 200x100 window without GL whose scene holds an 8x8 white sprite at (50,50) (pixels 46 to
// 54); addToScene() puts more in before the scene runs. Two frames have passed when a test starts.
class OneSpriteSceneTest : public kz::test::EngineTest {
protected:
    kz::test::Harness::Options options() const override
    {
        kz::test::Harness::Options o;
        o.frameSize = cocos2d::Size(200, 100);
        return o;
    }

    void SetUp() override
    {
        EngineTest::SetUp();
        scene = cocos2d::Scene::create();
        sprite = cocos2d::Sprite::createWithTexture(kz_test::whiteTexture(8, 8));
        sprite->setPosition(50, 50);
        scene->addChild(sprite);
        addToScene();
        runScene(scene);
        step(2);
    }

    virtual void addToScene() {}

    cocos2d::Scene* scene = nullptr;
    cocos2d::Sprite* sprite = nullptr;
};

inline void expectNear(const cocos2d::Color4B& actual, const cocos2d::Color4B& expected, int tolerance = 2)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}
