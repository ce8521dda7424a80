/*
 * Loads a widget image into a sprite. With PLIST the name is looked up as a frame in the shared
 * sprite frame cache; otherwise the name is a file added through the director's texture cache. A
 * missing image is logged and returns false, and the sprite is left as it was.
 */
#include "ui/UIImageLoading.h"

#include "2d/CCSprite.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/CCDirector.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

NS_CC_BEGIN
namespace ui {

bool loadImageIntoSprite(Sprite* sprite, const std::string& name, Widget::TextureResType type)
{
    if (sprite == nullptr || name.empty()) return false;
    if (type == Widget::TextureResType::PLIST) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (frame == nullptr) {
            log("ui: sprite frame \"%s\" not found", name.c_str());
            return false;
        }
        sprite->setSpriteFrame(frame);
        return true;
    }
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(name);
    if (texture == nullptr) {
        log("ui: image \"%s\" not found", name.c_str());
        return false;
    }
    sprite->setTexture(texture);
    // The texture rect is set to the whole texture, so the sprite's content size matches the new
    // image even if it showed a smaller frame before.
    sprite->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    return true;
}

}  // namespace ui
NS_CC_END
