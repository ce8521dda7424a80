#include "platform/desktop/AppController.h"

#include <SDL.h>

#include <string>

#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "base/CCUserDefault.h"
#include "base/MainThreadWork.h"
#include "common/SoundHelper.h"
#include "platform/CCApplication.h"
#include "platform/CCFileUtils.h"
#include "platform/desktop/AlertQueue.h"
#include "platform/desktop/AudioSession.h"
#include "platform/desktop/InstanceLock.h"
#include "platform/desktop/LinkOpener.h"
#include "platform/desktop/MessageBoxProcess.h"
#include "platform/desktop/RootViewController.h"

namespace {

AppController* sharedDelegate = nullptr;

int watchEvents(void* controller, SDL_Event* event)
{
    static_cast<AppController*>(controller)->handleEvent(*event);
    return 0;
}

}  // namespace

void AppController::reportAlreadyRunning(const std::string& holder, const AlertQueue::Presenter& presenter)
{
    NativeAlert alert;
    alert.title = "KoruZud";
    alert.message = "KoruZud is already running (" + holder +
                    "). Only one copy can run at a time, so that neither overwrites the progress the other saves. "
                    "Switch to the open game instead.";
    alert.buttons.push_back(AlertButton{"OK", false, nullptr});
    cocos2d::log("AppController: %s", alert.message.c_str());
    // The events subsystem hears SIGTERM and SIGINT, so a box nobody answers does not keep this
    // copy alive: a quit request takes it down.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        cocos2d::log("AppController: no SDL events (%s); only a button ends the message", SDL_GetError());
    }
    AlertQueue::runModal(alert, presenter);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

AppController::AppController() = default;

AppController::~AppController()
{
    if (watchingEvents_) {
        SDL_DelEventWatch(watchEvents, this);
    }
    // Re-activations still queued find the controller gone and do nothing.
    *alive_ = false;
    if (sharedDelegate == this) {
        sharedDelegate = nullptr;
    }
}

AppController* AppController::sharedInstance() { return sharedDelegate; }

int AppController::applicationMain(int argc, char** argv)
{
    cocos2d::Application* application = cocos2d::Application::getInstance();
    if (!application) {
        cocos2d::log("AppController: no application object");
        return 1;
    }
    application->parseArguments(argc, argv);
    // Before anything reads or writes the settings.
    const InstanceLock::Attempt instance = InstanceLock::acquire(cocos2d::FileUtils::getInstance()->getWritablePath());
    if (instance.heldByAnotherCopy) {
        reportAlreadyRunning(instance.detail, MessageBoxProcess::start);
        return 1;
    }
    if (!instance.lock) {
        cocos2d::log("AppController: cannot lock %s; a second copy of the game would not be noticed",
                     instance.detail.c_str());
    }
    application->setURLOpener(openLink);
    static AppController delegate;
    return delegate.applicationDidFinishLaunching(application->getFrameSizeOption());
}

int AppController::applicationDidFinishLaunching(const cocos2d::Size& frameSize)
{
    windowFrame_ = frameSize;
    viewController_.reset(new RootViewController());
    // The rest of the launch runs once the engine has started and shown its first scene.
    cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread([this] { finishLaunching(); });
    const int exitCode = viewController_->loadView(windowFrame_);
    applicationWillTerminate();
    return exitCode;
}

void AppController::applicationWillTerminate() { cocos2d::UserDefault::getInstance()->flush(); }

void AppController::finishLaunching()
{
    // Status bar and notification permission have no desktop counterpart.
    configureAudioSession(kMediaPlaybackAudioMode);
    sharedDelegate = this;
    AlertQueue::getInstance()->setPresenter(MessageBoxProcess::start);
    if (!watchingEvents_) {
        SDL_AddEventWatch(watchEvents, this);
        watchingEvents_ = true;
    }
    // The first activation after launch, which a window system may or may not announce.
    if (!active_) {
        applicationDidBecomeActive();
    }
}

void AppController::handleEvent(const SDL_Event& event)
{
    if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && active_) {
            applicationWillResignActive();
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !active_) {
            applicationDidBecomeActive();
        }
    } else if (event.type == SDL_AUDIODEVICEREMOVED && event.adevice.iscapture == 0) {
        // SDL reports a lost device from its audio or hot-plug thread; the audio engine is torn
        // down and reopened on the main thread, between frames, like every other step.
        std::shared_ptr<bool> alive = alive_;
        cocos2d::postToMainThread([this, alive] {
            if (*alive) {
                badAlContextHandler();
            }
        });
    }
}

void AppController::badAlContextHandler()
{
    cocos2d::log("badAlContextHandler triggered");
    resetAudioEngine();
    configureAudioSession(kMediaPlaybackAudioMode);
    restartBackgroundMusic();
}

void AppController::applicationWillResignActive()
{
    active_ = false;
    pauseBackgroundMusic();
}

void AppController::applicationDidBecomeActive()
{
    active_ = true;
    pauseBackgroundMusic();
    // Nothing cancels a queued re-activation: each one has its own key.
    const std::string key = "AppController.audioReactivation." + std::to_string(++reactivations_);
    std::shared_ptr<bool> alive = alive_;
    cocos2d::Director::getInstance()->getScheduler()->schedule(
        [this, alive](float) {
            if (*alive) {
                reactivateAudio();
            }
        },
        alive.get(), 0.0f, 0, kAudioReactivationDelay, false, key);
}

void AppController::reactivateAudio()
{
    activateAudioSession();
    // The game may have lost the focus again within the delay; its music then stays paused
    // until the next activation.
    if (!active_) {
        return;
    }
    resumeBackgroundMusic();
    // A silent effect wakes the effect engine.
    playSoundEffect("click", false, 0.0f);
}

void AppController::applicationDidEnterBackground()
{
    cocos2d::Application::getInstance()->applicationDidEnterBackground();
}

void AppController::applicationWillEnterForeground()
{
    cocos2d::Application::getInstance()->applicationWillEnterForeground();
}
