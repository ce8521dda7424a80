/*
 * Declares the loader for plain layers. Its one override makes the editor's input switches log
 * instead of becoming custom properties of the node.
 */
#pragma once
#include "2d/CCLayer.h"
#include "cocosbuilder/CCTypedNodeLoader.h"

namespace cocosbuilder {

class LayerLoader : public TypedNodeLoader<cocos2d::Layer> {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(LayerLoader, loader)

protected:
    void onHandlePropTypeCheck(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName, bool check,
                               CCBReader* reader) override;
};

}  // namespace cocosbuilder
