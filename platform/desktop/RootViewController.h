#pragma once
// The desktop's root view controller: creates the engine's GL view, hands it to the Director and
// starts the engine; presents every native alert of the game.

#include <functional>
#include <string>
#include <vector>

#include "math/CCGeometry.h"

class RootViewController {
public:
    // Remembered as the shared controller.
    RootViewController();
    ~RootViewController();
    RootViewController(const RootViewController&) = delete;
    RootViewController& operator=(const RootViewController&) = delete;

    // The controller made last; one without a view is made when none exists yet, so alerts can
    // be shown before (or without) the window.
    static RootViewController* sharedController();

    // Creates the GL view with the given frame, gives it to the Director and runs the engine
    // application, which returns when the game ends. Returns the application's exit code.
    int loadView(const cocos2d::Size& frameSize);

    // What the window system asks the controller.
    bool shouldAutorotate() const { return true; }
    // Landscape left and right only.
    int supportedInterfaceOrientations() const { return 24; }
    bool prefersStatusBarHidden() const { return true; }
    bool prefersHomeIndicatorAutoHidden() const { return true; }
    int preferredScreenEdgesDeferringSystemGestures() const { return 15; }
    // Handwriting input never starts on the game's view.
    bool shouldBeginScribble() const { return false; }

    // Whether the GL view sits in a plain container view (screens more than twice as long as
    // high) or is the controller's view itself.
    bool hostsViewInContainer() const { return hostsViewInContainer_; }
    static bool isWideScreen(const cocos2d::Size& frameSize);

    // Alerts, each with no title; buttons are answered through AlertQueue.
    void showAlertWithMessage(const std::string& message);
    void showAlertWithMessage(const std::string& message, const std::string& buttonTitle,
                              const std::function<void()>& callback);
    void showAlertWithMessage(const std::string& message, const std::string& buttonTitle,
                              const std::string& secondaryButtonTitle, const std::function<void(bool)>& callback);
    void showConfirmWithMessage(const std::string& message, const std::function<void(bool)>& callback);
    void showActionSheetWithMessage(const std::string& message, const std::vector<std::string>& buttonTitles,
                                    const std::function<void(int)>& callback);

private:
    bool hostsViewInContainer_ = false;
};
