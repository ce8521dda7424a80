// Factories that create, configure and attach a node in one call.

#include "2d/CCLayer.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrameCache.h"
#include "common/LayoutHelpers.h"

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

} // namespace

cocos2d::Sprite* createSprite(const std::string& file, cocos2d::Node* parent, int z, const cocos2d::Vec2& position,
                              const cocos2d::Vec2& anchor, int tag, const std::string& name, float scale,
                              float rotation)
{
    cocos2d::Sprite* sprite = cocos2d::Sprite::create(file);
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
