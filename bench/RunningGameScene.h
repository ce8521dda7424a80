#pragma once
// The play scene's layer in the running scene, for benchmarks that drive a picture.
#include "cocos2d.h"
#include "game/GameScene.h"

inline GameScene* runningGameScene()
{
    cocos2d::Scene* running = cocos2d::Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    for (cocos2d::Node* child : running->getChildren()) {
        if (auto* game = dynamic_cast<GameScene*>(child)) return game;
    }
    return nullptr;
}
