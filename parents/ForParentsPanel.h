#pragma once
// The dark side menu of the parents' page: Back, one entry per page and the privacy link. On a
// phone held upright it hides beyond the left edge and slides in over a dimmed backdrop.

#include <vector>

#include "2d/CCLayer.h"
#include "parents/BaseButton.h"

namespace cocos2d {
class EventListenerTouchOneByOne;
namespace ui {
class Button;
}
}  // namespace cocos2d
class ToogleButton;

class ForParentsPanel : public cocos2d::Layer {
public:
    CREATE_FUNC(ForParentsPanel);
    static ForParentsPanel* createWithCallback(const PageEventCallback& callback);

    bool init() override;
    // The swipe and outside-tap rules of the upright phone, bound to its own touch listener.
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event);

    void openPanel();
    void closePanel();

    bool isOpen() const { return open; }
    cocos2d::Node* getPanelNode() const { return panelNode; }
    const std::vector<ToogleButton*>& getEntries() const { return entries; }
    cocos2d::ui::Button* getMenuButton() const { return menuButton; }
    cocos2d::Node* getOverlay() const { return overlay; }

private:
    void initPanel();
    void addBackButton();
    void addEntries();
    void addPrivacyLink();
    void addMenuButtonAndOverlay();
    void onEntry(const std::string& event, const std::string& value);

    PageEventCallback callback;
    cocos2d::ui::Button* menuButton = nullptr;
    cocos2d::Node* overlay = nullptr;
    cocos2d::EventListenerTouchOneByOne* touchListener = nullptr;
    cocos2d::Node* panelNode = nullptr;
    std::vector<ToogleButton*> entries;
    bool open = false;
    bool tracking = false;
    cocos2d::Vec2 touchStart{-1000.0f, -1000.0f};
    float backButtonY = 0.0f;
};
