#pragma once
// Pixel tests need a GL context. Where none can be made (a machine without EGL or Mesa) they
// are skipped, unless KZ_REQUIRE_GL is set to anything but 0: CI sets it, so that a context that
// stops being available there fails the run instead of quietly skipping every pixel check.

#include <gtest/gtest.h>

namespace kz_test {

bool glRequired();

}  // namespace kz_test

// For a fixture's SetUp or a test body: skip, or fail where GL is required, when `available`
// is false.
#define KZ_SKIP_OR_FAIL_WITHOUT_GL(available)                                                                          \
    do {                                                                                                               \
        if (!(available)) {                                                                                            \
            if (kz_test::glRequired()) {                                                                               \
                FAIL() << "no GL context could be made, and KZ_REQUIRE_GL is set";                                     \
            }                                                                                                          \
            GTEST_SKIP() << "no GL context here";                                                                      \
        }                                                                                                              \
    } while (false)
