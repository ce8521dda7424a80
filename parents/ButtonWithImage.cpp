/*
 * Builds a button from up to two nodes, one against the left edge and one against the right, both
 * vertically centred. Its size is the larger of the requested size and the nodes' combined scaled
 * width and tallest height. On release it plays the click sound and reports its event pair through
 * the callback given at creation.
 */
#include "parents/ButtonWithImage.h"

#include <algorithm>

#include "common/SoundHelper.h"

namespace {
cocos2d::Size scaledSize(const cocos2d::Node* node)
{
    return cocos2d::Size(node->getContentSize().width * node->getScaleX(),
                         node->getContentSize().height * node->getScaleY());
}
}  // namespace

ButtonWithImage* ButtonWithImage::createWithNodes(const cocos2d::Size& size, cocos2d::Node* left, cocos2d::Node* right,
                                                  const PageEventCallback& callback)
{
    ButtonWithImage* button = ButtonWithImage::create();
    if (!button) return nullptr;
    button->callback = callback;
    button->setEvent("button-clicked", "");

    float width = left ? scaledSize(left).width : 0.0f;
    float height = left ? scaledSize(left).height : 0.0f;
    if (right) {
        height = std::max(height, scaledSize(right).height);
        width += scaledSize(right).width;
    }
    // For a 300×40 request with nodes of 40×40 and 120×24, the size stays 300×40. The left node
    // sits at x 0 and the right node ends at x 300.
    const cocos2d::Size content(std::max(size.width, width), std::max(size.height, height));
    button->setContentSize(content);
    if (left) {
        left->setAnchorPoint(cocos2d::Vec2(0.0f, 0.5f));
        left->setPosition(cocos2d::Vec2(0.0f, content.height / 2.0f));
        button->addChild(left);
    }
    if (right) {
        right->setAnchorPoint(cocos2d::Vec2(1.0f, 0.5f));
        right->setPosition(cocos2d::Vec2(content.width, content.height / 2.0f));
        button->addChild(right);
    }
    return button;
}

bool ButtonWithImage::init() { return BaseButton::init(); }

void ButtonWithImage::onReleased()
{
    BaseButton::onReleased();
    playClickSound();
    // The fade-back runs first; with no callback, the release only plays the sound.
    if (callback) callback(eventName, eventValue);
}
