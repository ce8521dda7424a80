/*
 * Tests the text rasterizer singleton directly. rasterize turns a string and a TextStyle into an
 * RGBA pixel buffer with a width, a height and a line height. breakLines gives the lines a style
 * would produce. Helpers build styles, find the columns holding ink, and can write a buffer to a
 * PAM image for inspection. Cases cover empty text, breaking at newlines, words and characters,
 * block height with spacing, scripts that need other fonts, right-to-left placement, a missing
 * font file, and outline size and colour.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "2d/TextRasterizer.h"

using namespace cocos2d;

namespace {

// A wrap width of 0 means no wrapping, as the newline-only breakLines check uses it.
TextStyle styleOf(float size, float wrap = 0.0f)
{
    TextStyle style;
    style.systemFontName = "HelveticaNeue";
    style.pixelSize = size;
    style.wrapWidth = wrap;
    return style;
}

// Columns that hold at least one visible pixel, as (first, last); (-1, -1) when blank.
std::pair<int, int> inkColumns(const RasterizedText& text)
{
    // Scans column by column and stops at the first pixel in each column whose alpha exceeds 64,
    // so faint antialiased edges don't count as ink.
    int first = -1, last = -1;
    for (int x = 0; x < text.width; ++x) {
        for (int y = 0; y < text.height; ++y) {
            // Pixels are four bytes each, row-major, with alpha at offset 3. The size_t cast keeps
            // the index arithmetic out of int.
            if (text.pixels[(static_cast<size_t>(y) * text.width + x) * 4 + 3] > 64) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

void dumpForEyes(const RasterizedText& text, const char* name)
{
    // Writes only when KZ_DUMP_DIR is set, so normal runs create no files.
    const char* dir = std::getenv("KZ_DUMP_DIR");
    if (!dir) return;
    std::string path = std::string(dir) + "/" + name + ".pam";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    // PAM header for a four-channel 8-bit image, followed by the RGBA rows exactly as stored.
    std::fprintf(file, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", text.width,
                 text.height);
    std::fwrite(text.pixels.data(), 1, text.pixels.size(), file);
    std::fclose(file);
}

}  // namespace

TEST(TextRasterizer, EmptyTextIsZeroSized)
{
    RasterizedText out;
    ASSERT_TRUE(TextRasterizer::getInstance()->rasterize("", styleOf(24), &out));
    EXPECT_EQ(out.width, 0);
    EXPECT_EQ(out.height, 0);
}

TEST(TextRasterizer, LinesBreakAtNewlinesAndAtWordsWhenWrapping)
{
    auto* rasterizer = TextRasterizer::getInstance();
    // Gives four lines, because the empty line between the two newlines counts.
    EXPECT_EQ(rasterizer->breakLines("one\ntwo\n\nfour", styleOf(20)).size(), 4u);

    RasterizedText single;
    rasterizer->rasterize("colour the picture", styleOf(20), &single);
    // Wrapping at 60% of the one-line width must force exactly one break with these three words.
    std::vector<std::string> wrapped = rasterizer->breakLines("colour the picture", styleOf(20, single.width * 0.6f));
    ASSERT_EQ(wrapped.size(), 2u);
    EXPECT_EQ(wrapped[0], "colour the");  // trailing space dropped, words kept whole
    EXPECT_EQ(wrapped[1], "picture");

    // A word longer than the line is split; CJK text breaks between characters.
    EXPECT_GE(rasterizer->breakLines("abcdefghijklmnopqrstuvwxyz", styleOf(20, 60)).size(), 3u);
    // This string has no spaces, so two or more lines at width 45 need breaks between characters.
    EXPECT_GE(rasterizer->breakLines("\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C", styleOf(20, 45)).size(), 2u);
}

TEST(TextRasterizer, BlockHeightCountsLinesAndSpacing)
{
    auto* rasterizer = TextRasterizer::getInstance();
    TextStyle style = styleOf(20);
    style.lineSpacing = 5;
    RasterizedText out;
    ASSERT_TRUE(rasterizer->rasterize("a\nb\nc", style, &out));
    // Three lines and two gaps. For example, with a line height of 24: 3 × 24 + 2 × 5 = 82.
    EXPECT_NEAR(out.height, 3 * out.lineHeight + 2 * 5, 1.0);
    EXPECT_GT(out.lineHeight, 20.0f);  // ascender - descender exceeds the em size
}

TEST(TextRasterizer, ScriptsTheMainFontLacksStillRender)
{
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"arabic", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"},  // marhaba
        {"thai", "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5"},
        {"chinese", "\xE4\xBD\xA0\xE5\xA5\xBD"},
        {"russian", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
    };
    for (const Case& c : cases) {
        RasterizedText out;
        ASSERT_TRUE(TextRasterizer::getInstance()->rasterize(c.text, styleOf(32), &out)) << c.name;
        dumpForEyes(out, c.name);
        auto ink = inkColumns(out);
        EXPECT_GE(ink.first, 0) << c.name << " drew nothing";
        // Ink must be found and must span more than 20 columns.
        EXPECT_GT(ink.second - ink.first, 20) << c.name;
    }
}

TEST(TextRasterizer, RightToLeftLinesStartFromTheRight)
{
    // Arabic followed by a Latin word: the Arabic run sits at the right end of the line.
    RasterizedText mixed;
    TextStyle style = styleOf(32);
    ASSERT_TRUE(TextRasterizer::getInstance()->rasterize("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 OK", style, &mixed));
    RasterizedText arabicOnly;
    TextRasterizer::getInstance()->rasterize("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", style, &arabicOnly);
    dumpForEyes(mixed, "mixed");
    // The left part of the mixed line holds the Latin word, so it differs from the Arabic's start.
    ASSERT_GT(mixed.width, arabicOnly.width);
    int rightInk = 0;
    // Counts ink down the column half the Arabic-only width in from the right edge. For example, a
    // 200-wide line with a 120-wide run probes column 140.
    for (int y = 0; y < mixed.height; ++y) {
        rightInk +=
            mixed.pixels[(static_cast<size_t>(y) * mixed.width + mixed.width - arabicOnly.width / 2) * 4 + 3] > 0;
    }
    EXPECT_GT(rightInk, 0);
}

TEST(TextRasterizer, MissingFontFileFallsBackToTheDefault)
{
    TextStyle style = styleOf(24);
    style.fontFile = "/nonexistent/font.ttf";
    RasterizedText out;
    // The missing file must still give text with a width, drawn with another font.
    ASSERT_TRUE(TextRasterizer::getInstance()->rasterize("Hello", style, &out));
    EXPECT_GT(out.width, 0);
}

TEST(TextRasterizer, OutlineGrowsTheLineAndDrawsUnderTheText)
{
    TextStyle style = styleOf(24);
    RasterizedText plain;
    TextRasterizer::getInstance()->rasterize("Hi", style, &plain);
    style.outlineSize = 3;
    style.outlineColor = Color4B(255, 0, 0, 255);
    RasterizedText outlined;
    TextRasterizer::getInstance()->rasterize("Hi", style, &outlined);
    // An outline of 3 adds 3 above and 3 below, so the line height grows by 6.
    EXPECT_NEAR(outlined.lineHeight, plain.lineHeight + 6, 0.01);
    bool redSeen = false;
    for (size_t i = 0; i + 3 < outlined.pixels.size(); i += 4) {
        // Looks for a strongly red, nearly opaque pixel, matching the outline colour set above.
        redSeen = redSeen || (outlined.pixels[i] > 200 && outlined.pixels[i + 1] < 60 && outlined.pixels[i + 3] > 200);
    }
    EXPECT_TRUE(redSeen);
}
