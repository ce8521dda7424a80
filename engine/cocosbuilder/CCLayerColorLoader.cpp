/*
 * Sets the colour, opacity and blend function of a colour layer from scene properties, passing any
 * other name on to LayerLoader.
 */
#include "cocosbuilder/CCLayerColorLoader.h"

#include <cstring>

namespace cocosbuilder {

void LayerColorLoader::onHandlePropTypeColor3(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                              cocos2d::Color3B color, CCBReader* reader)
{
    if (strcmp(propertyName, "color") == 0) {
        // setColor and setOpacity are called through the plain Node interface, so no cast is
        // needed; only the blend function needs the LayerColor type.
        node->setColor(color);
    } else {
        LayerLoader::onHandlePropTypeColor3(node, parent, propertyName, color, reader);
    }
}

void LayerColorLoader::onHandlePropTypeByte(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                            unsigned char byte, CCBReader* reader)
{
    if (strcmp(propertyName, "opacity") == 0) {
        node->setOpacity(byte);
    } else {
        LayerLoader::onHandlePropTypeByte(node, parent, propertyName, byte, reader);
    }
}

void LayerColorLoader::onHandlePropTypeBlendFunc(cocos2d::Node* node, cocos2d::Node* parent,
                                                 const char* propertyName, cocos2d::BlendFunc blendFunc,
                                                 CCBReader* reader)
{
    if (strcmp(propertyName, "blendFunc") == 0) {
        // The unchecked static_cast assumes node is a LayerColor; any other node type reaching
        // this name is undefined behaviour.
        static_cast<cocos2d::LayerColor*>(node)->setBlendFunc(blendFunc);
    } else {
        LayerLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
    }
}

}  // namespace cocosbuilder
