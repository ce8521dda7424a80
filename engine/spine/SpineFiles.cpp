// The readers' file entry points, kept apart from the parsers so that the parsers need nothing
// but their input text.
#include "base/CCConsole.h"
#include "platform/CCFileUtils.h"
#include "spine/Atlas.h"
#include "spine/SkeletonJson.h"

namespace spine {

std::unique_ptr<Atlas> Atlas::createFromFile(const std::string& path, TextureLoader* loader)
{
    auto* files = cocos2d::FileUtils::getInstance();
    // An empty full path is treated as file not found.
    const std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) {
        cocos2d::log("Atlas: %s not found", path.c_str());
        return nullptr;
    }
    const size_t slash = fullPath.rfind('/');
    // The folder is everything before the last slash, e.g. "res/hero.atlas" gives "res"; a path
    // without a slash gives an empty folder.
    const std::string folder = slash == std::string::npos ? "" : fullPath.substr(0, slash);
    auto atlas = parse(files->getStringFromFile(fullPath), folder, loader);
    if (atlas == nullptr) {
        // The requested path is logged, not the resolved one, and the null is passed on.
        cocos2d::log("Atlas: cannot read %s", path.c_str());
    }
    return atlas;
}

std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonDataFile(const std::string& path)
{
    auto* files = cocos2d::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) {
        // This is the only case where the reader sets _error itself; for text it cannot use,
        // readSkeletonData sets it.
        _error = "file not found: " + path;
        cocos2d::log("Spine: %s", _error.c_str());
        return nullptr;
    }
    auto data = readSkeletonData(files->getStringFromFile(fullPath));
    if (data == nullptr) {
        // readSkeletonData has already logged why; this line only names the file.
        cocos2d::log("Spine: in %s", path.c_str());
    }
    return data;
}

}  // namespace spine
