/*
 * Builds a panel entry from two prebuilt label nodes, bold and regular, stacked at its centre;
 * showLook makes one visible and hides the other. A press previews the bold look, and a release
 * selects the entry and always calls back, even when it was already selected.
 */
#include "parents/ToogleButton.h"

#include <algorithm>

#include "common/SoundHelper.h"

ToogleButton* ToogleButton::createWithLabels(const std::string& name, const cocos2d::Size& size,
                                             cocos2d::Node* selectedLabel, cocos2d::Node* normalLabel,
                                             const PageEventCallback& callback)
{
    ToogleButton* button = ToogleButton::create();
    if (!button) return nullptr;
    button->callback = callback;
    button->setName(name);
    button->selectedLabel = selectedLabel;
    button->normalLabel = normalLabel;
    const cocos2d::Size& bold = selectedLabel->getContentSize();
    const cocos2d::Size& regular = normalLabel->getContentSize();
    // The entry is at least as large as the given size and as both labels, so neither look
    // overflows it.
    const cocos2d::Size content(std::max(size.width, std::max(bold.width, regular.width)),
                                std::max(size.height, std::max(bold.height, regular.height)));
    button->setContentSize(content);
    for (cocos2d::Node* label : {selectedLabel, normalLabel}) {
        label->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
        label->setPosition(cocos2d::Vec2(content.width / 2.0f, content.height / 2.0f));
        button->addChild(label);
    }
    return button;
}

bool ToogleButton::init() { return BaseButton::init(); }

void ToogleButton::onPressed()
{
    // A selected entry is already bold, so presses and cancels leave its look alone.
    if (!selected) showLook(true);
}

void ToogleButton::onCancelled()
{
    if (!selected) showLook(false);
}

void ToogleButton::onReleased()
{
    // The click plays only when the entry becomes newly selected.
    if (!selected) playClickSound();
    setSelected(true);
    if (callback) callback(eventName, eventValue);
}

void ToogleButton::setSelected(bool isSelected)
{
    selected = isSelected;
    showLook(selected);
}

void ToogleButton::showLook(bool bold)
{
    selectedLabel->setVisible(bold);
    normalLabel->setVisible(!bold);
}
