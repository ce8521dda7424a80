/*
 * Turns the desktop command line into LaunchOptions. The default bundle is the "../bundle/" folder
 * beside SDL's base path, used only when it exists. Each of the four known flags takes the next
 * argument as its value, other arguments are skipped one by one, and a flag with no value ends
 * parsing.
 */
#include "app/LaunchOptions.h"

#include <SDL.h>
#include <sys/stat.h>

#include "base/CCConsole.h"
#include "game/PictureOption.h"

// The generated bundle beside the build's bin folder, when there is one.
static std::string bundleBesideExecutable()
{
    // SDL returns an allocated string the caller frees with SDL_free, or null when the base path
    // is unknown.
    char* base = SDL_GetBasePath();
    if (base == nullptr) return "";
    std::string bundle = std::string(base) + "../bundle/";
    SDL_free(base);
    struct stat info;
    // Only an existing directory counts; anything else leaves the engine's default.
    return stat(bundle.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? bundle : "";
}

LaunchOptions LaunchOptions::parse(int argc, const char* const argv[])
{
    LaunchOptions options;
    options.bundlePath = bundleBesideExecutable();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool isBundle = argument == "--bundle";
        const bool isPicture = argument == "--picture";
        const bool isShelfService = argument == "--shelf-service";
        const bool isShelfCa = argument == "--shelf-ca";
        if (!isBundle && !isPicture && !isShelfService && !isShelfCa) continue;
        // Values read before the flag that lacks one are kept.
        if (i + 1 >= argc) {
            cocos2d::log("LaunchOptions: %s needs a value", argument.c_str());
            break;
        }
        const std::string value = argv[++i];
        if (isBundle) {
            // A slash is appended so file names can follow directly: "res" becomes "res/", while
            // an empty value stays empty.
            options.bundlePath = value.empty() || value.back() == '/' ? value : value + "/";
        } else if (isShelfService) {
            options.shelfService = value;
        } else if (isShelfCa) {
            options.shelfCertificateAuthority = value;
        } else if (!game::parsePictureOption(value, options.pack, options.level)) {
            cocos2d::log("LaunchOptions: --picture wants PACK,PICTURE (1-9,1-12), got '%s'", value.c_str());
        }
    }
    return options;
}
