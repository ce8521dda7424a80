#include "cocosbuilder/CCBResourceLookup.h"

#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "cocosbuilder/CCBReader.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

#if __has_include("2d/CCSpriteFrameCache.h")
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#define KZ_CCB_HAVE_SPRITES 1
#else
#define KZ_CCB_HAVE_SPRITES 0
#endif

using namespace cocos2d;

namespace cocosbuilder {

Texture2D* lookUpTexture(const std::string& path)
{
#if __has_include("renderer/CCTextureCache.h") && KZ_CCB_HAVE_SPRITES
    return Director::getInstance()->getTextureCache()->addImage(path);
#else
    log("CCBReader: textures are not available yet; \"%s\" not loaded", path.c_str());
    return nullptr;
#endif
}

Ref* lookUpSpriteFrame(const std::string& sheet, const std::string& frame, CCBReader* reader)
{
    if (frame.empty()) {
        return nullptr;
    }
    const std::string& rootPath = reader->getCCBRootPath();
#if KZ_CCB_HAVE_SPRITES
    if (sheet.empty()) {
        Texture2D* texture = lookUpTexture(rootPath + frame);
        if (texture == nullptr) {
            return nullptr;
        }
        return SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
    }
    std::string sheetPath = rootPath + sheet;
    std::set<std::string>& loaded = reader->getLoadedSpriteSheet();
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
#else
    log("CCBReader: sprite frames are not available yet; \"%s\" of \"%s%s\" not loaded", frame.c_str(),
        rootPath.c_str(), sheet.c_str());
    return nullptr;
#endif
}

SpriteFrame* asSpriteFrame(Ref* object)
{
#if KZ_CCB_HAVE_SPRITES
    return dynamic_cast<SpriteFrame*>(object);
#else
    (void)object;
    return nullptr;
#endif
}

bool showSpriteFrame(Node* node, Ref* frame)
{
#if KZ_CCB_HAVE_SPRITES
    auto* sprite = dynamic_cast<Sprite*>(node);
    auto* spriteFrame = asSpriteFrame(frame);
    if (sprite != nullptr && spriteFrame != nullptr) {
        sprite->setSpriteFrame(spriteFrame);
        return true;
    }
#else
    (void)node;
    (void)frame;
#endif
    return false;
}

}  // namespace cocosbuilder
