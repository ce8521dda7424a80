#pragma once
// Scene files read on one screen at a time: the frame, the art set and the
// content scale the game chooses for that frame.
#include <gtest/gtest.h>

#include "cocos2d.h"
#include "support/TestHarness.h"

namespace bundletest {

struct Device {
    const char* name;
    cocos2d::Size frame;
    const char* set;     // "hd" or "sd"
    float contentScale;  // as the game sets it for the frame
};

class DeviceTest : public kz::test::EngineTest, public ::testing::WithParamInterface<Device> {
protected:
    kz::test::Harness::Options options() const override
    {
        kz::test::Harness::Options o;
        o.frameSize = GetParam().frame;
        o.contentScaleFactor = GetParam().contentScale;
        return o;
    }
    // The bundle's search paths and content scale for the device.
    void useDeviceArt() const
    {
        cocos2d::FileUtils::getInstance()->setSearchPaths(
            {KZ_BUNDLE_DIR, std::string(KZ_BUNDLE_DIR) + "/" + GetParam().set});
        cocos2d::Director::getInstance()->setContentScaleFactor(GetParam().contentScale);
    }
};

}  // namespace bundletest
