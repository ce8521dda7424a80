#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"

// A scratch folder on the search path, removed afterwards, with helpers that write the
// small images and plists the render tests read.
class RenderFiles {
public:
    RenderFiles()
    {
        char pattern[] = "/tmp/render-test-XXXXXX";
        _root = mkdtemp(pattern);
        _root += "/";
        cocos2d::FileUtils::getInstance()->addSearchPath(_root, true);
    }

    ~RenderFiles()
    {
        auto* files = cocos2d::FileUtils::getInstance();
        auto paths = files->getSearchPaths();
        paths.erase(std::remove(paths.begin(), paths.end(), _root), paths.end());
        files->setSearchPaths(paths);
        std::filesystem::remove_all(_root);
    }

    const std::string& root() const { return _root; }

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
        const std::string path = _root + name;
        EXPECT_TRUE(image.saveToFile(path, false));
        return path;
    }

    std::string writeText(const std::string& name, const std::string& text) const
    {
        const std::string path = _root + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

private:
    std::string _root;
};
