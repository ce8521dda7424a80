/*
 * Declares the loader for gradient layers, built on LayerLoader through the BlendedNodeLoader
 * template. It adds handlers for the colour, opacity byte and point properties a gradient has.
 */
#pragma once
#include "2d/CCLayer.h"
#include "cocosbuilder/CCLayerLoader.h"

namespace cocosbuilder {

class LayerGradientLoader : public BlendedNodeLoader<cocos2d::LayerGradient, LayerLoader> {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(LayerGradientLoader, loader)

protected:
    // Names a gradient does not know are passed to LayerLoader's handlers.
    void onHandlePropTypeColor3(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                cocos2d::Color3B color, CCBReader* reader) override;
    void onHandlePropTypeByte(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName, unsigned char byte,
                              CCBReader* reader) override;
    void onHandlePropTypePoint(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                               cocos2d::Vec2 point, CCBReader* reader) override;
};

}  // namespace cocosbuilder
