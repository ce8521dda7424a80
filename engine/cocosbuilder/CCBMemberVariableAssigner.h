#pragma once
// Implemented by objects that receive the named nodes of a scene file (the document root, the
// owner passed to the reader, or a global assigner given to the reader).

#include <cstring>

#include "base/CCRef.h"
#include "base/CCValue.h"

namespace cocos2d {
class Node;
}

namespace cocosbuilder {

// Matches (target, name), stores the node cast to the member's type, retaining it and
// releasing a previous different value, and claims the assignment.
#define CCB_MEMBERVARIABLEASSIGNER_GLUE(TARGET, MEMBERVARIABLENAME, MEMBERVARIABLETYPE, MEMBERVARIABLE)                \
    if (pTarget == TARGET && 0 == strcmp(pMemberVariableName, (MEMBERVARIABLENAME))) {                                 \
        MEMBERVARIABLETYPE pOldVar = MEMBERVARIABLE;                                                                   \
        MEMBERVARIABLE = dynamic_cast<MEMBERVARIABLETYPE>(pNode);                                                      \
        CC_ASSERT(MEMBERVARIABLE);                                                                                     \
        if (pOldVar != MEMBERVARIABLE) {                                                                               \
            CC_SAFE_RELEASE(pOldVar);                                                                                  \
            MEMBERVARIABLE->retain();                                                                                  \
        }                                                                                                              \
        return true;                                                                                                   \
    }

// The same without retaining: the scene graph keeps the node alive.
#define CCB_MEMBERVARIABLEASSIGNER_GLUE_WEAK(TARGET, MEMBERVARIABLENAME, MEMBERVARIABLETYPE, MEMBERVARIABLE)           \
    if (pTarget == TARGET && 0 == strcmp(pMemberVariableName, MEMBERVARIABLENAME)) {                                   \
        MEMBERVARIABLE = dynamic_cast<MEMBERVARIABLETYPE>(pNode);                                                      \
        CC_ASSERT(MEMBERVARIABLE);                                                                                     \
        return true;                                                                                                   \
    }

class CCBMemberVariableAssigner {
public:
    virtual ~CCBMemberVariableAssigner() {}

    // Returns true when the assignment was taken; otherwise the reader offers it to its
    // global assigner.
    virtual bool onAssignCCBMemberVariable(cocos2d::Ref* target, const char* memberVariableName,
                                           cocos2d::Node* node) = 0;

    // Custom properties (integers, floats, booleans and strings the loaders do not know)
    // of a node that is itself an assigner.
    virtual bool onAssignCCBCustomProperty(cocos2d::Ref* target, const char* memberVariableName,
                                           const cocos2d::Value& value)
    {
        (void)target;
        (void)memberVariableName;
        (void)value;
        return false;
    }
};

}  // namespace cocosbuilder
