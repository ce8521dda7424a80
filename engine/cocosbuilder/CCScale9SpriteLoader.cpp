/*
 * Builds CCScale9Sprite nodes anchored at their lower-left corner and applies the slice-specific
 * properties: the frame, the preferred size and four insets. Names it does not claim go to
 * NodeLoader's handlers. The exceptions are contentSize and blendFunc, which are consumed and
 * dropped, so neither reaches the base handlers.
 */
#include "cocosbuilder/CCScale9SpriteLoader.h"

#include <cstring>

#include "base/CCConsole.h"
#include "cocosbuilder/CCBReader.h"

using namespace cocos2d;
using cocos2d::ui::Scale9Sprite;

namespace cocosbuilder {

// parent and reader are not used. A null result from create() is returned unchanged.
Scale9Sprite* Scale9SpriteLoader::createNode(Node*, CCBReader*)
{
    Scale9Sprite* sprite = Scale9Sprite::create();
    if (sprite != nullptr) {
        // Set at creation, so a zero anchor applies unless a later anchor property changes it.
        sprite->setAnchorPoint(Vec2::ZERO);
    }
    return sprite;
}

void Scale9SpriteLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent, const char* propertyName,
                                                     SpriteFrame* spriteFrame, CCBReader* reader)
{
    if (strcmp(propertyName, "spriteFrame") != 0) {
        NodeLoader::onHandlePropTypeSpriteFrame(node, parent, propertyName, spriteFrame, reader);
    } else if (spriteFrame == nullptr) {
        // Nothing to slice: the node stays empty; the missing frame was named in the log already.
        log("CCBReader: %s: scale-9 sprite (tag %d) has no frame to show", reader->getCurrentFileName().c_str(),
            node->getTag());
    } else {
        // The frame replaces whatever the sprite showed before; insets are set by their own float
        // properties.
        typed(node)->setSpriteFrame(spriteFrame);
    }
}

void Scale9SpriteLoader::onHandlePropTypeSize(Node* node, Node* parent, const char* propertyName, Size size,
                                              CCBReader* reader)
{
    // "preferedSize" is matched with that spelling, because that is the key the files use.
    if (strcmp(propertyName, "preferedSize") == 0) {
        typed(node)->setPreferredSize(size);
    } else if (strcmp(propertyName, "contentSize") != 0) {
        // The editor writes the node's box as well; the preferred size is what counts.
        NodeLoader::onHandlePropTypeSize(node, parent, propertyName, size, reader);
    }
}

void Scale9SpriteLoader::onHandlePropTypeFloat(Node* node, Node* parent, const char* propertyName, float value,
                                               CCBReader* reader)
{
    Scale9Sprite* sprite = typed(node);
    // Each inset is set separately; a name other than the four listed goes to NodeLoader's float
    // handler.
    if (strcmp(propertyName, "insetLeft") == 0) {
        sprite->setInsetLeft(value);
    } else if (strcmp(propertyName, "insetTop") == 0) {
        sprite->setInsetTop(value);
    } else if (strcmp(propertyName, "insetRight") == 0) {
        sprite->setInsetRight(value);
    } else if (strcmp(propertyName, "insetBottom") == 0) {
        sprite->setInsetBottom(value);
    } else {
        NodeLoader::onHandlePropTypeFloat(node, parent, propertyName, value, reader);
    }
}

void Scale9SpriteLoader::onHandlePropTypeBlendFunc(Node* node, Node* parent, const char* propertyName,
                                                   BlendFunc blendFunc, CCBReader* reader)
{
    // Files carry the editor's blend setting, but a scale-9 sprite keeps the one that suits its
    // texture.
    if (strcmp(propertyName, "blendFunc") != 0) {
        // Only blend properties with another name reach the base handler; "blendFunc" itself is
        // consumed without effect.
        NodeLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
    }
}

}  // namespace cocosbuilder
