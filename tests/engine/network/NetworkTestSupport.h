#pragma once
// Shared by the network tests: one HTTPS server per test program, and frame stepping until
// the main-thread callbacks have arrived.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/network/LocalHttpsServer.h"
#include "support/TestHarness.h"

namespace network_test {

inline LocalHttpsServer& server()
{
    static LocalHttpsServer instance;
    return instance;
}

// Steps the Director a frame at a time until `done` holds. Gives up after `limitSeconds` of real
// time so that a lost callback fails the test instead of hanging it.
inline bool stepUntil(const std::function<bool()>& done, double limitSeconds = 20)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        kz::test::Harness::step();
    }
    return true;
}

// Steps a number of frames, letting anything already queued for the main thread run.
inline void stepFrames(int frames)
{
    for (int i = 0; i < frames; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        kz::test::Harness::step();
    }
}

// An address on 127.0.0.1 where nothing listens.
inline std::string refusedUrl() { return "https://127.0.0.1:1/nothing"; }

}  // namespace network_test
