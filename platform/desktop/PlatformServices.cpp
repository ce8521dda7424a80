#include "common/PlatformServices.h"

#include "base/CCConsole.h"
#include "common/AppContext.h"
#include "common/LayoutHelpers.h"
#include "platform/desktop/LinkOpener.h"
#include "platform/desktop/RootViewController.h"

namespace {

std::string appLink(const std::string& scheme) { return scheme + "://app"; }

}  // namespace

// Whether the app link can be opened is only known after xdg-mime has answered, so the whole
// choice is made in the background.
void openAppOrStore(const std::string& scheme, const std::string& storeLink)
{
    openInBackground([scheme, storeLink] {
        if (!openLink(appLink(scheme))) {
            openLink(storeLink);
        }
    });
}

bool canOpenApp(const std::string& scheme) { return isValidAppScheme(scheme) && hasSchemeHandler(scheme); }

void openAppSettings()
{
    // The desktop has no per-app settings page and no permission to ask for.
    cocos2d::log("openAppSettings: this desktop has no settings page for the app");
}

void showNativeAlert(const std::string& message)
{
    RootViewController::sharedController()->showAlertWithMessage(message);
}

void showNativeAlertWithCallback(const std::string& message, const std::string& buttonTitle,
                                 const std::function<void()>& callback)
{
    RootViewController::sharedController()->showAlertWithMessage(message, buttonTitle, callback);
}

AppContext& getAppContext()
{
    static AppContext context;
    return context;
}

void initAppContext()
{
    AppContext& context = getAppContext();
    context.appId = "com.koruzud.tintvale";
    context.platform = "ios";
    context.device = isTabletAspect() ? "tablet" : "phone";
}
