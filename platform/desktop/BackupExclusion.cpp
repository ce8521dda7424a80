/*
 * Marks a path so desktop backup tools skip it and reports success as a bool: a folder gets a
 * CACHEDIR.TAG file written inside it, any other path gets an extended attribute, and every
 * failure goes through fail(), which logs only the last path component.
 */
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/CCConsole.h"
#include "common/PlatformServices.h"

namespace {

// The cache-directory tag that backup tools (tar --exclude-caches, borg, restic...) honour.
const char kCacheDirTag[] = "Signature: 8a477f597d28d172789f06886806bc55\n"
                            "# This file is a cache directory tag created by KoruZud.\n"
                            "# Its folder is unpacked again from the game's resources when missing.\n";

const char kBackupAttribute[] = "user.xdg.robots.backup";

// Trailing slashes are dropped first, so "/data/cache/" is logged as "cache".
std::string lastPathComponent(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    const size_t slash = trimmed.find_last_of('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

bool fail(const std::string& path, const char* reason)
{
    cocos2d::log("Error excluding %s from backup %s", lastPathComponent(path).c_str(), reason);
    return false;
}

// A single file carries the hint in an extended attribute, the desktop's common way of
// telling backup tools to skip one file.
bool excludeFile(const std::string& path)
{
    static const char kValue[] = "false";
    // The value is stored without its terminating NUL (sizeof minus one).
    if (setxattr(path.c_str(), kBackupAttribute, kValue, sizeof kValue - 1, 0) != 0) {
        return fail(path, std::strerror(errno));
    }
    return true;
}

}  // namespace

bool excludeFromBackup(const std::string& path)
{
    struct stat info = {};
    // A path that does not exist fails here, which also keeps an empty path away from back()
    // below.
    if (stat(path.c_str(), &info) != 0) {
        return fail(path, std::strerror(errno));
    }
    if (!S_ISDIR(info.st_mode)) {
        return excludeFile(path);
    }
    std::string tagPath = path;
    if (tagPath.back() != '/') {
        tagPath += '/';
    }
    tagPath += "CACHEDIR.TAG";
    FILE* file = std::fopen(tagPath.c_str(), "wb");
    if (!file) {
        return fail(path, std::strerror(errno));
    }
    // Both the byte count and fclose are checked, since buffered bytes may only fail to reach the
    // disk when the file is closed; an existing tag is overwritten.
    const bool written = std::fwrite(kCacheDirTag, 1, sizeof kCacheDirTag - 1, file) == sizeof kCacheDirTag - 1;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        return fail(path, "(cannot write CACHEDIR.TAG)");
    }
    return true;
}
