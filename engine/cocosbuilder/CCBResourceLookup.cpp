/*
 * Finds textures and sprite frames named in scene files through the engine's texture cache and
 * sprite frame cache, prefixing names with the reader's root path. lookUpSpriteFrame also uses the
 * reader's set of loaded sheets and its current file name for log lines; showSpriteFrame casts the
 * Ref it returns back to a frame and puts it on a sprite.
 */
#include "cocosbuilder/CCBResourceLookup.h"

#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "cocosbuilder/CCBReader.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

#include "2d/CCSprite.h"
#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"

using namespace cocos2d;

namespace cocosbuilder {

Texture2D* lookUpTexture(const std::string& path) { return Director::getInstance()->getTextureCache()->addImage(path); }

Ref* lookUpSpriteFrame(const std::string& sheet, const std::string& frame, CCBReader* reader)
{
    if (frame.empty()) {
        return nullptr;
    }
    const std::string& rootPath = reader->getCCBRootPath();
    if (sheet.empty()) {
        // With no sheet the name is an image file, and the frame covers its whole content size
        // from the origin.
        Texture2D* texture = lookUpTexture(rootPath + frame);
        if (texture == nullptr) {
            return nullptr;
        }
        return SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
    }
    std::string sheetPath = rootPath + sheet;
    std::set<std::string>& loaded = reader->getLoadedSpriteSheet();
    // Keys are full paths, so each sheet is handed to the frame cache only the first time this
    // reader meets it.
    if (loaded.count(sheetPath) == 0) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheetPath);
        loaded.insert(sheetPath);
    }
    SpriteFrame* spriteFrame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    if (spriteFrame == nullptr) {
        log("CCBReader: %s: no sprite frame \"%s\" in \"%s\"", reader->getCurrentFileName().c_str(), frame.c_str(),
            sheetPath.c_str());
    }
    return spriteFrame;
}

SpriteFrame* asSpriteFrame(Ref* object) { return dynamic_cast<SpriteFrame*>(object); }

bool showSpriteFrame(Node* node, Ref* frame)
{
    auto* sprite = dynamic_cast<Sprite*>(node);
    auto* spriteFrame = asSpriteFrame(frame);
    if (sprite != nullptr && spriteFrame != nullptr) {
        sprite->setSpriteFrame(spriteFrame);
        return true;
    }
    return false;
}

}  // namespace cocosbuilder
