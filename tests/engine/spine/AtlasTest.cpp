/*
 * Tests for the atlas text reader. A parsed atlas must expose its pages (name, size, filters,
 * wraps) and find regions by exact name, with texture coordinates scaled to the page size. It must
 * cope with layout variants, and malformed text must make parse return null instead of throwing.
 * Page images are loaded and released through a TextureLoader, and a size the loader sets replaces
 * the size line when coordinates are computed.
 */
#include "spine/Atlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spine/SpineFixtures.h"

using spine::Atlas;
using spine::AtlasFilter;
using spine::AtlasWrap;

namespace {

TEST(SpineAtlas, ReadsPagesAndRegions)
{
    // The fixture atlas has one 256x128 page, as the asserts below fix.
    auto atlas = spine_test::makeAtlas();
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->getPages().size(), 1u);
    const auto& page = *atlas->getPages()[0];
    EXPECT_EQ(page.name, "intro.png");
    EXPECT_EQ(page.width, 256);
    EXPECT_EQ(page.height, 128);
    EXPECT_EQ(page.minFilter, AtlasFilter::Linear);
    EXPECT_EQ(page.uWrap, AtlasWrap::ClampToEdge);

    const auto* logo = atlas->findRegion("logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->rotate);
    // Coordinates are pixel positions divided by the page size: logo starts at pixel (2, 2),
    // giving 2/256 and 2/128.
    EXPECT_FLOAT_EQ(logo->u, 2 / 256.0f);
    EXPECT_FLOAT_EQ(logo->v, 2 / 128.0f);
    EXPECT_FLOAT_EQ(logo->u2, 202 / 256.0f);
    EXPECT_FLOAT_EQ(logo->v2, 102 / 128.0f);

    // Stored turned, the 30x50 region covers 50x30 pixels of the page.
    const auto* star = atlas->findRegion("star");
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(star->rotate);
    EXPECT_EQ(star->width, 30);
    EXPECT_EQ(star->height, 50);
    EXPECT_EQ(star->originalWidth, 64);
    // Offsets place the trimmed 30x50 area inside the 64-pixel original image.
    EXPECT_FLOAT_EQ(star->offsetX, 20);
    EXPECT_FLOAT_EQ(star->offsetY, 8);
    // With u = 204/256 and v = 2/128, the far corner adds the stored height across and the width
    // down: 204 + 50 = 254 and 2 + 30 = 32.
    EXPECT_FLOAT_EQ(star->u2, 254 / 256.0f);
    EXPECT_FLOAT_EQ(star->v2, 32 / 128.0f);
    // An unknown name gives nullptr rather than an error.
    EXPECT_EQ(atlas->findRegion("nothing"), nullptr);
}

TEST(SpineAtlas, ToleratesLayoutVariants)
{
    // Windows line ends, nine-patch lines, several pages, a degree rotation and a name with
    // a trailing space (kept, as the format wants).
    const std::string text =
        "a.png\r\nsize: 64,64\r\nformat: RGBA8888\r\nfilter: Nearest,MipMapLinearLinear\r\nrepeat: xy\r\n"
        "patch\r\n  rotate: 90\r\n  xy: 0, 0\r\n  size: 10, 20\r\n  split: 1, 2, 3, 4\r\n  pad: 0, 0, 1, 1\r\n"
        "  orig: 10, 20\r\n  offset: 0, 0\r\n  index: 3\r\n"
        "\r\n\r\nb.png\nsize: 32,32\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: x\n"
        "spaced \n  rotate: false\n  xy: 1, 1\n  size: 2, 2\n  split: 0, 0, 0, 0\n  orig: 2, 2\n  offset: 0, 0\n"
        "  index: -1\n";
    // No directory and a null loader: page sizes come only from the size lines.
    auto atlas = Atlas::parse(text, "", nullptr);
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->getPages().size(), 2u);
    // The filter line's second value is the mag filter, and "repeat: xy" sets both wraps to
    // Repeat.
    EXPECT_EQ(atlas->getPages()[0]->magFilter, AtlasFilter::MipMapLinearLinear);
    EXPECT_EQ(atlas->getPages()[0]->vWrap, AtlasWrap::Repeat);
    // "repeat: x" leaves the v wrap at ClampToEdge.
    EXPECT_EQ(atlas->getPages()[1]->vWrap, AtlasWrap::ClampToEdge);
    const auto* patch = atlas->findRegion("patch");
    ASSERT_NE(patch, nullptr);
    EXPECT_TRUE(patch->rotate);
    EXPECT_EQ(patch->index, 3);
    EXPECT_EQ(patch->originalHeight, 20);
    // Lookup is exact, so the trimmed name does not match.
    EXPECT_EQ(atlas->findRegion("spaced"), nullptr);
    ASSERT_NE(atlas->findRegion("spaced "), nullptr);
    // Regions after the blank lines belong to the second page and point at that page object.
    EXPECT_EQ(atlas->findRegion("spaced ")->page, atlas->getPages()[1].get());
}

TEST(SpineAtlas, MalformedTextGivesNull)
{
    // Together, header and region form a complete atlas (checked after the loop), so each case
    // below breaks exactly one thing.
    const std::string header = "p.png\nsize: 8,8\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    const std::string region = "r\n rotate: false\n xy: 0, 0\n size: 2, 2\n orig: 2, 2\n offset: 0, 0\n index: -1\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"only blank lines", "\n\n  \n"},
        {"header cut short", "p.png\nsize: 8,8\n"},
        {"no colon", "p.png\nsize 8,8\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"},
        {"bad number", "p.png\nsize: 8,eight\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"},
        {"number too large", "p.png\nsize: 8,99999999999\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"},
        {"zero page size", "p.png\nsize: 0,8\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"},
        {"bad filter", "p.png\nsize: 8,8\nformat: RGBA8888\nfilter: Blurry,Linear\nrepeat: none\n"},
        {"bad repeat", "p.png\nsize: 8,8\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: both\n"},
        {"region cut short", header + "r\n rotate: false\n xy: 0, 0\n"},
        {"region missing a value", header + "r\n rotate: false\n xy: 0\n size: 2, 2\n orig: 2, 2\n offset: 0, 0\n"
                                            " index: -1\n"},
        {"bad rotate", header + "r\n rotate: sideways\n xy: 0, 0\n size: 2, 2\n orig: 2, 2\n offset: 0, 0\n"
                                " index: -1\n"},
        {"three nine-patch lines", header + "r\n rotate: false\n xy: 0, 0\n size: 2, 2\n split: 1,1,1,1\n"
                                            " pad: 1,1,1,1\n split: 1,1,1,1\n orig: 2, 2\n offset: 0, 0\n"
                                            " index: -1\n"},
        {"binary noise", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
    };
    for (const auto& [what, text] : cases) {
        // Every case must give nullptr, and the label is printed when one does not.
        EXPECT_EQ(Atlas::parse(text, "", nullptr), nullptr) << what;
    }
    EXPECT_NE(Atlas::parse(header + region, "", nullptr), nullptr) << "the well-formed base of the cases";
}

TEST(SpineAtlas, PageImagesGoThroughTheLoader)
{
    // Records each image path, counts unloads and can be told to fail.
    struct CountingLoader : spine::TextureLoader {
        std::vector<std::string> loaded;
        int unloaded = 0;
        bool succeed = true;
        bool load(spine::AtlasPage& page, const std::string& path) override
        {
            loaded.push_back(path);
            page.rendererObject = this;
            page.width = 512;  // the real image size wins over the size line
            return succeed;
        }
        void unload(void*) override { ++unloaded; }
    } loader;

    {
        // The directory and the page name are joined with a slash.
        auto atlas = Atlas::parse(spine_test::kAtlas, "intro", &loader);
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(loader.loaded, std::vector<std::string>{"intro/intro.png"});
        // The width of 512 set in load is already used for u2, so coordinates are computed after
        // the image loads.
        EXPECT_FLOAT_EQ(atlas->findRegion("logo")->u2, 202 / 512.0f);
    }
    // Destroying the atlas at the end of the block unloads its single page exactly once.
    EXPECT_EQ(loader.unloaded, 1);

    loader.succeed = false;
    // A failing load makes the whole parse return null.
    EXPECT_EQ(Atlas::parse(spine_test::kAtlas, "intro", &loader), nullptr);
}

}  // namespace
