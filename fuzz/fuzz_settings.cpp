// The settings file under arbitrary bytes, in either of its layouts (an entry element with key
// and value attributes, or the older one element per key): loading never fails the game, a
// damaged file is set aside, and what was read can be changed and written back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzEngine.h"
#include "base/CCUserDefault.h"

using cocos2d::UserDefault;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::startHeadlessEngine();
    UserDefault::destroyInstance();
    fuzzing::writeScratchFile("UserDefault.xml", data, size);
    UserDefault* settings = UserDefault::getInstance();
    settings->getIntegerForKey("pack0level0");
    settings->getStringForKey("appSpecifiedLocale");
    settings->getFloatForKey("RateUsDialogue_Score");
    settings->setIntegerForKey("pack0level1", 1);
    settings->flush();

    // What was written reads back.
    UserDefault::destroyInstance();
    if (UserDefault::getInstance()->getIntegerForKey("pack0level1") != 1) {
        std::abort();
    }
    UserDefault::destroyInstance();
    fuzzing::clearScratchFolder();
    return 0;
}
