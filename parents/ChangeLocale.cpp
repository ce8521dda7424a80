/*
 * Builds the voice-over language page: a Back button that reports to the page callback, then one
 * LocaleListItem row for each available locale, with the current one first. Tapping a row goes to
 * pick, which stores the locale and then calls refresh. refresh re-marks every row against the
 * stored value, so the mark follows what was stored and not merely what was tapped. The rows
 * vector keeps the row pointers for that refresh; when no locales exist, the page holds only Back
 * and its separator.
 */
#include "parents/ChangeLocale.h"

#include <algorithm>

#include "2d/CCSprite.h"
#include "common/Localization.h"
#include "parents/ButtonWithImage.h"
#include "parents/LocalLabel.h"
#include "parents/LocaleListItem.h"
#include "parents/ParentsMetrics.h"
#include "parents/ParentsStyle.h"

// Takes the list by value, so the caller's vector is left untouched.
std::vector<std::string> currentLocaleFirst(std::vector<std::string> codes, const std::string& current)
{
    const auto found = std::find(codes.begin(), codes.end(), current);
    // rotate over the one-element range [found, found+1) moves only the match to the front. For
    // example, {en, fr, de} with current de becomes {de, en, fr}. When current is absent, the list
    // is returned unchanged.
    if (found != codes.end()) std::rotate(codes.begin(), found, found + 1);
    return codes;
}

ChangeLocale* ChangeLocale::createWithCallback(const PageEventCallback& callback)
{
    ChangeLocale* container = ChangeLocale::create();
    if (!container) return nullptr;
    container->setCallback(callback);
    container->initContainer();
    return container;
}

void ChangeLocale::initContainer()
{
    setName("Change locale");
    initBase();
    addTopIndent();
    ButtonWithImage* back =
        ButtonWithImage::createWithNodes(cocos2d::Size(0.0f, getFontSize(kLargeFontSize)), createIcon(kIconBack),
                                         createTextLabel(" Back", kSmallFontSize, parents_colours::kAccent), callback);
    back->setEvent("button-clicked", "back-to-settins-page");
    back->setName("Back");
    addItem(back);
    addIndent();
    addSeparator();
    addSmallIndent();

    const std::vector<std::string> codes = getVoiceOverLocales();
    // An empty list returns before the closing indent, so the page ends at the separator.
    if (codes.empty()) return;
    for (const std::string& code : currentLocaleFirst(codes, getVoiceOverLocale())) {
        LocaleListItem* row = LocaleListItem::createWithLocale(
            code, getLanguageName(code, true), [this](const std::string& picked) { pick(picked); }, getWidth());
        addItem(row);
        rows.push_back(row);
    }
    addIndent();
}

void ChangeLocale::pick(const std::string& code)
{
    // The row's own state is not trusted here; refresh rereads the stored locale so the marks
    // match what setVoiceOverLocale kept.
    setVoiceOverLocale(code, true);
    refresh();
}

void ChangeLocale::refresh()
{
    const std::string current = getVoiceOverLocale();
    // At most one row ends up selected, and none when the stored code is not in the list.
    for (LocaleListItem* row : rows) row->setSelected(row->getLocaleCode() == current);
}
