/*
 * Builds a help-centre entry as a button that holds a question label, an answer label and up and
 * down arrow sprites. collapse and expand flip the expanded flag, show or hide the answer and
 * arrows, recompute the item's own size and place every child again. onReleased toggles between
 * the two and then calls onResize so the surrounding list can lay out again. initItem ends with
 * collapse, so every item starts closed.
 */
#include "parents/ExpandableItem.h"

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "common/SoundHelper.h"
#include "parents/LocalLabel.h"
#include "parents/ParentsMetrics.h"
#include "parents/ParentsStyle.h"

ExpandableItem* ExpandableItem::createWithTexts(const std::string& question, const std::string& answer,
                                                const std::function<void()>& onResize, float width)
{
    ExpandableItem* item = ExpandableItem::create();
    if (!item) return nullptr;
    item->onResize = onResize;
    item->initItem(question, answer, width);
    return item;
}

void ExpandableItem::initItem(const std::string& question, const std::string& answer, float width)
{
    // Either arrow may be null if its icon is missing, and every later use checks for that.
    arrowUp = createIcon(kIconArrowUp);
    arrowDown = createIcon(kIconArrowDown);
    for (cocos2d::Sprite* arrow : {arrowUp, arrowDown}) {
        if (!arrow) continue;
        arrow->setAnchorPoint(cocos2d::Vec2(1.0f, 0.5f));
        addChild(arrow);
    }
    // The up arrow's width reserves room for both arrows, and the question wraps narrower by that
    // width plus half a small font.
    const float arrowWidth = arrowUp ? arrowUp->getBoundingBox().size.width : 0.0f;
    const float small = getFontSize(kSmallFontSize);
    questionLabel =
        createTextLabel(question, kSmallFontSize, parents_colours::kAccent, false, width - small * 0.5f - arrowWidth);
    questionLabel->setAnchorPoint(cocos2d::Vec2(0.0f, 1.0f));
    answerLabel = createTextLabel(answer, kSmallFontSize, parents_colours::kText, false, width);
    answerLabel->setAnchorPoint(cocos2d::Vec2(0.0f, 0.0f));
    addChild(questionLabel);
    addChild(answerLabel);
    collapse();
}

// Pad is 0.7 small fonts; for example, a small font of 20 gives 14.
float ExpandableItem::pad() const { return getFontSize(kSmallFontSize) * 0.7f; }

void ExpandableItem::placeArrow(cocos2d::Node* arrow, float questionY)
{
    if (!arrow) return;
    // Puts the arrow's right edge at the item's right edge, vertically centred on the question
    // label.
    arrow->setPosition(
        cocos2d::Vec2(getContentSize().width, questionY - questionLabel->getContentSize().height / 2.0f));
}

void ExpandableItem::onReleased()
{
    BaseButton::onReleased();
    playClickSound();
    if (expanded) {
        collapse();
    } else {
        expand();
    }
    // Runs after the new size is set, so the callback sees the item's updated height.
    if (onResize) onResize();
}

void ExpandableItem::collapse()
{
    expanded = false;
    answerLabel->setVisible(false);
    const float questionHeight = questionLabel->getContentSize().height;
    // The collapsed height is the question plus two pads; for example, a question 40 tall with a
    // pad of 14 gives 68. The width is taken from the answer label even while it is hidden.
    setContentSize(cocos2d::Size(answerLabel->getContentSize().width, questionHeight + 2.0f * pad()));
    if (arrowUp) arrowUp->setVisible(false);
    if (arrowDown) arrowDown->setVisible(true);
    // The question is anchored at its top-left, so its top sits one pad below the item's top.
    const float questionY = getContentSize().height - pad();
    questionLabel->setPosition(cocos2d::Vec2(0.0f, questionY));
    placeArrow(arrowDown, questionY);
}

void ExpandableItem::expand()
{
    expanded = true;
    answerLabel->setVisible(true);
    const float questionHeight = questionLabel->getContentSize().height;
    const float answerHeight = answerLabel->getContentSize().height;
    // The expanded height is question plus answer plus three pads. For example, 40 + 100 + 3 × 14
    // gives 182: the answer spans 14 to 114 and the question spans 128 to 168, leaving one pad
    // between and around them.
    setContentSize(cocos2d::Size(answerLabel->getContentSize().width, questionHeight + answerHeight + 3.0f * pad()));
    if (arrowUp) arrowUp->setVisible(true);
    if (arrowDown) arrowDown->setVisible(false);
    const float questionY = getContentSize().height - pad();
    questionLabel->setPosition(cocos2d::Vec2(0.0f, questionY));
    answerLabel->setPosition(cocos2d::Vec2(0.0f, pad()));
    placeArrow(arrowUp, questionY);
}
