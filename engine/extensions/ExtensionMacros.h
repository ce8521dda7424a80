/*
 * Macros that open and close the cocos2d::extension namespace and bring it into scope, so
 * extension headers need not spell out the nesting.
 */
#pragma once
// Namespace helpers of the engine's extension classes.

#define NS_CC_EXT_BEGIN                                                                                                \
    namespace cocos2d {                                                                                                \
    namespace extension {
// Closes both namespaces that NS_CC_EXT_BEGIN opened, so each BEGIN needs exactly one END.
#define NS_CC_EXT_END                                                                                                  \
    }                                                                                                                  \
    }
#define USING_NS_CC_EXT using namespace cocos2d::extension
