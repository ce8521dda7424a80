// Process entry of the desktop game.
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/LaunchOptions.h"
#include "platform/CCFileUtils.h"
#include "platform/desktop/AppController.h"
#include "platform/desktop/MessageBoxProcess.h"

namespace {
// The one application object, in place before the entry runs.
AppDelegate application;
}  // namespace

int main(int argc, char** argv)
{
    // The game's alerts are shown by the same program started again, one process per box.
    if (argc > 1 && std::string(argv[1]) == MessageBoxProcess::kOption) {
        return MessageBoxProcess::run(std::vector<std::string>(argv + 2, argv + argc));
    }
    MessageBoxProcess::setProgram("/proc/self/exe");
    const LaunchOptions options = LaunchOptions::parse(argc, argv);
    if (!options.bundlePath.empty()) cocos2d::FileUtils::getInstance()->setDefaultResourceRootPath(options.bundlePath);
    AppDelegate::setFirstPicture(options.pack, options.level);
    AppDelegate::setShelfService(options.shelfService, options.shelfCertificateAuthority);
    return AppController::applicationMain(argc, argv);
}
