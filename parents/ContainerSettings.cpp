/*
 * Builds the Settings page: a background-music switch row, a Notifications row with a Manage link,
 * and a Voice over row with a Change link only when voice-over locales exist. Every two-part row
 * goes through addSpreadRow, which gives a HorisontalStackView a full-width minimum so that the
 * spare width becomes the gap and pushes the right node to the right edge. Link buttons send
 * "button-clicked" with their value to the page callback. languageLabel is set only when the voice
 * row is built, and refresh rewrites it from the stored locale; without that row, refresh does
 * nothing.
 */
#include "parents/ContainerSettings.h"

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "common/Localization.h"
#include "parents/ButtonWithImage.h"
#include "parents/HorisontalStackView.h"
#include "parents/LocalLabel.h"
#include "parents/ParentsMetrics.h"
#include "parents/ParentsStyle.h"
#include "parents/Switcher.h"

using parents_colours::kText;

ContainerSettings* ContainerSettings::createWithCallback(bool musicOn, const PageEventCallback& callback)
{
    ContainerSettings* container = ContainerSettings::create();
    if (!container) return nullptr;
    container->setCallback(callback);
    // The switch's starting state comes from the caller rather than being read here.
    container->initContainer(musicOn);
    return container;
}

void ContainerSettings::initContainer(bool musicOn)
{
    setName("Settings");
    initBase();
    addTopIndent();
    addItem(createTextLabel("Settings", kLargeFontSize, kText, true));
    addSmallIndent();
    addSmallIndent();

    musicSwitch = Switcher::createWithState(cocos2d::Size::ZERO, cocos2d::Size::ZERO, musicOn, callback);
    musicSwitch->setEvent("switch-background-music", "");
    musicSwitch->setName("music");
    addSpreadRow(createTextLabel("Background music", kMediumFontSize, kText), musicSwitch);
    addSmallIndent();

    addSpreadRow(createTextLabel("Notifications", kMediumFontSize, kText),
                 createLinkButton("Manage ", "manage-notification"));
    addSmallIndent();

    // Uses the same empty-list test that ChangeLocale uses, so the Change link never leads to an
    // empty language list.
    if (!getVoiceOverLocales().empty()) addVoiceOverRow();

    addSeparator();
    addIndent();
    addBottomIndent();
}

void ContainerSettings::addVoiceOverRow()
{
    // The label shows this text until refresh writes the stored language's name into it.
    languageLabel = createSystemFontLabel("English", kMediumFontSize, parents_colours::kSecondary);
    HorisontalStackView* title =
        HorisontalStackView::createWithNodes(cocos2d::Size(0.0f, getFontSize(kLargeFontSize) * 1.6f),
                                             {createTextLabel("Voice over: ", kMediumFontSize, kText), languageLabel});
    addSpreadRow(title, createLinkButton("Change ", "change-locale"));
    addSmallIndent();
}

void ContainerSettings::addSpreadRow(cocos2d::Node* left, cocos2d::Node* right)
{
    // The full-width minimum turns the leftover width into the single gap. For example, a width of
    // 600 with nodes 200 and 100 wide gives a gap of 300, so the right node starts at 500 and ends
    // at the edge. The height is at least 1.6 large fonts.
    addItem(HorisontalStackView::createWithNodes(cocos2d::Size(getWidth(), getFontSize(kLargeFontSize) * 1.6f),
                                                 {left, right}));
}

cocos2d::Node* ContainerSettings::createLinkButton(const std::string& text, const std::string& value)
{
    ButtonWithImage* button = ButtonWithImage::createWithNodes(
        cocos2d::Size::ZERO, createTextLabel(text, kMediumFontSize, parents_colours::kAccent),
        createIcon(kIconArrowRight), callback);
    button->setEvent("button-clicked", value);
    // The value doubles as the node's name, so each link can be found by the same string it
    // reports.
    button->setName(value);
    return button;
}

void ContainerSettings::refresh()
{
    // languageLabel is null when the locale list was empty at build time and the voice row was
    // skipped.
    if (!languageLabel) return;
    languageLabel->setString(" " + getLanguageName(getVoiceOverLocale(), true));
}
