/*
 * Tests the text label node against a running engine fixture. It covers content size from text,
 * line spacing and fixed dimensions, and wrapping by dimension width or by maximum line width. It
 * also covers the result when a font file is missing, lazy layout, content scale, the extra draw
 * batch a shadow costs, and where underline and strikethrough strips are placed. Layout happens
 * only when something asks for it, so the checks on textures or strips call getContentSize first.
 */
#include <gtest/gtest.h>

#include "2d/CCDrawNode.h"
#include "2d/CCLabel.h"
#include "renderer/CCTexture2D.h"
#include "support/TestHarness.h"

using namespace cocos2d;

namespace {
// Fixture from the test harness that provides director(), runScene and step.
class LabelTest : public kz::test::EngineTest {};

// Absolute path to a TrueType file expected on the test machine. The TTF tests assert a non-null
// label, so a missing font fails clearly.
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}  // namespace

TEST_F(LabelTest, ContentSizeFollowsTextAndDimensions)
{
    auto* label = Label::createWithTTF("Hello", kFontFile, 20);
    ASSERT_NE(label, nullptr);
    Size natural = label->getContentSize();
    // Five characters at size 20 are wider than 20 points, and the height matches one line to
    // within a point.
    EXPECT_GT(natural.width, 20);
    EXPECT_NEAR(natural.height, label->getLineHeight(), 1.0);

    label->setString("Hello\nworld");
    EXPECT_NEAR(label->getContentSize().height, 2 * label->getLineHeight(), 1.0);
    EXPECT_EQ(label->getStringNumLines(), 2);

    label->setLineSpacing(10);
    // Spacing is added once, between the two lines.
    EXPECT_NEAR(label->getContentSize().height, 2 * label->getLineHeight() + 10, 1.0);

    label->setDimensions(300, 120);
    // Fixed dimensions replace the measured size exactly.
    EXPECT_EQ(label->getContentSize(), Size(300, 120));

    label->setString("");  // empty text has no size, dimensions or not
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    EXPECT_EQ(label->getTextTexture(), nullptr);
}

TEST_F(LabelTest, WrapsAtTheDimensionWidthOrTheMaxLineWidth)
{
    auto* label = Label::createWithSystemFont("one two three four five six", "Arial", 20, Size(90, 0));
    EXPECT_GE(label->getStringNumLines(), 3);
    // The width reports the dimension, not the widest line.
    EXPECT_EQ(label->getContentSize().width, 90);

    auto* unbounded = Label::createWithSystemFont("one two three four five six", "Arial", 20);
    EXPECT_EQ(unbounded->getStringNumLines(), 1);
    unbounded->setMaxLineWidth(90);
    EXPECT_GE(unbounded->getStringNumLines(), 3);
    EXPECT_LE(unbounded->getContentSize().width, 90);  // the longest line, not the limit
}

TEST_F(LabelTest, MissingTtfFileGivesNullButSystemFontsAlwaysWork)
{
    EXPECT_EQ(Label::createWithTTF("x", "fonts/missing.ttf", 20), nullptr);
    EXPECT_EQ(Label::createWithTTF(TTFConfig("fonts/missing.ttf", 20), "x"), nullptr);
    auto* label = Label::createWithSystemFont("x", "NoSuchFamily", 20);
    ASSERT_NE(label, nullptr);
    // An unknown family still gives a label with measurable text.
    EXPECT_GT(label->getContentSize().width, 0);
}

TEST_F(LabelTest, LayoutIsLazyAndContentScaleRendersMorePixels)
{
    auto* label = Label::createWithSystemFont("Lazy", "Arial", 20);
    EXPECT_EQ(label->getTextTexture(), nullptr);  // nothing laid out yet
    Size points = label->getContentSize();
    ASSERT_NE(label->getTextTexture(), nullptr);
    // At content scale 1 the texture is as many pixels wide as the label is points.
    EXPECT_NEAR(label->getTextTexture()->getPixelsWide(), points.width, 1.0);

    // At scale 2 the size in points must stay within 10%, but the texture must be about twice as
    // many pixels wide.
    director()->setContentScaleFactor(2.0f);
    auto* sharp = Label::createWithSystemFont("Lazy", "Arial", 20);
    Size sharpPoints = sharp->getContentSize();
    EXPECT_NEAR(sharpPoints.width, points.width, points.width * 0.1);
    EXPECT_NEAR(sharp->getTextTexture()->getPixelsWide(), 2 * sharpPoints.width, 2.0);
}

TEST_F(LabelTest, DrawsOneQuadAndAShadowUnderIt)
{
    auto* scene = Scene::create();
    auto* label = Label::createWithSystemFont("Shadow", "Arial", 24);
    label->setPosition(200, 200);
    scene->addChild(label);
    runScene(scene);
    Renderer* renderer = director()->getRenderer();
    step();
    // Batches drawn in a frame without the effect; enabling the shadow must add exactly one.
    ssize_t plain = renderer->getDrawnBatches();
    label->enableShadow(Color4B(0, 0, 0, 128), Size(3, -3));
    step();
    EXPECT_EQ(renderer->getDrawnBatches(), plain + 1);
}

namespace {

// The strips of a label's under- or strike-through lines, as world-free boxes in the label.
std::vector<Rect> lineStrips(Label* label)
{
    std::vector<Rect> strips;
    // Forces layout, which creates the DrawNode children holding the strips; the returned size is
    // discarded.
    label->getContentSize();
    for (Node* child : label->getChildren()) {
        // Only DrawNode children hold strips. Each of their children is one strip, measured by its
        // bounding box in the label's space.
        if (!dynamic_cast<DrawNode*>(child)) continue;
        for (Node* strip : child->getChildren()) strips.push_back(strip->getBoundingBox());
    }
    return strips;
}

}  // namespace

TEST_F(LabelTest, UnderlinesFollowEachLineAndItsAlignment)
{
    struct Case {
        TextHAlignment alignment;
        const char* what;
    };
    for (const Case& c : {Case{TextHAlignment::LEFT, "left"}, Case{TextHAlignment::CENTER, "centre"},
                          Case{TextHAlignment::RIGHT, "right"}}) {
        SCOPED_TRACE(c.what);
        // Two lines in a 400-wide box with the first line longer, so alignment shows in the second
        // line's strip.
        auto* label = Label::createWithTTF("A long first line\nshort", kFontFile, 20, Size(400, 0), c.alignment);
        ASSERT_NE(label, nullptr);
        // No strips exist until the effect is enabled.
        EXPECT_TRUE(lineStrips(label).empty());
        label->enableUnderline();
        const std::vector<Rect> strips = lineStrips(label);
        ASSERT_EQ(strips.size(), 2u);
        // Content height over two lines gives one line's height, the gap expected between the two
        // strips.
        const float lineHeight = label->getContentSize().height / 2;
        // The first line's underline is the upper one and the longer one.
        EXPECT_GT(strips[0].getMidY(), strips[1].getMidY());
        EXPECT_NEAR(strips[0].getMidY() - strips[1].getMidY(), lineHeight, 0.5f);
        EXPECT_GT(strips[0].size.width, strips[1].size.width);
        // For example, if the short line's strip is 60 wide, the free space is 340. The strip then
        // starts at 0 for left, 170 for centre and 340 for right.
        const float freeSpace = 400 - strips[1].size.width;
        const float expectedLeft = c.alignment == TextHAlignment::LEFT     ? 0
                                   : c.alignment == TextHAlignment::CENTER ? freeSpace / 2
                                                                           : freeSpace;
        EXPECT_NEAR(strips[1].getMinX(), expectedLeft, 1.0f);
    }
}

TEST_F(LabelTest, AStrikethroughCrossesTheMiddleOfTheLine)
{
    auto* label = Label::createWithTTF("struck", kFontFile, 20);
    ASSERT_NE(label, nullptr);
    label->enableStrikethrough();
    const std::vector<Rect> strips = lineStrips(label);
    ASSERT_EQ(strips.size(), 1u);
    // The strip of a single line sits at half the content height.
    EXPECT_NEAR(strips[0].getMidY(), label->getContentSize().height / 2, 0.5f);
    label->disableEffect(LabelEffect::STRIKETHROUGH);
    // Disabling the effect must remove its strips.
    EXPECT_TRUE(lineStrips(label).empty());
    // Empty text has no lines to underline.
    label->enableUnderline();
    // Emptying the text while underline is on must leave no strips.
    label->setString("");
    EXPECT_TRUE(lineStrips(label).empty());
}
