/*
 * Declares the Sprite loader: ColoredNodeLoader gives it node creation, blendFunc, color and
 * opacity, and the two overrides add the shown frame and the flip flags.
 */
#pragma once
#include "2d/CCSprite.h"
#include "cocosbuilder/CCTypedNodeLoader.h"

namespace cocosbuilder {

class SpriteLoader : public ColoredNodeLoader<cocos2d::Sprite> {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(SpriteLoader, loader)

protected:
    void onHandlePropTypeSpriteFrame(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                     cocos2d::SpriteFrame* spriteFrame, CCBReader* reader) override;
    void onHandlePropTypeFlip(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName, bool* flip,
                              CCBReader* reader) override;
};

}  // namespace cocosbuilder
