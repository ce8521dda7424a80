// Process entry of the desktop game.
#include "app/AppDelegate.h"
#include "app/LaunchOptions.h"
#include "platform/CCFileUtils.h"
#include "platform/desktop/AppController.h"

namespace {
// The one application object, in place before the entry runs.
AppDelegate application;
}  // namespace

int main(int argc, char** argv)
{
    const LaunchOptions options = LaunchOptions::parse(argc, argv);
    if (!options.bundlePath.empty()) cocos2d::FileUtils::getInstance()->setDefaultResourceRootPath(options.bundlePath);
    AppDelegate::setFirstPicture(options.pack, options.level);
    AppDelegate::setShelfService(options.shelfService, options.shelfCertificateAuthority);
    return AppController::applicationMain(argc, argv);
}
