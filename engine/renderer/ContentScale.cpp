/*
 * Reads the Director's content scale factor each time it is called.
 */
#include "renderer/ContentScale.h"

#include "base/CCDirector.h"

namespace cocos2d {

float contentScaleFactor() { return Director::getInstance()->getContentScaleFactor(); }

}  // namespace cocos2d
