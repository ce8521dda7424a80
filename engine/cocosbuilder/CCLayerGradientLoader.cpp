/*
 * Applies a gradient layer's start and end colours, start and end opacities and its direction
 * vector, each matched by property name. Every other name is passed to LayerLoader.
 */
#include "cocosbuilder/CCLayerGradientLoader.h"

#include <cstring>

using namespace cocos2d;

namespace cocosbuilder {

void LayerGradientLoader::onHandlePropTypeColor3(Node* node, Node* parent, const char* propertyName, Color3B color,
                                                 CCBReader* reader)
{
    // The typed layer pointer is taken once and shared by both branches; the fallback branch does
    // not use it.
    LayerGradient* layer = typed(node);
    if (strcmp(propertyName, "startColor") == 0) {
        layer->setStartColor(color);
    } else if (strcmp(propertyName, "endColor") == 0) {
        layer->setEndColor(color);
    } else {
        LayerLoader::onHandlePropTypeColor3(node, parent, propertyName, color, reader);
    }
}

void LayerGradientLoader::onHandlePropTypeByte(Node* node, Node* parent, const char* propertyName, unsigned char byte,
                                               CCBReader* reader)
{
    LayerGradient* layer = typed(node);
    if (strcmp(propertyName, "startOpacity") == 0) {
        layer->setStartOpacity(byte);
    } else if (strcmp(propertyName, "endOpacity") == 0) {
        layer->setEndOpacity(byte);
    } else {
        LayerLoader::onHandlePropTypeByte(node, parent, propertyName, byte, reader);
    }
}

void LayerGradientLoader::onHandlePropTypePoint(Node* node, Node* parent, const char* propertyName, Vec2 point,
                                                CCBReader* reader)
{
    if (strcmp(propertyName, "vector") == 0) {
        // The vector comes through the Point type, so it is used as written, with none of the
        // container or resolution conversion a Position gets.
        typed(node)->setVector(point);
    } else {
        LayerLoader::onHandlePropTypePoint(node, parent, propertyName, point, reader);
    }
}

}  // namespace cocosbuilder
