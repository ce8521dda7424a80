#pragma once
// The desktop application delegate: makes the window and the root view controller, which start
// the engine, and forwards the window's life (focus, minimising, audio device loss) to the game.
//
// Focus lost and regained play the part of resigning and becoming active; minimising and
// restoring that of entering the background and the foreground.

#include <cstdint>
#include <memory>
#include <string>

#include "math/CCGeometry.h"
#include "platform/desktop/AlertQueue.h"

union SDL_Event;
class RootViewController;

class AppController {
public:
    AppController();
    ~AppController();
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // The process entry's work: reads --frame and --device, launches and runs until the window
    // closes. Returns the exit code.
    static int applicationMain(int argc, char** argv);
    // The delegate remembered at launch.
    static AppController* sharedInstance();
    // Tells a second copy of the game that the first one holds the writable folder, on the
    // terminal and in an alert shown through `presenter`; returns once the alert is answered or
    // could not be shown, or when the process is asked to quit.
    static void reportAlreadyRunning(const std::string& holder, const AlertQueue::Presenter& presenter);

    // Makes the window and view controller and starts the engine; the rest of the launch runs as
    // the first frame's work. Returns when the game ends, with its exit code.
    int applicationDidFinishLaunching(const cocos2d::Size& frameSize);
    // The launch steps that follow the engine's start.
    void finishLaunching();

    void badAlContextHandler();
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    // Writes settings a failed save kept in memory.
    void applicationWillTerminate();
    void applicationDidReceiveMemoryWarning() {}

    // Handles one window-system event (installed as an SDL event watch at launch, so it may be
    // called on any thread that pushes events).
    void handleEvent(const SDL_Event& event);

    RootViewController* viewController() const { return viewController_.get(); }
    bool isActive() const { return active_; }
    // Seconds between becoming active and the audio coming back.
    static constexpr float kAudioReactivationDelay = 1.5f;

private:
    void reactivateAudio();

    std::unique_ptr<RootViewController> viewController_;
    cocos2d::Size windowFrame_;
    bool active_ = false;
    bool watchingEvents_ = false;
    uint64_t reactivations_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
