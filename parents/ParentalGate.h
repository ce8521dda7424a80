#pragma once
// The birth-year gate that keeps children out of the grown-up area and the app shelf: a modal
// panel with a ten-key pad laid over a GameLayer. Four digits are entered once; the panel then
// shows the verdict, swings away and answers through the callbacks.

#include <functional>
#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "math/Vec2.h"

class GameLayer;

namespace cocos2d {
class Sprite;
class LayerColor;
class FiniteTimeAction;
class ActionInterval;
namespace ui {
class Button;
}
}  // namespace cocos2d

// The year of today's date in the local time zone.
int getCurrentYear();

class ParentalGate : public cocos2d::Layer {
public:
    using SuccessCallback = std::function<void()>;
    using CloseCallback = std::function<void(bool)>;

    // Switches the opener's input off and lays a new gate over it. Null (with the opener's input
    // back on) when the gate cannot be made. Either callback may be empty.
    static ParentalGate* show(GameLayer* opener, const SuccessCallback& onSuccess, const CloseCallback& onClose);
    static ParentalGate* create();

    ~ParentalGate() override;
    bool init() override;

    void setButtonsEnabled(bool enabled);
    void pushNumber(int digit);
    void popNumber();
    int getNumber() const;
    bool checkAnswer(int year) const;
    void closePopup(bool success);

    // For the callers' tests: the panel and the digits entered so far.
    cocos2d::Sprite* getPanel() const { return panel; }
    const std::vector<int>& getDigits() const { return digits; }
    bool isBusy() const { return busy; }

private:
    cocos2d::ui::Button* createScreenCatcher(const std::string& name) const;
    void addPanelContents(float pw, float ph);
    cocos2d::ui::Button* addPanelButton(const std::string& normal, const std::string& pressed,
                                        const cocos2d::Vec2& position, int z);
    void onDigitKey(int digit);
    void onBackButton();
    void showVerdict(bool right);
    cocos2d::FiniteTimeAction* onDigitSprite(int index, cocos2d::ActionInterval* action) const;
    cocos2d::Sprite* enteredDigitSprite(int index) const;
    void finishClosing(bool success);

    cocos2d::ui::Button* outsideButton = nullptr;
    cocos2d::Sprite* panel = nullptr;
    cocos2d::Vec2 panelCenter;
    cocos2d::Vec2 panelHiddenPosition;
    cocos2d::LayerColor* dimLayer = nullptr;
    std::vector<cocos2d::ui::Button*> buttons;
    std::string rightSound = "parental-right";
    std::string wrongSound = "parental-wrong";
    bool busy = true;
    GameLayer* opener = nullptr;
    std::vector<int> digits;
    SuccessCallback onSuccess;
    CloseCallback onClose;
};
