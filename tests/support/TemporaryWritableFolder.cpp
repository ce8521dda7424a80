/*
 * Points the writable path at a TempFolder, destroying UserDefault so it is recreated there.
 */
#include "support/TemporaryWritableFolder.h"

#include "base/CCUserDefault.h"
#include "platform/CCFileUtils.h"

namespace kz_test {

TemporaryWritableFolder::TemporaryWritableFolder()
{
    savedWritablePath_ = cocos2d::FileUtils::getInstance()->getWritablePath();
    cocos2d::FileUtils::getInstance()->setWritablePath(folder_.path());
    cocos2d::UserDefault::destroyInstance();
}

TemporaryWritableFolder::~TemporaryWritableFolder()
{
    // Destroyed while the writable path still points at the temporary folder.
    cocos2d::UserDefault::destroyInstance();
    cocos2d::FileUtils::getInstance()->setWritablePath(savedWritablePath_);
}

}  // namespace kz_test
