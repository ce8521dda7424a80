// Which blocks of a texture are wholly opaque: what lets a redraw leave out what such art hides.
#include "renderer/OpaqueBlocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cocos2d;

namespace {

// 20x12 texels: blocks of 8 make three columns (the last 4 wide) and two rows (the last 4 high).
constexpr int kWidth = 20, kHeight = 12;

std::vector<unsigned char> opaquePixels(int width, int height)
{
    return std::vector<unsigned char>(width * height * 4, 255);
}

void setAlpha(std::vector<unsigned char>* rgba, int width, int x, int y, unsigned char alpha)
{
    (*rgba)[(static_cast<size_t>(y) * width + x) * 4 + 3] = alpha;
}

struct Box {
    int left, top, right, bottom;
};

}  // namespace

TEST(OpaqueBlocks, AnyTexelShortOfOpaqueTakesItsWholeBlockOut)
{
    std::vector<unsigned char> rgba = opaquePixels(kWidth, kHeight);
    setAlpha(&rgba, kWidth, 10, 3, 254);  // in the block of columns 8-15, rows 0-7
    const OpaqueBlocks blocks(rgba.data(), kWidth, kHeight);
    struct Case {
        std::string what;
        Box box;
        bool opaque;
    };
    const std::vector<Case> cases = {
        {"the first block", {0, 0, 8, 8}, true},
        {"the narrow last column, both rows", {16, 0, 20, 12}, true},
        {"the low last row", {0, 8, 20, 12}, true},
        {"one texel beside the translucent one, same block", {11, 3, 12, 4}, false},
        {"reaching into that block by one column", {0, 0, 9, 8}, false},
        {"reaching past the right edge", {16, 0, 21, 4}, false},
        {"reaching past the top", {0, -1, 4, 4}, false},
        {"an empty box", {4, 4, 4, 8}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(blocks.allOpaque(c.box.left, c.box.top, c.box.right, c.box.bottom), c.opaque) << c.what;
    }
}

TEST(OpaqueBlocks, NoPixelsCountAsOpaqueNowhere)
{
    const OpaqueBlocks blocks(nullptr, kWidth, kHeight);
    EXPECT_FALSE(blocks.allOpaque(0, 0, 8, 8));
}

TEST(OpaqueBlocks, NewPixelsAreLookedAtAgainAndBlocksTheyOnlyPartlyCoverAreNoLongerTrusted)
{
    std::vector<unsigned char> rgba = opaquePixels(kWidth, kHeight);
    setAlpha(&rgba, kWidth, 2, 2, 0);
    OpaqueBlocks blocks(rgba.data(), kWidth, kHeight);
    ASSERT_FALSE(blocks.allOpaque(0, 0, 8, 8));

    // The first block replaced whole by opaque texels.
    const std::vector<unsigned char> block = opaquePixels(8, 8);
    blocks.update(block.data(), 0, 0, 8, 8);
    EXPECT_TRUE(blocks.allOpaque(0, 0, 8, 8));

    // Opaque texels over part of the second block: what the rest of it holds is not known here.
    const std::vector<unsigned char> part = opaquePixels(4, 4);
    blocks.update(part.data(), 10, 2, 4, 4);
    EXPECT_FALSE(blocks.allOpaque(8, 0, 16, 8));
    EXPECT_TRUE(blocks.allOpaque(0, 0, 8, 8));

    // A transparent texel written into the first block.
    std::vector<unsigned char> hole = opaquePixels(8, 8);
    setAlpha(&hole, 8, 7, 7, 0);
    blocks.update(hole.data(), 0, 0, 8, 8);
    EXPECT_FALSE(blocks.allOpaque(0, 0, 8, 8));

    // Rows that do not fit are refused and change nothing.
    blocks.update(block.data(), 16, 8, 8, 8);
    EXPECT_TRUE(blocks.allOpaque(16, 8, 20, 12));
}
