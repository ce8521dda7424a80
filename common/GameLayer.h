#pragma once
// The layer the menu derives from: a back-key hook, and a switch with which an overlay freezes
// the screen below it.

#include "2d/CCLayer.h"
#include "base/CCEventKeyboard.h"

class GameLayer : public cocos2d::Layer {
public:
    ~GameLayer() override;
    void onEnter() override;
    void onExit() override;
    // The back key (which the engine shares with Escape) calls onBackKey; other keys nothing.
    void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

    // The base only remembers the value; subclasses switch their touch handling.
    virtual void setInputEnabled(bool enabled);
    virtual bool isInputEnabled();
    virtual void onBackKey();

protected:
    bool inputEnabled = false;
};
