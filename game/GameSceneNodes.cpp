/*
 * Shared by the stage files: a sprite maker that logs failures, a phone test by target platform,
 * and the current picture's voice path built from one-based numbers, so pack 0, level 4 gives
 * pack1/sound5.mp3.
 */
#include "game/GameSceneNodes.h"

#include "common/GameProgress.h"
#include "common/LayoutHelpers.h"
#include "common/StringUtils.h"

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

std::string currentPictureVoice()
{
    const PictureId id = GameProgress::getCurrentId();
    return string_format("pack%i/sound%i.mp3", id.pack + 1, id.level + 1);
}

}  // namespace game
