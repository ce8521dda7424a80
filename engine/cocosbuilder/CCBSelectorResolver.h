/*
 * Declares the interface that maps a callback name of a scene file, with its target, to a
 * member-function handler, and three macros for writing those methods. Each macro expands to an if
 * that returns the method's handler when the target pointer matches and strcmp finds the names
 * equal, so a method lists one macro per callback and ends with its own return. The macros read
 * the parameters pTarget and pSelectorName, so the enclosing method must use exactly those names.
 */
#pragma once
// Implemented by objects that turn the callback names of a scene file into methods.

#include <cstring>

#include "base/CCRef.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"

namespace cocosbuilder {

#define CCB_SELECTORRESOLVER_CCMENUITEM_GLUE(TARGET, SELECTORNAME, METHOD)                                             \
    if (pTarget == TARGET && 0 == strcmp(pSelectorName, SELECTORNAME)) {                                               \
        return CC_MENU_SELECTOR(METHOD);                                                                               \
    }

#define CCB_SELECTORRESOLVER_CCCONTROL_GLUE(TARGET, SELECTORNAME, METHOD)                                              \
    if (pTarget == TARGET && 0 == strcmp(pSelectorName, SELECTORNAME)) {                                               \
        return cccontrol_selector(METHOD);                                                                             \
    }

#define CCB_SELECTORRESOLVER_CALLFUNC_GLUE(TARGET, SELECTORNAME, METHOD)                                               \
    if (pTarget == TARGET && 0 == strcmp(pSelectorName, SELECTORNAME)) {                                               \
        return CC_CALLFUNCN_SELECTOR(METHOD);                                                                          \
    }

class CCBSelectorResolver {
public:
    virtual ~CCBSelectorResolver() {}

    virtual cocos2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cocos2d::Ref* target, const char* selectorName) = 0;
    // Timeline callback keys; resolved only through the key's target.
    virtual cocos2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(cocos2d::Ref* target, const char* selectorName)
    {
        (void)target;
        (void)selectorName;
        // The default resolves no name, so a resolver has to override this only for files with
        // timeline callback keys.
        return nullptr;
    }
    virtual cocos2d::extension::Control::Handler onResolveCCBCCControlSelector(cocos2d::Ref* target,
                                                                               const char* selectorName) = 0;
};

// Script-side owners make a fresh resolver per load.
class CCBScriptOwnerProtocol {
public:
    virtual ~CCBScriptOwnerProtocol() {}
    virtual CCBSelectorResolver* createNew() = 0;
};

}  // namespace cocosbuilder
