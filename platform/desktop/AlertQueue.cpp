#include "platform/desktop/AlertQueue.h"

#include <SDL.h>

#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"

AlertQueue* AlertQueue::getInstance()
{
    static AlertQueue instance;
    return &instance;
}

void AlertQueue::present(NativeAlert alert)
{
    alerts_.push_back(std::move(alert));
    presentOnNextFrame();
}

void AlertQueue::presentOnNextFrame()
{
    if (!presenter_ || presenting_) {
        return;
    }
    presenting_ = true;
    cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread([this] { presentFront(); });
}

void AlertQueue::presentFront()
{
    presenting_ = false;
    if (alerts_.empty() || !presenter_) {
        return;
    }
    const int pressed = presenter_(alerts_.front());
    if (pressed < 0) {
        // Nothing could be shown; the alert is dropped rather than left blocking later ones.
        cocos2d::log("AlertQueue: could not show the alert \"%s\"", alerts_.front().message.c_str());
        alerts_.pop_front();
    } else {
        press(static_cast<size_t>(pressed));
    }
    if (!alerts_.empty()) {
        presentOnNextFrame();
    }
}

bool AlertQueue::press(size_t buttonIndex)
{
    if (alerts_.empty() || buttonIndex >= alerts_.front().buttons.size()) {
        return false;
    }
    // The action may show another alert, so the pressed one leaves the queue first.
    const std::function<void()> action = alerts_.front().buttons[buttonIndex].onPress;
    alerts_.pop_front();
    if (action) {
        action();
    }
    return true;
}

bool AlertQueue::pressTitled(const std::string& title)
{
    if (alerts_.empty()) {
        return false;
    }
    const std::vector<AlertButton>& buttons = alerts_.front().buttons;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].title == title) {
            return press(i);
        }
    }
    return false;
}

int presentAlertAsMessageBox(const NativeAlert& alert)
{
    // Return presses the last ordinary button, Escape the cancel button.
    size_t returnButton = alert.buttons.size();
    for (size_t i = 0; i < alert.buttons.size(); ++i) {
        if (!alert.buttons[i].cancelStyle) {
            returnButton = i;
        }
    }
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (size_t i = 0; i < alert.buttons.size(); ++i) {
        SDL_MessageBoxButtonData button = {};
        if (alert.buttons[i].cancelStyle) {
            button.flags = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        } else if (i == returnButton) {
            button.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        button.buttonid = static_cast<int>(i);
        button.text = alert.buttons[i].title.c_str();
        buttons.push_back(button);
    }
    SDL_MessageBoxData data = {};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = SDL_GL_GetCurrentWindow();
    data.title = "";
    data.message = alert.message.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        cocos2d::log("AlertQueue: SDL_ShowMessageBox failed: %s", SDL_GetError());
        return -1;
    }
    // Closing the box without a button (its close control) counts as its cancel button.
    if (pressed < 0) {
        for (size_t i = 0; i < alert.buttons.size(); ++i) {
            if (alert.buttons[i].cancelStyle) {
                return static_cast<int>(i);
            }
        }
        return alert.buttons.empty() ? -1 : 0;
    }
    return pressed;
}
