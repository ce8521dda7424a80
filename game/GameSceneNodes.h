#pragma once
// Small node factories and device tests shared by the play scene's stages.

#include <string>

#include "cocos2d.h"

namespace game {

// A sprite of an image file, or else of a sprite frame of that name in the frame cache; null
// (with a log line) when neither exists.
cocos2d::Sprite* makeSprite(const std::string& name);

// True on a phone-sized device, where backgrounds are stretched to the screen's width.
bool isPhoneDevice();

// The sound file of the current picture's spoken name.
std::string currentPictureVoice();

}  // namespace game
