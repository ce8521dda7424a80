#pragma once
// The engine application of the game: launch (view, frame interval, resolution class, audio,
// search paths, content scale, first scene) and the move to the background and back, where the
// main loop stops and a reminder is scheduled three days ahead.
//
// Game-independent work lives here; AppDelegate adds the game's search paths, content scale and
// first scene.

#include <string>

#include "math/CCGeometry.h"
#include "platform/CCApplication.h"

class KoruZudApplication : public cocos2d::Application {
public:
    KoruZudApplication();
    ~KoruZudApplication() override;

    static KoruZudApplication* getInstance();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
    // The version the game compares at launch: the short version of the build.
    std::string getVersion() override;
    // The user's preferred language as the game understands it ("de", "pt-BR", "zh-Hant").
    const char* getCurrentLanguageCode() override;

    virtual void startGame() = 0;
    virtual void onEnterBackground();
    virtual void onEnterForeground();
    virtual void setupResolution();
    // 0.5 on resolution classes 1 and 3, else 1.0, from the current frame.
    virtual float getUIScale();
    virtual std::string getApplicationLocale();
    virtual void setApplicationLocale(const std::string& locale);
    virtual bool isBackgroundMusicEnabled();
    virtual void setBackgroundMusicEnabled(bool enabled);

    // The class of the current GL view's frame (see resolutionClassOfFrame).
    int getResolutionClass();
    // Long over short side below 1.55: 0 from a long side of 2048 up, else 1; above 1.9: 2;
    // otherwise 3.
    static int resolutionClassOfFrame(const cocos2d::Size& frame);
    // Classes 0 and 2 use the large art and the full UI scale; 1 and 3 the small art at half.
    static bool hasLargeArt(int resolutionClass) { return resolutionClass == 0 || resolutionClass == 2; }

protected:
    void addSearchPath(const std::string& path);
    // The folder of the launch-time class's art: "hd" or "sd".
    const char* artFolder() const { return hasLargeArt(resolutionClass) ? "hd" : "sd"; }

    int resolutionClass = 0;

private:
    void addSearchPaths();
    void scheduleReminder();
    void cancelReminder();

    std::string languageCode_;
};
