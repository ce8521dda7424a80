#include "cocosbuilder/CCSpriteLoader.h"

#include <cstring>

#include "base/CCConsole.h"
#include "cocosbuilder/CCBReader.h"

using namespace cocos2d;

namespace cocosbuilder {

void SpriteLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent, const char* propertyName,
                                               SpriteFrame* spriteFrame, CCBReader* reader)
{
    if (strcmp(propertyName, "displayFrame") != 0) {
        NodeLoader::onHandlePropTypeSpriteFrame(node, parent, propertyName, spriteFrame, reader);
    } else if (spriteFrame == nullptr) {
        // The sprite keeps what it shows; the missing frame was named in the log already.
        log("CCBReader: %s: sprite (tag %d) has no frame to show", reader->getCurrentFileName().c_str(),
            node->getTag());
    } else {
        static_cast<Sprite*>(node)->setSpriteFrame(spriteFrame);
    }
}

void SpriteLoader::onHandlePropTypeFlip(Node* node, Node* parent, const char* propertyName, bool* flip,
                                        CCBReader* reader)
{
    if (strcmp(propertyName, "flip") == 0) {
        static_cast<Sprite*>(node)->setFlippedX(flip[0]);
        static_cast<Sprite*>(node)->setFlippedY(flip[1]);
    } else {
        NodeLoader::onHandlePropTypeFlip(node, parent, propertyName, flip, reader);
    }
}

void SpriteLoader::onHandlePropTypeColor3(Node* node, Node* parent, const char* propertyName, Color3B color,
                                          CCBReader* reader)
{
    if (strcmp(propertyName, "color") == 0) {
        node->setColor(color);
    } else {
        NodeLoader::onHandlePropTypeColor3(node, parent, propertyName, color, reader);
    }
}

void SpriteLoader::onHandlePropTypeByte(Node* node, Node* parent, const char* propertyName, unsigned char byte,
                                        CCBReader* reader)
{
    if (strcmp(propertyName, "opacity") == 0) {
        node->setOpacity(byte);
    } else {
        NodeLoader::onHandlePropTypeByte(node, parent, propertyName, byte, reader);
    }
}

void SpriteLoader::onHandlePropTypeBlendFunc(Node* node, Node* parent, const char* propertyName,
                                             BlendFunc blendFunc, CCBReader* reader)
{
    if (strcmp(propertyName, "blendFunc") == 0) {
        static_cast<Sprite*>(node)->setBlendFunc(blendFunc);
    } else {
        NodeLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
    }
}

}  // namespace cocosbuilder
