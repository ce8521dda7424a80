/*
 * Checks that activating the audio session succeeds exactly when SDL can open a sound device, once
 * with the dummy driver and once with an unknown driver, and that the result matches the engine's
 * own device check.
 */
#include <gtest/gtest.h>

#include "SimpleAudioEngine.h"
#include "platform/desktop/AudioSession.h"
#include "support/ScopedEnvironment.h"

namespace {

using CocosDenshion::SimpleAudioEngine;

TEST(AudioSession, ActivatesExactlyWhenASoundDeviceIsOpen)
{
    const struct {
        const char* driver;
        bool active;
    } cases[] = {{"dummy", true}, {"no-such-driver", false}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.driver);
        // The engine is ended before and after each case, so each activation starts without an
        // engine left over from the other driver.
        SimpleAudioEngine::end();
        kz_test::ScopedEnvironment environment;
        environment.set("SDL_AUDIODRIVER", testCase.driver);
        EXPECT_EQ(activateAudioSession(), testCase.active);
        EXPECT_EQ(activateAudioSession(), SimpleAudioEngine::getInstance()->hasAudioDevice());
        SimpleAudioEngine::end();
    }
}

}  // namespace
