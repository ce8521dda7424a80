#include "platform/desktop/AppVersion.h"

#include "base/CCConsole.h"
#include "common/PlatformServices.h"

// The version comes from the build: KZ_VERSION is the project version, KZ_BUILD_NUMBER the
// build number.

std::string composeAppVersionString(const std::string& shortVersion, const std::string& buildNumber)
{
    if (shortVersion.empty() || buildNumber.empty()) {
        return std::string();
    }
    return shortVersion + "(" + buildNumber + ")";
}

std::string getAppShortVersionString() { return KZ_VERSION; }

std::string getAppVersionString() { return composeAppVersionString(KZ_VERSION, KZ_BUILD_NUMBER); }

void requestStoreReview()
{
    // The desktop has no store review prompt; the request is only recorded.
    cocos2d::log(
        "Attempt to show native store review dialog. This may or may not show any UI. However everything is ok.");
}

void logEvent(const std::string&, const std::string&) {}
