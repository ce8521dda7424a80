#pragma once
#include <functional>
#include <string>

#include "math/CCGeometry.h"
#include "platform/CCApplicationProtocol.h"

NS_CC_BEGIN

// The desktop application: parses the command line, runs the frame loop (one Director::mainLoop
// per frame, paced at the animation interval) until the window closes, and tells the game when
// the window is minimised and restored.
//
// Command line: --frame WxH (window size in pixels, default 1334x750, always landscape) and
// --device phone|tablet (which device the game believes it runs on; without it, frames as wide as
// 3:2 or wider count as a phone).
class Application : public ApplicationProtocol {
public:
    enum class Device { PHONE, TABLET };

    Application();
    ~Application() override;

    static Application* getInstance();

    // Reads --frame and --device; unknown arguments are left for the game. False (with a log
    // line) when an option's value is malformed; the defaults stay in force.
    bool parseArguments(int argc, const char* const argv[]);

    // Runs until the window closes; the return value is the process exit code.
    int run();

    void setAnimationInterval(float interval) override;
    float getAnimationInterval() const { return _animationInterval; }

    LanguageType getCurrentLanguage() override;
    const char* getCurrentLanguageCode() override;
    // OS_IPHONE or OS_IPAD, following the device option.
    Platform getTargetPlatform() override;
    std::string getVersion() override { return _version; }
    void setVersion(const std::string& version) { _version = version; }

    const Size& getFrameSizeOption() const { return _frameSize; }
    void setFrameSizeOption(const Size& frameSize);
    Device getDevice() const;
    void setDevice(Device device);

    // Opening web and mail links belongs to the platform, which hands the engine its opener at
    // start. Without one nothing is opened and openURL answers false (with a log line).
    using URLOpener = std::function<bool(const std::string&)>;
    void setURLOpener(const URLOpener& opener) { _urlOpener = opener; }
    virtual bool openURL(const std::string& url);

    void setResourceRootPath(const std::string& rootResDir);
    const std::string& getResourceRootPath() const { return _resourceRootPath; }

protected:
    float _animationInterval = 1.0f / 60.0f;
    Size _frameSize{1334.0f, 750.0f};
    bool _deviceChosen = false;
    Device _device = Device::PHONE;
    std::string _version;
    std::string _resourceRootPath;
    std::string _languageCode;
    URLOpener _urlOpener;

    static Application* s_sharedApplication;
};

NS_CC_END
