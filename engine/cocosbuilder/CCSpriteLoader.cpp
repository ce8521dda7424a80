/*
 * Handles two sprite properties of a scene file, the shown frame and the flip flags, and sends
 * every other name of those property types to NodeLoader.
 */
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
        // typed() is a static_cast, which is valid here because this loader's createNode made a
        // Sprite.
        typed(node)->setSpriteFrame(spriteFrame);
    }
}

void SpriteLoader::onHandlePropTypeFlip(Node* node, Node* parent, const char* propertyName, bool* flip,
                                        CCBReader* reader)
{
    // flip holds two flags: index 0 is the X flip and index 1 the Y flip.
    if (strcmp(propertyName, "flip") == 0) {
        typed(node)->setFlippedX(flip[0]);
        typed(node)->setFlippedY(flip[1]);
    } else {
        NodeLoader::onHandlePropTypeFlip(node, parent, propertyName, flip, reader);
    }
}

}  // namespace cocosbuilder
