/*
 * Declares the languages and platforms the engine can report, and the interface each platform's
 * application implements. The game supplies the launch and background hooks; the platform supplies
 * the interval, language, platform and version queries.
 */
#pragma once
#include <string>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

enum class LanguageType {
    // The values are numbered from 0 in the order listed, so inserting a language shifts every
    // value after it.
    ENGLISH = 0,
    CHINESE,
    FRENCH,
    ITALIAN,
    GERMAN,
    SPANISH,
    DUTCH,
    RUSSIAN,
    KOREAN,
    JAPANESE,
    HUNGARIAN,
    PORTUGUESE,
    ARABIC,
    NORWEGIAN,
    POLISH,
    TURKISH,
    UKRAINIAN,
    ROMANIAN,
    BULGARIAN,
    BELARUSIAN,
};

// What an application offers the game, whatever the platform.
class ApplicationProtocol {
public:
    enum class Platform {
        OS_WINDOWS,
        OS_LINUX,
        OS_MAC,
        OS_ANDROID,
        OS_IPHONE,
        OS_IPAD,
        OS_BLACKBERRY,
        OS_NACL,
        OS_EMSCRIPTEN,
        OS_TIZEN,
        OS_WINRT,
        OS_WP8,
    };

    virtual ~ApplicationProtocol() = default;

    // The game's start: create the view and the first scene. False ends the run.
    virtual bool applicationDidFinishLaunching() = 0;
    // Called when the application is sent to the background and when it returns, so the game can
    // pause and resume.
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    virtual void setAnimationInterval(float interval) = 0;
    // Does nothing unless a platform overrides it.
    virtual void initGLContextAttrs() {}
    virtual LanguageType getCurrentLanguage() = 0;
    virtual const char* getCurrentLanguageCode() = 0;
    virtual Platform getTargetPlatform() = 0;
    virtual std::string getVersion() = 0;
};

NS_CC_END
