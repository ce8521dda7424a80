/*
 * Tests the parents-area widgets on their own: switch, two-part button, toggle entry, locale row,
 * expandable answer and underlined label. place puts each widget at (100, 100) on the base scene,
 * and events go to the fixture's recorder. clicks counts click.wav entries in the audio engine's
 * playback log, which SetUp clears, so each count starts from zero in every test.
 */
#include <gtest/gtest.h>

#include "ParentsFixture.h"
#include "SimpleAudioEngine.h"
#include "parents/ButtonWithImage.h"
#include "parents/ExpandableItem.h"
#include "parents/LocalLabel.h"
#include "parents/LocaleListItem.h"
#include "parents/ParentsMetrics.h"
#include "parents/ParentsStyle.h"
#include "parents/Switcher.h"
#include "parents/ToogleButton.h"

using namespace cocos2d;

namespace {

class ParentsWidgetsTest : public parentstest::ParentsTest {
protected:
    void SetUp() override
    {
        ParentsTest::SetUp();
        CocosDenshion::SimpleAudioEngine::clearPlaybackLog();
    }
    template <typename Widget>
    Widget* place(Widget* widget)
    {
        widget->setPosition(Vec2(100, 100));
        baseScene->addChild(widget);
        return widget;
    }
    static int clicks()
    {
        int count = 0;
        for (const auto& record : CocosDenshion::SimpleAudioEngine::getPlaybackLog())
            count += record.file == "click.wav";
        return count;
    }
};

TEST_F(ParentsWidgetsTest, ASwitchTogglesOnReleaseWithoutFadeOrClick)
{
    // Zero sizes let the switch size itself from the large font, as 1.6 by 1.5 of it; with a font
    // of 20 that is 32 by 30.
    Switcher* music = place(Switcher::createWithState(Size::ZERO, Size::ZERO, true, recorder()));
    music->setEvent("switch-background-music", "");
    const float large = getFontSize(kLargeFontSize);
    EXPECT_NEAR(music->getContentSize().width, large * 1.6f, 0.01f);
    EXPECT_NEAR(music->getContentSize().height, large * 1.5f, 0.01f);

    // Held for ten frames, the switch keeps full opacity. The release turns it off and the
    // following tap turns it back on, with no click sound either time.
    touchBegan(centreOf(music));
    step(10);
    EXPECT_EQ(music->getOpacity(), 255);
    touchEnded(centreOf(music));
    tap(centreOf(music));
    stepSeconds(0.4f);
    EXPECT_EQ(events, (parentstest::Events{{"switch-background-music", "off"}, {"switch-background-music", "on"}}));
    EXPECT_TRUE(music->isOn());
    EXPECT_EQ(clicks(), 0);
}

TEST_F(ParentsWidgetsTest, ButtonsFadeWhilePressedAndReportOnlyWhenReleasedOnThem)
{
    ButtonWithImage* button = place(ButtonWithImage::createWithNodes(
        Size(0, 60), createTextLabel("Manage ", kMediumFontSize, parents_colours::kAccent), createIcon(kIconArrowRight),
        recorder()));
    button->setEvent("button-clicked", "manage-notification");
    touchBegan(centreOf(button));
    stepSeconds(0.2f);
    // While pressed, a button fades to opacity 150.
    EXPECT_EQ(button->getOpacity(), 150);
    // Released elsewhere: nothing reported, the look comes back.
    touchMoved(Vec2(1500, 1200));
    touchEnded(Vec2(1500, 1200));
    stepSeconds(0.2f);
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_TRUE(events.empty());
    tap(centreOf(button));
    EXPECT_EQ(events, (parentstest::Events{{"button-clicked", "manage-notification"}}));
    // One click sound for the one reported release.
    EXPECT_EQ(clicks(), 1);

    // Switched off, it takes no touches but keeps its look.
    button->setEnabled(false);
    tap(centreOf(button));
    stepSeconds(0.2f);
    // Disabled, the button adds no event and does not fade.
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(button->getOpacity(), 255);
}

TEST_F(ParentsWidgetsTest, ATwoPartButtonIsAsHighAsItsTallerPart)
{
    Sprite* icon = createIcon(kIconArrowRight);
    ASSERT_NE(icon, nullptr);
    // Scaling the icon by four makes it taller than the label, so the height check concerns the
    // icon.
    icon->setScale(icon->getScale() * 4.0f);
    LocalLabel* label = createTextLabel("Change ", kMediumFontSize, parents_colours::kAccent);
    ButtonWithImage* button = ButtonWithImage::createWithNodes(Size::ZERO, label, icon, nullptr);
    // The height covers the taller part, measured by the icon's scaled bounding box, and the width
    // is the sum of both parts. A null callback is accepted, and the event defaults to
    // "button-clicked" with an empty value.
    EXPECT_GE(button->getContentSize().height, icon->getBoundingBox().size.height - 0.01f);
    EXPECT_GE(button->getContentSize().height, label->getContentSize().height);
    EXPECT_NEAR(button->getContentSize().width, label->getContentSize().width + icon->getBoundingBox().size.width,
                0.01f);
    EXPECT_EQ(button->getEvent(), "button-clicked");
    EXPECT_EQ(button->getValue(), "");
}

TEST_F(ParentsWidgetsTest, SelectedEntriesAndRowsStillReportButDoNotClick)
{
    ToogleButton* entry = place(ToogleButton::createWithLabels(
        "Settings", Size(0, 60), createTextLabel("Settings", kMediumFontSize, Color3B::WHITE, true),
        createTextLabel("Settings", kMediumFontSize, Color3B::WHITE), recorder()));
    entry->setEvent("change-page", "Settings");
    entry->setSelected(false);
    // The first tap selects the entry and clicks. The second tap on the selected entry reports
    // again but makes no sound.
    tap(centreOf(entry));
    tap(centreOf(entry));
    EXPECT_TRUE(entry->isSelected());
    EXPECT_EQ(events, (parentstest::Events{{"change-page", "Settings"}, {"change-page", "Settings"}}));
    EXPECT_EQ(clicks(), 1);

    std::vector<std::string> picked;
    LocaleListItem* row = place(LocaleListItem::createWithLocale(
        "de", "Deutsch", [&picked](const std::string& code) { picked.push_back(code); }, 600.0f));
    // The row passes its code on every tap. The total of two clicks is the entry's one plus the
    // unselected row's one, so the selected row is silent.
    tap(centreOf(row));
    row->setSelected(true);
    tap(centreOf(row));
    EXPECT_EQ(picked, (std::vector<std::string>{"de", "de"}));
    EXPECT_EQ(clicks(), 2);
}

TEST_F(ParentsWidgetsTest, AnAnswerOpensAndClosesOnEveryRelease)
{
    int resizes = 0;
    ExpandableItem* item = place(ExpandableItem::createWithTexts(
        "Is progress saved?", "Yes. Every finished picture is remembered on this device.", [&resizes]() { ++resizes; },
        800.0f));
    const float closed = item->getContentSize().height;
    tap(centreOf(item));
    const float opened = item->getContentSize().height;
    EXPECT_TRUE(item->isExpanded());
    EXPECT_GT(opened, closed);
    tap(centreOf(item));
    EXPECT_FALSE(item->isExpanded());
    EXPECT_FLOAT_EQ(item->getContentSize().height, closed);
    // The resize callback runs once on opening and once on closing.
    EXPECT_EQ(resizes, 2);
}

TEST_F(ParentsWidgetsTest, AnUnderlineIsThinAndSitsUnderEachLine)
{
    // A width of 200 forces the sentence to wrap onto several lines.
    LocalLabel* link = createTextLabel("contact us and tell us what you think", kSmallFontSize,
                                       parents_colours::kAccent, false, 200.0f);
    link->enableUnderline();
    const int lines = link->getStringNumLines();
    ASSERT_GT(lines, 1);
    DrawNode* underline = nullptr;
    for (Node* child : link->getChildren()) {
        if (auto* drawn = dynamic_cast<DrawNode*>(child)) underline = drawn;
    }
    ASSERT_NE(underline, nullptr);
    // The draw node holds one child per text line.
    EXPECT_EQ(underline->getChildrenCount(), static_cast<size_t>(lines));
    const float lineHeight = link->getContentSize().height / lines;
    // The line thickness is a sixteenth of one line's height; for example, 2 lines in a height of
    // 48 give 24 each, and so 1.5.
    EXPECT_NEAR(underline->getLineWidth(), lineHeight / 16.0f, 0.01f);
    // Asking again does not draw the lines again.
    link->getContentSize();
    EXPECT_EQ(underline->getChildrenCount(), static_cast<size_t>(lines));
}

}  // namespace
