/*
 * Launches the engine application and handles its moves to the background and back. Launch makes
 * or reuses the GL view, sets the design resolution to the frame with NO_BORDER, fixes 60 frames a
 * second and records the resolution class; only then does it add the search paths and call the
 * overridable setupResolution and startGame. The background stops the main loop, schedules a
 * reminder and flushes the settings; the foreground restarts the loop and cancels the reminder.
 * The single instance registers itself in a file-level pointer, and the locale and music settings
 * are kept in UserDefault.
 */
#include "app/KoruZudApplication.h"

#include <stdlib.h>

#include <algorithm>

#include "app/ResourceManager.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCUserDefault.h"
#include "common/LayoutHelpers.h"
#include "common/Localization.h"
#include "common/PlatformServices.h"
#include "common/RandomSource.h"
#include "common/RateUsDialogue.h"
#include "common/SoundHelper.h"
#include "common/StringUtils.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLView.h"
#include "platform/desktop/CCGLViewImpl-desktop.h"

namespace {

// Set by the constructor and cleared only by the same object's destructor, so destroying another
// instance does not unregister the current one.
KoruZudApplication* sharedApplication = nullptr;

const int kReminderIdentifier = 1;
// 3 × 86400 = 259200 seconds, three days.
const int kReminderDelaySeconds = 3 * 86400;

const char* const kApplicationLocaleKey = "application_locale";
const char* const kBackgroundMusicEnabledKey = "background_music_enabled";

cocos2d::Size currentFrameSize()
{
    cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
    // A zero size when no GL view exists yet.
    return view ? view->getFrameSize() : cocos2d::Size();
}

}  // namespace

KoruZudApplication::KoruZudApplication() { sharedApplication = this; }

KoruZudApplication::~KoruZudApplication()
{
    if (sharedApplication == this) {
        sharedApplication = nullptr;
    }
}

KoruZudApplication* KoruZudApplication::getInstance() { return sharedApplication; }

bool KoruZudApplication::applicationDidFinishLaunching()
{
    cocos2d::Director* director = cocos2d::Director::getInstance();
    cocos2d::GLView* view = director->getOpenGLView();
    if (!view) {
        view = cocos2d::GLViewImpl::create("My Game");
        if (!view) {
            return false;
        }
        director->setOpenGLView(view);
    }
    const cocos2d::Size frame = view->getFrameSize();
    view->setDesignResolutionSize(frame.width, frame.height, ResolutionPolicy::NO_BORDER);
    director->setAnimationInterval(1.0f / 60.0f);
    // artFolder, which addSearchPaths and a subclass's setupResolution use, reads resolutionClass,
    // so it is fixed before either runs.
    resolutionClass = getResolutionClass();
    configureAudioSession(kMediaPlaybackAudioMode);
    RateUsDialogue::checkAppVersion();
    addSearchPaths();
    director->setDisplayStats(false);
    setupResolution();
    // A reminder left from an earlier trip to the background is dropped now that the game is open.
    cancelReminder();
    startGame();
    return true;
}

void KoruZudApplication::applicationDidEnterBackground()
{
    cocos2d::log("applicationDidEnterBackground");
    cocos2d::Director::getInstance()->stopAnimation();
    scheduleReminder();
    // A game in the background may be ended without warning: progress a failed save kept in
    // memory gets another chance now.
    cocos2d::UserDefault::getInstance()->flush();
    onEnterBackground();
}

void KoruZudApplication::applicationWillEnterForeground()
{
    cocos2d::log("applicationWillEnterForeground");
    cocos2d::Director::getInstance()->startAnimation();
    cancelReminder();
    onEnterForeground();
}

void KoruZudApplication::initGLContextAttrs()
{
    // Eight bits each for red, green, blue and alpha, a 24-bit depth buffer, an 8-bit stencil and
    // no multisampling.
    cocos2d::GLContextAttrs attributes = {8, 8, 8, 8, 24, 8, 0};
    cocos2d::GLView::setGLContextAttrs(attributes);
}

std::string KoruZudApplication::getVersion() { return getAppShortVersionString(); }

const char* KoruZudApplication::getCurrentLanguageCode()
{
    // The string is kept in a member so the returned pointer stays valid until the next call.
    languageCode_ = preferredLanguageCode();
    return languageCode_.c_str();
}

void KoruZudApplication::onEnterBackground() {}

void KoruZudApplication::onEnterForeground() {}

void KoruZudApplication::setupResolution()
{
    const cocos2d::Size frame = currentFrameSize();
    // The artwork's shorter side of 1076 over the frame's shorter side: a 1920x1080 frame gives
    // 1076 / 1080 ≈ 0.996.
    const float scale = frame.width > frame.height ? 1076.0f / frame.height : 1076.0f / frame.width;
    cocos2d::Director::getInstance()->setContentScaleFactor(scale);
}

float KoruZudApplication::getUIScale() { return hasLargeArt(getResolutionClass()) ? 1.0f : 0.5f; }

std::string KoruZudApplication::getApplicationLocale()
{
    return cocos2d::UserDefault::getInstance()->getStringForKey(kApplicationLocaleKey, "en");
}

void KoruZudApplication::setApplicationLocale(const std::string& locale)
{
    cocos2d::UserDefault::getInstance()->setStringForKey(kApplicationLocaleKey, locale);
}

bool KoruZudApplication::isBackgroundMusicEnabled()
{
    return cocos2d::UserDefault::getInstance()->getBoolForKey(kBackgroundMusicEnabledKey, true);
}

void KoruZudApplication::setBackgroundMusicEnabled(bool enabled)
{
    cocos2d::UserDefault::getInstance()->setBoolForKey(kBackgroundMusicEnabledKey, enabled);
}

int KoruZudApplication::getResolutionClass() { return resolutionClassOfFrame(currentFrameSize()); }

int KoruZudApplication::resolutionClassOfFrame(const cocos2d::Size& frame)
{
    // For a frame isTabletAspect accepts, a long side of 2732 gives 0 and 1024 gives 1; other
    // frames are 2 when isLongScreen holds, else 3.
    if (isTabletAspect(frame)) {
        return std::max(frame.width, frame.height) < 2048.0f ? 1 : 0;
    }
    return isLongScreen(frame) ? 2 : 3;
}

void KoruZudApplication::addSearchPath(const std::string& path)
{
    // false appends the path, so folders are searched in the order they were added.
    cocos2d::FileUtils::getInstance()->addSearchPath(path, false);
}

void KoruZudApplication::addSearchPaths()
{
    // Sounds unpacked from the resource archive into the writable folder.
    ResourceManager::addCompressableSearchPath("sounds");
    // The unpacked sounds therefore come before the bundle's folders, and AppDelegate's paths come
    // after all of these.
    addSearchPath("utils.bundle/sounds");
    addSearchPath("utils.bundle");
    addSearchPath("compressable");
    addSearchPath("compressable/sounds");
    // For example "utils.bundle/hd" on classes 0 and 2.
    addSearchPath(std::string("utils.bundle/") + artFolder());
}

void KoruZudApplication::scheduleReminder()
{
    // At most one reminder is ever pending.
    cancelReminder();
    const int variant = randomPick(2) + 1;
    const std::string text = localize("notificationText" + longToString(variant), "");
    // The one fixed identifier is what lets cancelReminder find the notification again.
    scheduleLocalNotification(text, kReminderDelaySeconds, kReminderIdentifier, "");
}

void KoruZudApplication::cancelReminder() { cancelLocalNotification(kReminderIdentifier); }
