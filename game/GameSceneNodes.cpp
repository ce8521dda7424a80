#include "game/GameSceneNodes.h"

using namespace cocos2d;

namespace game {

Sprite* makeSprite(const std::string& name)
{
    Sprite* sprite = nullptr;
    if (FileUtils::getInstance()->isFileExist(name)) {
        sprite = Sprite::create(name);
    } else if (SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
        sprite = Sprite::createWithSpriteFrameName(name);
    }
    if (!sprite) log("GameScene: cannot make a sprite of %s", name.c_str());
    return sprite;
}

bool isPhoneDevice()
{
    Application* application = Application::getInstance();
    return application && application->getTargetPlatform() == ApplicationProtocol::Platform::OS_IPHONE;
}

}  // namespace game
