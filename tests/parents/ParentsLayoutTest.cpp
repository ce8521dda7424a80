/*
 * Checks the parents area's layout helpers across screen sizes. It covers the layout class, panel,
 * content and font sizes the metrics give for a frame, how a horizontal row places its nodes, the
 * size and tint of icons, and how text labels wrap. Each layout case restarts the engine on its
 * frame so the metrics read the new screen.
 */
#include <gtest/gtest.h>

#include "ParentsFixture.h"
#include "parents/HorisontalStackView.h"
#include "parents/LocalLabel.h"
#include "parents/ParentsMetrics.h"
#include "parents/ParentsStyle.h"

using namespace cocos2d;

namespace {

class ParentsLayoutTest : public parentstest::ParentsTest {};

TEST_F(ParentsLayoutTest, TheLayoutClassAndTheAreasFollowTheScreen)
{
    struct Case {
        Size frame;
        int layoutClass;
        Size panel;
        Size content;
        float largeFont;
    };
    // 2436 x 1125 is a long phone: the panel gives up, and the page margin gains, a screen margin.
    const std::vector<Case> cases = {
        {Size(2048, 1536), 0, Size(691.2f, 1474.56f), Size(1284.608f, 1400.832f), 70.656f},
        {Size(1536, 2048), 1, Size(460.8f, 1992.704f), Size(1061.376f, 1918.976f), 64.512f},
        {Size(1024, 1024), 1, Size(307.2f, 987.136f), Size(707.584f, 937.984f), 43.008f},
        {Size(1334, 750), 2, Size(440.22f, 720.0f), Size(834.53f, 655.5f), 46.5f},
        {Size(2436, 1125), 2, Size(713.88f, 1080.0f), Size(1453.245f, 983.25f), 69.75f},
        {Size(750, 1334), 4, Size(450.0f, 1334.0f), Size(750.0f, 1334.0f), 46.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.frame.width)) + "x" + std::to_string(int(c.frame.height)));
        restartOn(c.frame);
        EXPECT_EQ(getLayoutClass(), c.layoutClass);
        EXPECT_NEAR(getPanelSize().width, c.panel.width, 0.01f);
        EXPECT_NEAR(getPanelSize().height, c.panel.height, 0.01f);
        EXPECT_NEAR(getContentAreaSize().width, c.content.width, 0.01f);
        EXPECT_NEAR(getContentAreaSize().height, c.content.height, 0.01f);
        EXPECT_NEAR(getFontSize(kLargeFontSize), c.largeFont, 0.001f);
        // In every case the medium and small fonts are fixed fractions of the large one, 0.7 and
        // 0.5.
        EXPECT_NEAR(getFontSize(kMediumFontSize), c.largeFont * 0.7f, 0.001f);
        EXPECT_NEAR(getFontSize(kSmallFontSize), c.largeFont * 0.5f, 0.001f);
    }
}

TEST_F(ParentsLayoutTest, ARowSpreadsItsNodesOverItsMinimumWidth)
{
    auto box = [](float width, float height) {
        Node* node = Node::create();
        node->setContentSize(Size(width, height));
        return node;
    };
    struct Case {
        const char* what;
        Size minimum;
        std::vector<Size> nodes;
        std::vector<float> xs;
        Size row;
    };
    // Spare width goes into equal gaps, with the last node flush right. In "three spread" the
    // nodes take 10 + 20 + 10 = 40 of 100, so each of the two gaps is 30 and the xs are 0, 40 and
    // 90. The row's height is the larger of its tallest node and its minimum, and its width is the
    // larger of its minimum and its nodes' sum. With no nodes the row keeps its minimum.
    const std::vector<Case> cases = {
        {"packed", Size(0, 0), {Size(10, 4), Size(20, 8)}, {0, 10}, Size(30, 8)},
        {"second flush right", Size(100, 30), {Size(10, 4), Size(20, 8)}, {0, 80}, Size(100, 30)},
        {"three spread", Size(100, 0), {Size(10, 4), Size(20, 8), Size(10, 2)}, {0, 40, 90}, Size(100, 8)},
        {"narrower than its nodes", Size(20, 0), {Size(10, 4), Size(20, 8)}, {0, 0}, Size(30, 8)},
        {"one node", Size(100, 0), {Size(10, 4)}, {0}, Size(100, 4)},
        {"no nodes", Size(50, 10), {}, {}, Size(50, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Node*> nodes;
        for (const Size& size : c.nodes) nodes.push_back(box(size.width, size.height));
        HorisontalStackView* row = HorisontalStackView::createWithNodes(c.minimum, nodes);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getContentSize().width, c.row.width);
        EXPECT_EQ(row->getContentSize().height, c.row.height);
        for (size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_FLOAT_EQ(nodes[i]->getPositionX(), c.xs[i]) << i;
            // Each node's y is half the row's height.
            EXPECT_FLOAT_EQ(nodes[i]->getPositionY(), c.row.height / 2) << i;
        }
    }
}

TEST_F(ParentsLayoutTest, IconsAreTintedAndSizedToTheSmallFont)
{
    struct Case {
        int kind;
        Color3B tint;
        float widthFactor;
    };
    // Icons are as wide as the small font times 0.8, or 1.2 for kind 7. Kind 0 is tinted white,
    // kind 4 gets the feature-check colour and the others get the accent.
    for (const Case& c : {Case{0, Color3B::WHITE, 0.8f}, Case{1, parents_colours::kAccent, 0.8f},
                          Case{2, parents_colours::kAccent, 0.8f}, Case{3, parents_colours::kAccent, 0.8f},
                          Case{4, parents_colours::kFeatureCheck, 0.8f}, Case{6, parents_colours::kAccent, 0.8f},
                          Case{7, parents_colours::kAccent, 1.2f}}) {
        Sprite* icon = createIcon(c.kind);
        ASSERT_NE(icon, nullptr) << c.kind;
        EXPECT_NEAR(icon->getBoundingBox().size.width, getFontSize(kSmallFontSize) * c.widthFactor, 0.01f) << c.kind;
        EXPECT_EQ(icon->getColor(), c.tint) << c.kind;
    }
    // Kind 5 gives no icon, and neither does a valid kind once the search paths lead nowhere.
    EXPECT_EQ(createIcon(5), nullptr);
    FileUtils::getInstance()->setSearchPaths({"/nonexistent/"});
    EXPECT_EQ(createIcon(1), nullptr);
}

TEST_F(ParentsLayoutTest, WrappedLabelsBreakAtTheirWidthWithRoomierLines)
{
    const std::string text = "Created by leading experts on education, for children who love to paint and play.";
    LocalLabel* single = createTextLabel(text, kSmallFontSize, parents_colours::kText);
    // The last argument sets a wrap width of 300, which becomes the label's content width.
    LocalLabel* wrapped = createTextLabel(text, kSmallFontSize, parents_colours::kText, false, 300.0f);
    ASSERT_NE(single, nullptr);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(single->getStringNumLines(), 1);
    EXPECT_GT(wrapped->getStringNumLines(), 1);
    EXPECT_EQ(wrapped->getContentSize().width, 300.0f);
    EXPECT_NEAR(wrapped->getLineHeight(), single->getLineHeight() * 1.2f, 0.01f);
    // Drawn white and coloured through the node, so tints and fades reach the text.
    EXPECT_EQ(wrapped->getTextColor(), Color4B::WHITE);
    EXPECT_EQ(wrapped->getColor(), parents_colours::kText);
    // The bundle's own font, not the system fallback.
    EXPECT_EQ(wrapped->getLabelType(), Label::LabelType::TTF);
}

}  // namespace
