#pragma once
// The grown-up area: a side panel and four content pages (About Us, Settings, Help center and
// the voice-over language list), pushed over the menu once the parental gate lets a grown-up in.
// The page is laid out at content scale 1 and gives the previous scale back when it is left.

#include <string>
#include <vector>

#include "2d/CCLayer.h"

namespace cocos2d {
class Scene;
}
class BaseContainer;
class ContentLayer;
class ForParentsPanel;

class ParentsPage : public cocos2d::Layer {
public:
    CREATE_FUNC(ParentsPage);
    static cocos2d::Scene* createScene();

    void onEnter() override;
    void onExit() override;
    bool init() override;
    void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

    void showPage(const std::string& name);
    void onPageEvent(const std::string& event, const std::string& value);

    ForParentsPanel* getPanel() const { return panel; }
    const std::vector<BaseContainer*>& getContainers() const { return containers; }

private:
    void build();
    void leave();
    void openLink(const std::string& link);
    void sendFeedbackMail();

    ForParentsPanel* panel = nullptr;
    ContentLayer* contentLayer = nullptr;
    std::vector<BaseContainer*> containers;
    float savedContentScale = 1.0f;
    bool built = false;
    // Set by the first "back": a second pop would take the menu off the stack and end the game.
    bool leaving = false;
};

// The feedback mail's link: "mailto:" + address + "?subject=" + "<title> v<version> Feedback;",
// every space written as %20.
std::string composeFeedbackMailLink(const std::string& address, const std::string& title, const std::string& version);
