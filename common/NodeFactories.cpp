// Factories that create, configure and attach a node in one call.

#include "2d/CCLayer.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrameCache.h"
#include "common/LayoutHelpers.h"
#include "platform/CCFileUtils.h"
#include "ui/UIButton.h"

namespace {

// Layers are placed by their anchor point like any other node.
void placeLayer(cocos2d::Layer* layer, cocos2d::Node* parent, int z, const cocos2d::Vec2& position,
                const cocos2d::Vec2& anchor, int tag, const std::string& name)
{
    if (parent) {
        parent->addChild(layer);
    }
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint(anchor);
    layer->setPosition(position);
    layer->setLocalZOrder(z);
    layer->setTag(tag);
    layer->setName(name);
}

}  // namespace

cocos2d::Sprite* createSprite(const std::string& file, cocos2d::Node* parent, int z, const cocos2d::Vec2& position,
                              const cocos2d::Vec2& anchor, int tag, const std::string& name, float scale,
                              float rotation)
{
    // The file first, then a frame of that name, also when the file is there but cannot be made
    // into a sprite. A file that does not exist is not asked for, so that a frame name does not
    // have the texture cache report a missing image.
    cocos2d::Sprite* sprite = nullptr;
    if (cocos2d::FileUtils::getInstance()->isFileExist(file)) {
        sprite = cocos2d::Sprite::create(file);
    }
    if (!sprite && cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(file)) {
        sprite = cocos2d::Sprite::createWithSpriteFrameName(file);
    }
    if (!sprite) {
        return nullptr;
    }
    if (parent) {
        parent->addChild(sprite);
    }
    sprite->setLocalZOrder(z);
    sprite->setPosition(position);
    sprite->setScale(scale);
    sprite->setRotation(rotation);
    sprite->setAnchorPoint(anchor);
    sprite->setTag(tag);
    sprite->setName(name);
    return sprite;
}

cocos2d::LayerColor* createColorLayer(const cocos2d::Color4B& colour, cocos2d::Node* parent, int z,
                                      const cocos2d::Vec2& position, const cocos2d::Vec2& anchor, int tag,
                                      const std::string& name, float width, float height)
{
    cocos2d::LayerColor* layer = cocos2d::LayerColor::create(colour, width, height);
    placeLayer(layer, parent, z, position, anchor, tag, name);
    return layer;
}

cocos2d::Layer* createNode(cocos2d::Node* parent, int z, const cocos2d::Vec2& position, const cocos2d::Vec2& anchor,
                           int tag, const std::string& name, float width, float height)
{
    cocos2d::Layer* layer = cocos2d::Layer::create();
    layer->setContentSize(cocos2d::Size(width, height));
    placeLayer(layer, parent, z, position, anchor, tag, name);
    return layer;
}

cocos2d::ui::Button* createButton(cocos2d::Node* parent, const cocos2d::Vec2& position, const cocos2d::Vec2& anchor,
                                  int z, float width, float height)
{
    if (parent == nullptr) {
        cocos2d::log("createButton: no parent");
        return nullptr;
    }
    // No images: a one-space title gives the button a size, which is then scaled to the area.
    cocos2d::ui::Button* button = cocos2d::ui::Button::create();
    button->setTitleText(" ");
    parent->addChild(button);
    const float scaledWidth = getNodeBBWidth(button, 1.0f);
    const float scaledHeight = getNodeBBHeight(button, 1.0f);
    if (scaledWidth > 0.0f && scaledHeight > 0.0f) {
        button->setScaleX(width / scaledWidth);
        button->setScaleY(height / scaledHeight);
    } else {
        cocos2d::log("createButton: the touch area has no size to scale");
    }
    button->setPosition(position);
    button->setAnchorPoint(anchor);
    button->setLocalZOrder(z);
    return button;
}
