#include "game/GameSceneNodes.h"

using namespace cocos2d;

namespace game {

Sprite* makeSprite(const std::string& name, bool quiet)
{
    Sprite* sprite = nullptr;
    if (SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
        sprite = Sprite::createWithSpriteFrameName(name);
    } else if (FileUtils::getInstance()->isFileExist(name)) {
        sprite = Sprite::create(name);
    }
    if (!sprite && !quiet) log("GameScene: cannot make a sprite of %s", name.c_str());
    return sprite;
}

bool isPhoneDevice()
{
    Application* application = Application::getInstance();
    return application && application->getTargetPlatform() == ApplicationProtocol::Platform::OS_IPHONE;
}

}  // namespace game
