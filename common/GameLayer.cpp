/*
 * Layer base that keeps an input flag and turns the back key into a call to an empty onBackKey for
 * subclasses to override.
 */
#include "common/GameLayer.h"

GameLayer::~GameLayer() = default;

void GameLayer::onEnter() { cocos2d::Layer::onEnter(); }

void GameLayer::onExit() { cocos2d::Layer::onExit(); }

void GameLayer::onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event*)
{
    if (keyCode == cocos2d::EventKeyboard::KeyCode::KEY_BACK) {
        onBackKey();
    }
}

void GameLayer::setInputEnabled(bool enabled) { inputEnabled = enabled; }

bool GameLayer::isInputEnabled() { return inputEnabled; }

void GameLayer::onBackKey() {}
