// Pieces of the resource tool behind the menu's images: the texts file, the
// glyph check that keeps missing-glyph boxes out of the titles, and page art.
#include <gtest/gtest.h>

#include "MenuArt.h"
#include "MenuLayout.h"
#include "MenuPages.h"
#include "TextArt.h"

using namespace assetgen;

namespace {

TEST(MenuTexts, ReadsOneLanguageALineAndNamesTheBadLine)
{
    std::vector<MenuTexts> out;
    std::string error;
    ASSERT_TRUE(parseMenuTexts("# comment\nEnglish | A | B | C | D | E | F | G | H | I | Parents | Year\n", out, error))
        << error;
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].language, "English");
    EXPECT_EQ(out[0].titles.size(), 9u);
    EXPECT_EQ(out[0].titles[8], "I");
    EXPECT_EQ(out[0].parents, "Parents");
    EXPECT_EQ(out[0].gateTitle, "Year");

    const char* bad[] = {"English | too | few\n", "../etc | A | B | C | D | E | F | G | H | I | P | Y\n",
                         "a/b | A | B | C | D | E | F | G | H | I | P | Y\n", "# only a comment\n"};
    for (const char* text : bad) {
        std::vector<MenuTexts> none;
        error.clear();
        EXPECT_FALSE(parseMenuTexts(text, none, error)) << text;
        EXPECT_NE(error.find("menu/titles.txt"), std::string::npos) << text;
    }
}

TEST(TextArt, AGlyphTheFontLacksIsNamedAndNothingIsDrawn)
{
    FontFace font;
    std::string error;
    ASSERT_TRUE(font.load(kDisplayFontPath, error)) << error;
    EXPECT_EQ(font.missingGlyph("Märchen Животные Profissões 0123"), "");
    EXPECT_EQ(font.missingGlyph("Tiere \xE4\xB8\xAD"), "U+4E2D");
    EXPECT_EQ(font.missingGlyph("bad \xFF byte"), "U+FFFD");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 32);
    cairo_t* cr = cairo_create(surface);
    EXPECT_FALSE(drawText(cr, font, "\xE4\xB8\xAD", 32, 16, 60, 30, TextStyle(), error));
    EXPECT_NE(error.find("U+4E2D"), std::string::npos);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Every frame a page names is drawn in its sheet, at even sizes so the sd set halves exactly.
TEST(MenuPages, EveryNodeNamesAFrameOfItsPageWithItsSize)
{
    for (int p = 0; p < kPackCount; ++p) {
        PageSpec spec = buildPageSpec(p);
        std::map<std::string, PageArt> frames(spec.frames.begin(), spec.frames.end());
        EXPECT_EQ(frames.size(), spec.frames.size()) << "a frame name used twice in pack " << p;
        std::vector<const PageNode*> stack{&spec.card};
        int count = 0;
        while (!stack.empty()) {
            const PageNode* node = stack.back();
            stack.pop_back();
            ++count;
            auto it = frames.find(node->frame);
            ASSERT_NE(it, frames.end()) << p << ": " << node->frame;
            EXPECT_EQ(it->second.width, node->width) << node->frame;
            EXPECT_EQ(it->second.height, node->height) << node->frame;
            EXPECT_EQ(node->width % 2, 0) << node->frame;
            EXPECT_EQ(node->height % 2, 0) << node->frame;
            for (const PageNode& child : node->children) stack.push_back(&child);
        }
        EXPECT_GT(count, 10) << "pack " << p;
        EXPECT_EQ(spec.card.tag, -10);
        EXPECT_EQ(spec.card.width, kCardWidth);
        EXPECT_EQ(menuDecorationCodes(p).size(), 5u);
    }
}

}  // namespace
