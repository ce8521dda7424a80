#pragma once
// Builds the GameScene root of a picture's scene file.

#include "cocosbuilder/CocosBuilder.h"
#include "game/GameScene.h"

class GameSceneLoader : public cocosbuilder::LayerLoader {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(GameSceneLoader, loader)

protected:
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(GameScene)
};
