#include "support/TemporaryWritableFolder.h"

#include <stdlib.h>

#include <filesystem>

#include "base/CCUserDefault.h"
#include "platform/CCFileUtils.h"

namespace kz_test {

TemporaryWritableFolder::TemporaryWritableFolder()
{
    char pattern[] = "/tmp/kz-writable-XXXXXX";
    const char* made = mkdtemp(pattern);
    path_ = std::string(made ? made : "/tmp") + "/";
    savedWritablePath_ = cocos2d::FileUtils::getInstance()->getWritablePath();
    cocos2d::FileUtils::getInstance()->setWritablePath(path_);
    cocos2d::UserDefault::destroyInstance();
}

TemporaryWritableFolder::~TemporaryWritableFolder()
{
    cocos2d::UserDefault::destroyInstance();
    cocos2d::FileUtils::getInstance()->setWritablePath(savedWritablePath_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace kz_test
