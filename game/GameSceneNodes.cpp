#include "game/GameSceneNodes.h"

#include "common/LayoutHelpers.h"

using namespace cocos2d;

namespace game {

Sprite* makeSprite(const std::string& name)
{
    Sprite* sprite = createSprite(name);
    if (!sprite) log("GameScene: cannot make a sprite of %s", name.c_str());
    return sprite;
}

bool isPhoneDevice()
{
    Application* application = Application::getInstance();
    return application && application->getTargetPlatform() == ApplicationProtocol::Platform::OS_IPHONE;
}

}  // namespace game
