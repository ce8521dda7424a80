#pragma once
// Bases for the loader of one node class. TypedNodeLoader makes the node; BlendedNodeLoader
// also takes "blendFunc" (Blendmode); ColoredNodeLoader also takes "color" (Color3) and "opacity"
// (Byte). Each handles its own names and passes every other property on to ParentLoader, so a
// loader can sit on any loader of a base class of its node (a LayerColor loader on the Layer
// loader, for instance).
#include <cstring>

#include "2d/CCNode.h"
#include "cocosbuilder/CCNodeLoader.h"

namespace cocosbuilder {

template <typename NodeType, typename ParentLoader = NodeLoader>
class TypedNodeLoader : public ParentLoader {
protected:
    cocos2d::Node* createNode(cocos2d::Node*, CCBReader*) override { return NodeType::create(); }
    static NodeType* typed(cocos2d::Node* node) { return static_cast<NodeType*>(node); }
};

template <typename NodeType, typename ParentLoader = NodeLoader>
class BlendedNodeLoader : public TypedNodeLoader<NodeType, ParentLoader> {
protected:
    void onHandlePropTypeBlendFunc(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                   cocos2d::BlendFunc blendFunc, CCBReader* reader) override
    {
        if (std::strcmp(propertyName, "blendFunc") == 0) {
            this->typed(node)->setBlendFunc(blendFunc);
        } else {
            ParentLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
        }
    }
};

template <typename NodeType, typename ParentLoader = NodeLoader>
class ColoredNodeLoader : public BlendedNodeLoader<NodeType, ParentLoader> {
protected:
    void onHandlePropTypeColor3(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                cocos2d::Color3B color, CCBReader* reader) override
    {
        if (std::strcmp(propertyName, "color") == 0) {
            node->setColor(color);
        } else {
            ParentLoader::onHandlePropTypeColor3(node, parent, propertyName, color, reader);
        }
    }
    void onHandlePropTypeByte(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName, unsigned char byte,
                              CCBReader* reader) override
    {
        if (std::strcmp(propertyName, "opacity") == 0) {
            node->setOpacity(byte);
        } else {
            ParentLoader::onHandlePropTypeByte(node, parent, propertyName, byte, reader);
        }
    }
};

}  // namespace cocosbuilder
