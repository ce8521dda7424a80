/*
 * Defines the assertion, logging, two-phase creation, callback binding and angle conversion macros
 * shared across the engine. The logging macros all route to cocos2d::log, except CCLOGINFO, which
 * expands to nothing.
 */
#pragma once
// Convenience macros the engine and the game use everywhere.
#include "base/CCConsole.h"
#include "platform/CCPlatformMacros.h"
#include <cassert>
#include <cmath>
#include <functional>
#include <new>

#ifndef CCASSERT
// Logs the message with the file and line before asserting. With NDEBUG the log still happens but
// execution continues. On failure, assert evaluates cond a second time, so cond should have no
// side effects. The ifndef lets a build supply its own definition.
#define CCASSERT(cond, msg)                                                                                            \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            cocos2d::log("Assert failed: %s (%s:%d)", msg, __FILE__, __LINE__);                                        \
            assert(cond);                                                                                              \
        }                                                                                                              \
    } while (0)
#endif
#define CC_ASSERT(cond) assert(cond)
#define CCLOG(format, ...) cocos2d::log(format, ##__VA_ARGS__)
#define CCLOGERROR(format, ...) cocos2d::log(format, ##__VA_ARGS__)
#define CCLOGWARN(format, ...) cocos2d::log(format, ##__VA_ARGS__)
// This expands to an empty statement, so it still takes a trailing semicolon, and its arguments
// are never evaluated.
#define CCLOGINFO(format, ...)                                                                                         \
    do {                                                                                                               \
    } while (0)

// Two-phase construction: allocate without throwing, init, autorelease.
#define CREATE_FUNC(__TYPE__)                                                                                          \
    static __TYPE__* create()                                                                                          \
    {                                                                                                                  \
        __TYPE__* pRet = new (std::nothrow) __TYPE__();                                                                \
        if (pRet && pRet->init()) {                                                                                    \
            pRet->autorelease();                                                                                       \
            return pRet;                                                                                               \
        }                                                                                                              \
        delete pRet;                                                                                                   \
        return nullptr;                                                                                                \
    }

// Binds a member function to a target object. The digit is the number of call arguments forwarded
// through placeholders, and any extra macro arguments are bound after them.
// CC_CALLBACK_1(Game::onTouch, this) gives a callable that takes one argument.
#define CC_CALLBACK_0(__selector__, __target__, ...) std::bind(&__selector__, __target__, ##__VA_ARGS__)
#define CC_CALLBACK_1(__selector__, __target__, ...)                                                                   \
    std::bind(&__selector__, __target__, std::placeholders::_1, ##__VA_ARGS__)
#define CC_CALLBACK_2(__selector__, __target__, ...)                                                                   \
    std::bind(&__selector__, __target__, std::placeholders::_1, std::placeholders::_2, ##__VA_ARGS__)
#define CC_CALLBACK_3(__selector__, __target__, ...)                                                                   \
    std::bind(&__selector__, __target__, std::placeholders::_1, std::placeholders::_2, std::placeholders::_3,          \
              ##__VA_ARGS__)

// 0.01745329252 is pi/180, so 90 degrees gives about 1.5708 radians. The result is float unless
// the argument is a double.
#define CC_DEGREES_TO_RADIANS(__ANGLE__) ((__ANGLE__)*0.01745329252f)
#define CC_RADIANS_TO_DEGREES(__ANGLE__) ((__ANGLE__)*57.29577951f)

#ifndef MIN
// Each argument may be evaluated twice, so MIN(i++, j) can increment i twice. The ifndef keeps any
// platform definition.
#define MIN(x, y) (((x) > (y)) ? (y) : (x))
#endif
#ifndef MAX
#define MAX(x, y) (((x) < (y)) ? (y) : (x))
#endif

#define CC_REPEAT_FOREVER (UINT_MAX - 1)
#define kRepeatForever CC_REPEAT_FOREVER
// 1.192092896e-07F is the gap between 1 and the next float, 2 to the power -23, the same value as
// FLT_EPSILON.
#define FLT_EPSILON_CC 1.192092896e-07F
