/*
 * Declares the loader for solid colour layers, built on LayerLoader through the ColoredNodeLoader
 * template.
 */
#pragma once
#include "2d/CCLayer.h"
#include "cocosbuilder/CCLayerLoader.h"

namespace cocosbuilder {

class LayerColorLoader : public ColoredNodeLoader<cocos2d::LayerColor, LayerLoader> {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(LayerColorLoader, loader)
};

}  // namespace cocosbuilder
