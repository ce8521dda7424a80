#include "platform/desktop/AlertQueue.h"

#include <SDL.h>

#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"

namespace {

// How often a modal alert looks for a request to quit: well within what a quit may take.
const int kQuitCheckMilliseconds = 50;

}  // namespace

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
    if (!presenter_ || presenting_ || quitting_) {
        return;
    }
    presenting_ = true;
    cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread([this] { presentFront(); });
}

void AlertQueue::presentFront()
{
    presenting_ = false;
    if (alerts_.empty() || !presenter_ || quitting_) {
        return;
    }
    const int pressed = runModal(alerts_.front(), presenter_);
    if (pressed == kQuitRequested) {
        // No button was pressed, so no callback runs (an unpacking retry would only start again).
        cocos2d::log("AlertQueue: the game is quitting; the alert \"%s\" goes unanswered",
                     alerts_.front().message.c_str());
        quitting_ = true;
        return;
    }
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

int AlertQueue::runModal(const NativeAlert& alert, const Presenter& presenter)
{
    if (quitRequested()) {
        return kQuitRequested;
    }
    std::unique_ptr<ShownAlert> shown = presenter ? presenter(alert) : nullptr;
    if (!shown) {
        return kNotShown;
    }
    for (;;) {
        const int answer = shown->waitForAnswer(kQuitCheckMilliseconds);
        if (answer != kStillUp) {
            return answer;
        }
        if (quitRequested()) {
            shown->dismiss();
            return kQuitRequested;
        }
    }
}

bool AlertQueue::quitRequested()
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return false;
    }
    // Pumping also turns a SIGTERM or SIGINT that arrived meanwhile into SDL_QUIT. The event is
    // only looked at, never taken: the main loop ends the game with it.
    SDL_PumpEvents();
    return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
}
