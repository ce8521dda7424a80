/*
 * Runs the desktop game. parseArguments sets the frame size and device, and run calls the game's
 * launch hook. run then drives Director::mainLoop once per frame, sleeping to the animation
 * interval, until the view asks to close, and then takes the Director down. Language queries read
 * the POSIX locale variables. The constructor registers the instance that getInstance returns.
 */
#include "platform/CCApplication.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLView.h"

NS_CC_BEGIN

Application* Application::s_sharedApplication = nullptr;

namespace {

// How long the stopped run loop waits for a window event before it looks again.
constexpr float kStoppedEventWait = 0.25f;

// "1334x750" -> size; both parts positive integers.
bool parseFrameSize(const std::string& text, Size* size)
{
    // sscanf returns 2 only when nothing follows the height: "1334x750" gives 2, "1334x750p" gives
    // 3 and "1334x" gives 1, so only the first is accepted.
    int width = 0, height = 0;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &extra) != 2) return false;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    *size = Size(static_cast<float>(width), static_cast<float>(height));
    return true;
}

// The first of LANGUAGE, LC_ALL, LC_MESSAGES, LANG that names a language, as "de" from "de_DE.UTF-8".
std::string languageFromEnvironment()
{
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string text = value;
        // A LANGUAGE list such as "fr:en" keeps only its first entry, "fr".
        text = text.substr(0, text.find(':'));
        text = text.substr(0, text.find_first_of("_.@-"));
        // "C" and "POSIX" name no language, so the next variable is tried.
        if (text.empty() || text == "C" || text == "POSIX") continue;
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    }
    return "en";
}

}  // namespace

// The most recently constructed Application is the one getInstance returns.
Application::Application() { s_sharedApplication = this; }

Application::~Application()
{
    // A destructor clears the shared pointer only if it still points at this instance.
    if (s_sharedApplication == this) s_sharedApplication = nullptr;
}

Application* Application::getInstance() { return s_sharedApplication; }

bool Application::parseArguments(int argc, const char* const argv[])
{
    bool ok = true;
    // argv[0] is the program name and is skipped.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        std::string value;
        // Both "--frame=1334x750" and "--frame 1334x750" are accepted; other arguments, such as
        // "--frames", are ignored.
        const bool isFrame = argument == "--frame" || argument.rfind("--frame=", 0) == 0;
        const bool isDevice = argument == "--device" || argument.rfind("--device=", 0) == 0;
        if (!isFrame && !isDevice) continue;
        const size_t equals = argument.find('=');
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next argument is taken as the value even when it looks like an option. With no
            // next argument the value stays empty and is rejected below.
            value = argv[++i];
        }
        if (isFrame) {
            Size size;
            if (parseFrameSize(value, &size)) {
                setFrameSizeOption(size);
            } else {
                log("Application: --frame wants WIDTHxHEIGHT, got '%s'", value.c_str());
                // Parsing goes on after a bad value, so every malformed option is logged.
                ok = false;
            }
        } else if (value == "phone" || value == "tablet") {
            setDevice(value == "phone" ? Device::PHONE : Device::TABLET);
        } else {
            log("Application: --device wants phone or tablet, got '%s'", value.c_str());
            ok = false;
        }
    }
    return ok;
}

bool Application::openURL(const std::string& url)
{
    if (!_urlOpener) {
        log("Application::openURL: no link opener; %s is not opened", url.c_str());
        return false;
    }
    return _urlOpener(url);
}

void Application::setFrameSizeOption(const Size& frameSize)
{
    // The game is landscape only: a portrait size is turned on its side.
    _frameSize = frameSize.width >= frameSize.height ? frameSize : Size(frameSize.height, frameSize.width);
}

Application::Device Application::getDevice() const
{
    if (_deviceChosen) return _device;
    // 1334x750: 1.5 × 750 = 1125 ≤ 1334, so PHONE. 1024x768: 1152 > 1024, so TABLET. An exact 3:2
    // frame counts as a phone.
    return _frameSize.width >= 1.5f * _frameSize.height ? Device::PHONE : Device::TABLET;
}

void Application::setDevice(Device device)
{
    _device = device;
    _deviceChosen = true;
}

int Application::run()
{
    // The context attributes are set before the game's launch hook creates the view.
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) return 1;

    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) {
        log("Application: the game made no view; nothing to run");
        return 1;
    }
    // The view is retained so that it survives the Director's end inside mainLoop and can still be
    // asked whether it should close. It is released at the end of run.
    view->retain();
    using Clock = std::chrono::steady_clock;
    auto nextFrame = Clock::now();
    while (!view->windowShouldClose()) {
        if (!director->isValid()) {
            // The animation is stopped (the window is minimised): draw nothing, update nothing,
            // but keep reading the window's events so that a restore or a close is seen.
            view->waitEvents(kStoppedEventWait);
            if (view->windowShouldClose()) break;
            // An end() asked for meanwhile still takes the Director down.
            director->mainLoop();
            // Pacing restarts from now, so a long pause does not trigger a burst of catch-up
            // frames.
            nextFrame = Clock::now();
            continue;
        }
        director->mainLoop();
        // Director::end() takes the Director down inside mainLoop and closes the view with it.
        if (view->windowShouldClose()) break;
        // Pace at the animation interval; after a long frame, start counting afresh.
        const auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        nextFrame += interval;
        const auto now = Clock::now();
        if (nextFrame > now) {
            // At 1/60 s, a frame finished 4 ms after it started sleeps about 12.7 ms more. One
            // that took 40 ms is behind, so nextFrame is reset to now.
            std::this_thread::sleep_until(nextFrame);
        } else {
            nextFrame = now;
        }
    }
    // The window was closed by the user: take the Director down the ordinary way.
    if (view->isOpenGLReady()) {
        director->end();
        director->mainLoop();
    }
    view->release();
    return 0;
}

void Application::setAnimationInterval(float interval)
{
    // Non-positive intervals are ignored.
    if (interval <= 0.0f) return;
    _animationInterval = interval;
    // The Director is touched only when its interval differs from the new one.
    if (Director::getInstance()->getAnimationInterval() != interval) {
        Director::getInstance()->setAnimationInterval(interval);
    }
}

const char* Application::getCurrentLanguageCode()
{
    // The environment is read again on each call. The returned pointer stays valid until the next
    // call.
    _languageCode = languageFromEnvironment();
    return _languageCode.c_str();
}

LanguageType Application::getCurrentLanguage()
{
    static const struct {
        const char* code;
        LanguageType type;
    } table[] = {
        {"zh", LanguageType::CHINESE},   {"fr", LanguageType::FRENCH},     {"it", LanguageType::ITALIAN},
        {"de", LanguageType::GERMAN},    {"es", LanguageType::SPANISH},    {"nl", LanguageType::DUTCH},
        {"ru", LanguageType::RUSSIAN},   {"ko", LanguageType::KOREAN},     {"ja", LanguageType::JAPANESE},
        {"hu", LanguageType::HUNGARIAN}, {"pt", LanguageType::PORTUGUESE}, {"ar", LanguageType::ARABIC},
        {"nb", LanguageType::NORWEGIAN}, {"no", LanguageType::NORWEGIAN},  {"pl", LanguageType::POLISH},
        {"tr", LanguageType::TURKISH},   {"uk", LanguageType::UKRAINIAN},  {"ro", LanguageType::ROMANIAN},
        {"bg", LanguageType::BULGARIAN}, {"be", LanguageType::BELARUSIAN},
    };
    // Codes not in the table, including "en", map to ENGLISH. Both "nb" and "no" map to NORWEGIAN.
    const std::string code = getCurrentLanguageCode();
    for (const auto& entry : table) {
        if (code == entry.code) return entry.type;
    }
    return LanguageType::ENGLISH;
}

ApplicationProtocol::Platform Application::getTargetPlatform()
{
    return getDevice() == Device::PHONE ? Platform::OS_IPHONE : Platform::OS_IPAD;
}

void Application::setResourceRootPath(const std::string& rootResDir)
{
    _resourceRootPath = rootResDir;
    // "res" becomes "res/"; an empty path stays empty, so no bare "/" is made.
    if (!_resourceRootPath.empty() && _resourceRootPath.back() != '/') _resourceRootPath += '/';
    FileUtils::getInstance()->setDefaultResourceRootPath(_resourceRootPath);
}

NS_CC_END
