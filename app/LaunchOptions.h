#pragma once
// Command-line options of the desktop game beyond the engine's own (--frame, --device):
//   --bundle DIR      where the resources are (default: the bundle beside the build's bin folder)
//   --picture P,L     a picture to open over the menu at start (1-based pack and picture)
//   --shelf-service URL   the app shelf's service (https), kept as a setting for later runs
//   --shelf-ca FILE       extra certificate authorities (PEM) to trust for that service
#include <string>

struct LaunchOptions {
    std::string bundlePath;                 // empty = the engine's default (Resources/ beside the executable)
    int pack = -1;                          // 0-based; -1: start on the menu alone
    int level = -1;                         // 0-based
    std::string shelfService;               // empty = keep the stored setting
    std::string shelfCertificateAuthority;  // empty = keep the stored setting

    // Unknown arguments are left to others; a malformed value is logged and ignored.
    static LaunchOptions parse(int argc, const char* const argv[]);
};
