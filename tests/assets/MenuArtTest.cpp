// Pieces of the resource tool behind the menu's images: the texts file, the
// glyph check that keeps missing-glyph boxes out of the titles, and page art.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BundleReader.h"
#include "MenuArt.h"
#include "MenuLayout.h"
#include "MenuPages.h"
#include "TextArt.h"

using namespace assetgen;

namespace {

// One line holds twelve fields split by "|": the language, nine titles, the parents label and the
// gate title. Lines starting with '#' are skipped.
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

    // Each must fail and name menu/titles.txt in the error: too few fields, a language with path
    // parts in it, and text with no language line at all.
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
    // An empty result means every glyph of the text is in the font. Otherwise the first missing
    // one is returned in U+ form.
    EXPECT_EQ(font.missingGlyph("Märchen Животные Profissões 0123"), "");
    EXPECT_EQ(font.missingGlyph("Tiere \xE4\xB8\xAD"), "U+4E2D");
    EXPECT_EQ(font.missingGlyph("bad \xFF byte"), "U+FFFD");
    // The small surface only gives drawText a target. The draw must fail and report the lacking
    // code point in the error.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 32);
    cairo_t* cr = cairo_create(surface);
    EXPECT_FALSE(drawText(cr, font, "\xE4\xB8\xAD", 32, 16, 60, 30, TextStyle(), error));
    EXPECT_NE(error.find("U+4E2D"), std::string::npos);
    // The cairo objects are freed in reverse order of creation, and EXPECT does not return early,
    // so this always runs.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Every frame a page names is drawn in its sheet, at even sizes so the sd set halves exactly.
TEST(MenuPages, EveryNodeNamesAFrameOfItsPageWithItsSize)
{
    for (int p = 0; p < kPackCount; ++p) {
        PageSpec spec = buildPageSpec(p);
        // Copying the frames into a map drops repeated names, so a smaller map means a name was
        // used twice.
        std::map<std::string, PageArt> frames(spec.frames.begin(), spec.frames.end());
        EXPECT_EQ(frames.size(), spec.frames.size()) << "a frame name used twice in pack " << p;
        // Walks the card's node tree with an explicit stack. Every node's frame must exist with
        // the node's width and height, and both must be even.
        std::vector<const PageNode*> stack{&spec.card};
        int count = 0;
        while (!stack.empty()) {
            const PageNode* node = stack.back();
            stack.pop_back();
            ++count;
            auto it = frames.find(node->frame);
            // Stops the test at the first missing frame, since `it` would be unusable below.
            ASSERT_NE(it, frames.end()) << p << ": " << node->frame;
            EXPECT_EQ(it->second.width, node->width) << node->frame;
            EXPECT_EQ(it->second.height, node->height) << node->frame;
            EXPECT_EQ(node->width % 2, 0) << node->frame;
            EXPECT_EQ(node->height % 2, 0) << node->frame;
            for (const PageNode& child : node->children) stack.push_back(&child);
        }
        // Each pack needs more than ten nodes, a card tagged -10 and kCardWidth wide, and five
        // decoration codes.
        EXPECT_GT(count, 10) << "pack " << p;
        EXPECT_EQ(spec.card.tag, -10);
        EXPECT_EQ(spec.card.width, kCardWidth);
        EXPECT_EQ(menuDecorationCodes(p).size(), 5u);
    }
}

// A drawn eye or eyelid shows on the animal it belongs to: its parent's picture, or when the
// parent is only a box, the box's untagged picture. Seen through the generated page sheets.
TEST(MenuPages, DrawnEyesAndLidsSitOnTheirAnimals)
{
    for (int p = 0; p < kPackCount; ++p) {
        const PageSpec spec = buildPageSpec(p);
        std::map<std::string, PageArt> arts(spec.frames.begin(), spec.frames.end());
        bundletest::Sheet sheet;
        std::string error;
        ASSERT_TRUE(sheet.load("hd/" + pageSheetBase(p) + ".plist", error)) << error;
        // operator[] on the non-const map inserts an empty PageArt for an unknown frame, whose
        // empty code makes it no picture.
        auto isPicture = [&arts](const PageNode& node) { return !arts[node.frame].code.empty(); };
        // Alpha of `picture`'s drawing at a card point, 0 outside it.
        auto alphaAt = [&sheet](const PageNode& picture, double x, double y) {
            // The untrimmed frame is rebuilt from the sheet on every call.
            const Image image = sheet.image(picture.frame);
            // Card y goes up while image rows go down. The left edge is x - anchorX*width and the
            // top edge is y + (1 - anchorY)*height. Example: x 100, anchorX 0.5, width 40 gives
            // left 80, so card x 90 is px 10.
            const int px = static_cast<int>(x - (picture.x - picture.anchorX * picture.width));
            const int py = static_cast<int>(picture.y + (1 - picture.anchorY) * picture.height - y);
            if (image.empty() || px < 0 || py < 0 || px >= image.width() || py >= image.height()) return 0;
            return static_cast<int>(image.alpha(px, py));
        };
        std::vector<const PageNode*> stack{&spec.card};
        while (!stack.empty()) {
            const PageNode* parent = stack.back();
            stack.pop_back();
            // The parent is the animal when it is a picture; otherwise it is the first untagged
            // picture among its children.
            const PageNode* animal = isPicture(*parent) ? parent : nullptr;
            for (const PageNode& child : parent->children) {
                if (!animal && child.tag == -1 && isPicture(child)) animal = &child;
            }
            // Every child is pushed so the walk covers the whole tree, but only eye and lid shapes
            // are checked.
            for (const PageNode& child : parent->children) {
                stack.push_back(&child);
                const std::string& shape = arts[child.frame].shape;
                if (shape != "lid" && shape != "eye") continue;
                ASSERT_NE(animal, nullptr) << p << ": " << child.frame;
                // The centre of the eye, in card pixels.
                const double x = child.x + (0.5 - child.anchorX) * child.width;
                // Example: y 30, anchorY 0, height 20 puts the centre at 40.
                const double y = child.y + (0.5 - child.anchorY) * child.height;
                // Over 200 out of 255 means the animal is nearly opaque under the eye's centre.
                EXPECT_GT(alphaAt(*animal, x, y), 200)
                    << "pack " << p << ": " << child.frame << " at " << x << "," << y << " off " << animal->frame;
            }
        }
    }
}

}  // namespace
