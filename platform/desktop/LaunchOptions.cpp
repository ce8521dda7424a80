/*
 * Scans the command line for "--bundle DIR" and "--picture PACK,PICTURE", skipping every other
 * argument; an option with no value after it is logged and ends the scan.
 */
#include "platform/desktop/LaunchOptions.h"

#include "base/CCConsole.h"
#include "game/PictureLauncher.h"

LaunchOptions LaunchOptions::parse(int argc, const char* const argv[])
{
    LaunchOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool isBundle = argument == "--bundle";
        const bool isPicture = argument == "--picture";
        if (!isBundle && !isPicture) continue;
        if (i + 1 >= argc) {
            cocos2d::log("LaunchOptions: %s needs a value", argument.c_str());
            break;
        }
        const std::string value = argv[++i];
        if (isBundle) {
            // The bundle path ends in '/' unless empty: "data" becomes "data/".
            options.bundlePath = value.empty() || value.back() == '/' ? value : value + "/";
        } else if (!game::parsePictureOption(value, options.pack, options.level)) {
            // A malformed value is logged and the scan goes on.
            cocos2d::log("LaunchOptions: --picture wants PACK,PICTURE (1-9,1-12), got '%s'", value.c_str());
        }
    }
    return options;
}
