/*
 * Keeps the keyframe's object retained, retaining a new one before releasing the old.
 */
#include "cocosbuilder/CCBKeyframe.h"

namespace cocosbuilder {

CCBKeyframe::~CCBKeyframe() { CC_SAFE_RELEASE(_object); }

void CCBKeyframe::setObject(cocos2d::Ref* object)
{
    CC_SAFE_RETAIN(object);
    CC_SAFE_RELEASE(_object);
    _object = object;
}

}  // namespace cocosbuilder
