/*
 * Defines the cocos2d namespace brackets, platform identifiers with the target fixed to Linux,
 * pointer helpers for delete, free, retain and release, and macros that declare a member with
 * virtual accessors. Each helper used in statement position is wrapped in do { } while (0), so it
 * acts as one statement even after an unbraced if. The pointer helpers expand their argument more
 * than once, so it must be a plain lvalue without side effects.
 */
#pragma once
// Namespace and declaration helpers shared by every engine header.

#define NS_CC_BEGIN namespace cocos2d {
// Closes the brace that NS_CC_BEGIN opens, so each BEGIN needs exactly one END in the same file.
#define NS_CC_END }
#define USING_NS_CC using namespace cocos2d
// Math headers share the cocos2d namespace rather than a nested one.
#define NS_CC_MATH_BEGIN NS_CC_BEGIN
#define NS_CC_MATH_END NS_CC_END

#define CC_DLL
#define CC_DEPRECATED_ATTRIBUTE
// Casting to void counts as a use, which silences unused-parameter warnings without emitting code.
#define CC_UNUSED_PARAM(unusedparam) (void)(unusedparam)

#define CC_PLATFORM_UNKNOWN 0
#define CC_PLATFORM_IOS 1
#define CC_PLATFORM_ANDROID 2
#define CC_PLATFORM_LINUX 5
// Code chooses platform branches by comparing this with the identifiers above in #if, so only the
// Linux branch is taken.
#define CC_TARGET_PLATFORM CC_PLATFORM_LINUX

// Expands to an unbraced if ending in break, so it compiles only inside a loop or switch. The
// usual shape is a do { ... } while (0) block that CC_BREAK_IF leaves early.
#define CC_BREAK_IF(cond)                                                                                              \
    if (cond) break

// No null test is needed, because deleting nullptr does nothing. Resetting to nullptr makes a
// repeated CC_SAFE_DELETE a no-op.
#define CC_SAFE_DELETE(p)                                                                                              \
    do {                                                                                                               \
        delete (p);                                                                                                    \
        (p) = nullptr;                                                                                                 \
    } while (0)
// Works like CC_SAFE_DELETE, but only for memory from new[], since the array form of delete must
// match it.
#define CC_SAFE_DELETE_ARRAY(p)                                                                                        \
    do {                                                                                                               \
        delete[](p);                                                                                                   \
        (p) = nullptr;                                                                                                 \
    } while (0)
// Only for memory from malloc and its relatives. The null test skips the assignment as well.
#define CC_SAFE_FREE(p)                                                                                                \
    do {                                                                                                               \
        if (p) {                                                                                                       \
            free(p);                                                                                                   \
            (p) = nullptr;                                                                                             \
        }                                                                                                              \
    } while (0)
// Drops one reference but leaves p unchanged, so the variable still holds the address afterwards.
#define CC_SAFE_RELEASE(p)                                                                                             \
    do {                                                                                                               \
        if (p) {                                                                                                       \
            (p)->release();                                                                                            \
        }                                                                                                              \
    } while (0)
// Releases and then clears the pointer, so a later CC_SAFE_RELEASE_NULL on the same variable does
// nothing.
#define CC_SAFE_RELEASE_NULL(p)                                                                                        \
    do {                                                                                                               \
        if (p) {                                                                                                       \
            (p)->release();                                                                                            \
            (p) = nullptr;                                                                                             \
        }                                                                                                              \
    } while (0)
// Pairs with a later release, and a null pointer is skipped.
#define CC_SAFE_RETAIN(p)                                                                                              \
    do {                                                                                                               \
        if (p) {                                                                                                       \
            (p)->retain();                                                                                             \
        }                                                                                                              \
    } while (0)

// A plain member with a getter and setter, as the engine's classes declare them.
#define CC_SYNTHESIZE(varType, varName, funName)                                                                       \
protected:                                                                                                             \
    varType varName;                                                                                                   \
                                                                                                                       \
public:                                                                                                                \
    virtual varType get##funName(void) const { return varName; }                                                       \
    virtual void set##funName(varType var) { varName = var; }

// Declares only a getter, so the class sets the protected member directly. Like CC_SYNTHESIZE, it
// ends in public:, so members declared after it are public until another access label.
#define CC_SYNTHESIZE_READONLY(varType, varName, funName)                                                              \
protected:                                                                                                             \
    varType varName;                                                                                                   \
                                                                                                                       \
public:                                                                                                                \
    virtual varType get##funName(void) const { return varName; }

// Declares the accessors without bodies, so the class must define getFunName and setFunName
// itself.
#define CC_PROPERTY(varType, varName, funName)                                                                         \
protected:                                                                                                             \
    varType varName;                                                                                                   \
                                                                                                                       \
public:                                                                                                                \
    virtual varType get##funName(void) const;                                                                          \
    virtual void set##funName(varType var);
