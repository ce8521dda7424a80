#pragma once
#include "2d/CCSprite.h"
#include "cocosbuilder/CCNodeLoader.h"

namespace cocosbuilder {

class SpriteLoader : public NodeLoader {
public:
    ~SpriteLoader() override = default;
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(SpriteLoader, loader)

protected:
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(cocos2d::Sprite)

    void onHandlePropTypeColor3(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                cocos2d::Color3B color, CCBReader* reader) override;
    void onHandlePropTypeByte(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                              unsigned char byte, CCBReader* reader) override;
    void onHandlePropTypeBlendFunc(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                   cocos2d::BlendFunc blendFunc, CCBReader* reader) override;
    void onHandlePropTypeSpriteFrame(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                     cocos2d::SpriteFrame* spriteFrame, CCBReader* reader) override;
    void onHandlePropTypeFlip(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName, bool* flip,
                              CCBReader* reader) override;
};

}  // namespace cocosbuilder
