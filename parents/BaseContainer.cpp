/*
 * Builds a page as a vertical ScrollView inset from the content area's sides, holding rows stacked
 * from the top. Each addItem call adds a row and lays out the whole list again; the indent and
 * separator helpers add spacer rows sized from font and layout metrics. initBase must run before
 * any row is added, since addItem needs the scroll view.
 */
#include "parents/BaseContainer.h"

#include <algorithm>
#include <cmath>

#include "common/LayoutHelpers.h"
#include "parents/ParentsMetrics.h"
#include "parents/ParentsStyle.h"
#include "parents/VerticalIndent.h"
#include "ui/UILayout.h"
#include "ui/UIScrollView.h"

void BaseContainer::initBase()
{
    const cocos2d::Size area = getContentAreaSize();
    const cocos2d::Size size(area.width - (getContainerInsetLeft() + getContainerInsetRight()), area.height);
    setContentSize(size);
    setPositionX(getContainerInsetLeft());
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(cocos2d::Vec2::ZERO);

    scrollView = cocos2d::ui::ScrollView::create();
    scrollView->setPosition(cocos2d::Vec2::ZERO);
    scrollView->setContentSize(size);
    scrollView->setBounceEnabled(false);
    scrollView->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    // The scroll view does not swallow touches, so other listeners also receive them.
    scrollView->setSwallowTouches(false);
    scrollView->setScrollBarEnabled(false);
    addChild(scrollView);
}

void BaseContainer::addItem(cocos2d::Node* node)
{
    if (!node) return;
    scrollView->addChild(node);
    items.push_back(node);
    updateLayout();
}

void BaseContainer::addTopIndent()
{
    const float height = getLayoutClass() == kPhonePortraitLayout
                             ? getScreenMargin() + getFontSize(kLargeFontSize) * 1.8f
                             : getContainerIndentY();
    addItem(VerticalIndent::createWithHeight(height));
}

void BaseContainer::addBottomIndent() { addItem(VerticalIndent::createWithHeight(getContainerIndentY())); }

void BaseContainer::addIndent() { addItem(VerticalIndent::createWithHeight(getFontSize(kLargeFontSize))); }

void BaseContainer::addSmallIndent() { addItem(VerticalIndent::createWithHeight(getFontSize(kSmallFontSize))); }

void BaseContainer::addSeparator()
{
    auto* separator = cocos2d::ui::Layout::create();
    // Thickness is a sixteenth of the small font size, rounded up: a font of 20 gives 2 points.
    separator->setContentSize(cocos2d::Size(getWidth(), std::ceil(getFontSize(kSmallFontSize) / 16.0f)));
    separator->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    separator->setBackGroundColor(parents_colours::kSecondary);
    separator->setBackGroundColorOpacity(parents_colours::kSeparatorOpacity);
    addItem(separator);
}

void BaseContainer::updateLayout()
{
    if (items.empty()) return;
    float total = 0.0f;
    for (cocos2d::Node* item : items) {
        item->setAnchorPoint(cocos2d::Vec2(0.0f, 1.0f));
        total += item->getContentSize().height * item->getScaleY();
    }
    const cocos2d::Size view = scrollView->getContentSize();
    // The inner container is at least the view's height, so a short list still starts at the top.
    const float innerHeight = std::max(total, view.height);
    // A row that opens or closes keeps the list where the reader has scrolled it.
    cocos2d::Node* inner = scrollView->getInnerContainer();
    // How far the inner container sits above its lowest position, that is, the offset from the top
    // of the list. With a 500 view and an 800 inner at y -300 it is 0; at y -100 it is 200.
    const float scrolled = inner->getPositionY() - (view.height - inner->getContentSize().height);
    scrollView->setInnerContainerSize(cocos2d::Size(view.width, innerHeight));
    const float lowest = view.height - innerHeight;
    // The same offset from the top is restored, and y never goes above 0. Growing the inner
    // container to 900 with an offset of 200 gives -400 + 200 = -200.
    scrollView->setInnerContainerPosition(cocos2d::Vec2(0.0f, std::min(0.0f, lowest + std::max(0.0f, scrolled))));
    // Rows anchored at their top-left are placed from the top down, each taking its scaled height.
    float y = innerHeight;
    for (cocos2d::Node* item : items) {
        item->setPosition(cocos2d::Vec2(0.0f, y));
        y -= item->getContentSize().height * item->getScaleY();
    }
}
