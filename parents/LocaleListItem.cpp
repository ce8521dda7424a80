/*
 * Builds one selectable row. createWithLocale stores the callback and the code before initItem
 * lays out the label, a rounded highlight and a check icon, and the last two stay hidden until
 * setSelected shows them. A release goes to BaseButton first and then to the callback with the
 * stored code.
 */
#include "parents/LocaleListItem.h"

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "common/LayoutHelpers.h"
#include "common/SoundHelper.h"
#include "parents/ParentsMetrics.h"
#include "parents/ParentsStyle.h"

LocaleListItem* LocaleListItem::createWithLocale(const std::string& code, const std::string& name,
                                                 const std::function<void(const std::string&)>& callback, float width)
{
    LocaleListItem* item = LocaleListItem::create();
    if (!item) return nullptr;
    item->callback = callback;
    item->setLocaleCode(code);
    item->initItem(code, name, width);
    return item;
}

void LocaleListItem::initItem(const std::string&, const std::string& name, float width)
{
    cocos2d::Label* label = createSystemFontLabel(name, kMediumFontSize, parents_colours::kText);
    // The row is twice the label's height, and that height sets the rest: the highlight's corner
    // radius is half the row, and the label and the check sit that far in from the edges. For
    // example, a 20-tall label gives a 40-tall row with radius 20 and a 20 inset.
    const float rowHeight = label->getContentSize().height * 2.0f;

    cocos2d::Sprite* rounded = createRoundedRect(parents_colours::kSelectedRow, width, rowHeight, rowHeight / 2.0f);
    // A rounded rect or icon that fails is replaced by an empty node, so setSelected can show or
    // hide both without null checks.
    background = rounded ? static_cast<cocos2d::Node*>(rounded) : cocos2d::Node::create();
    background->setPosition(cocos2d::Vec2(width / 2.0f, rowHeight / 2.0f));
    addChild(background, -1);
    setContentSize(cocos2d::Size(width, rowHeight));

    label->setAnchorPoint(cocos2d::Vec2(0.0f, 0.5f));
    label->setPosition(cocos2d::Vec2(rowHeight / 2.0f, rowHeight / 2.0f));
    addChild(label);

    cocos2d::Sprite* check = createIcon(kIconLargeCheck);
    checkIcon = check ? static_cast<cocos2d::Node*>(check) : cocos2d::Node::create();
    checkIcon->setAnchorPoint(cocos2d::Vec2(1.0f, 0.5f));
    checkIcon->setPosition(cocos2d::Vec2(width - rowHeight / 2.0f, rowHeight / 2.0f));
    addChild(checkIcon);

    background->setVisible(false);
    checkIcon->setVisible(false);
}

void LocaleListItem::onReleased()
{
    BaseButton::onReleased();
    // The sound looks at selected before the callback runs, so tapping the row that is already
    // chosen makes no click.
    if (!selected) playClickSound();
    if (callback) callback(localeCode);
}

void LocaleListItem::setSelected(bool isSelected)
{
    selected = isSelected;
    background->setVisible(selected);
    checkIcon->setVisible(selected);
}
