#include "spine/CocosTextureLoader.h"

#include "base/CCDirector.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

namespace spine {

namespace {

// Mipmaps are never built for atlas pages, so mipmapped filters fall back to their base filter.
unsigned int glFilter(AtlasFilter filter)
{
    return filter == AtlasFilter::Nearest || filter == AtlasFilter::MipMapNearestNearest ? GL_NEAREST : GL_LINEAR;
}

unsigned int glWrap(AtlasWrap wrap) { return wrap == AtlasWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE; }

}  // namespace

bool CocosTextureLoader::load(AtlasPage& page, const std::string& path)
{
    cocos2d::Texture2D* texture = cocos2d::Director::getInstance()->getTextureCache()->addImage(path);
    if (texture == nullptr) {
        return false;
    }
    texture->retain();
    texture->setTexParameters(
        {glFilter(page.minFilter), glFilter(page.magFilter), glWrap(page.uWrap), glWrap(page.vWrap)});
    page.rendererObject = texture;
    // Texture coordinates follow the image actually loaded, whatever the atlas says.
    page.width = texture->getPixelsWide();
    page.height = texture->getPixelsHigh();
    return true;
}

void CocosTextureLoader::unload(void* texture) { static_cast<cocos2d::Texture2D*>(texture)->release(); }

}  // namespace spine
