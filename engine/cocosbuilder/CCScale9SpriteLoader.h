#pragma once
#include "cocosbuilder/CCTypedNodeLoader.h"
#include "ui/UIScale9Sprite.h"

namespace cocosbuilder {

// Scene-file nodes of class CCScale9Sprite: a nine-slice sprite anchored at its lower-left
// corner. Its size comes from "preferedSize" (the key is spelled so in the files); the node's
// "contentSize" is left out, and the blend function is read but not applied.
class Scale9SpriteLoader : public ColoredNodeLoader<cocos2d::ui::Scale9Sprite> {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(Scale9SpriteLoader, loader)

protected:
    cocos2d::ui::Scale9Sprite* createNode(cocos2d::Node* parent, CCBReader* reader) override;

    void onHandlePropTypeBlendFunc(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                   cocos2d::BlendFunc blendFunc, CCBReader* reader) override;
    void onHandlePropTypeSpriteFrame(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                     cocos2d::SpriteFrame* spriteFrame, CCBReader* reader) override;
    void onHandlePropTypeSize(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName, cocos2d::Size size,
                              CCBReader* reader) override;
    void onHandlePropTypeFloat(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName, float value,
                               CCBReader* reader) override;
};

}  // namespace cocosbuilder
