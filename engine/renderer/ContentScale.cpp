#include "renderer/ContentScale.h"

namespace cocos2d {

// Until the Director is up, pixels and points are the same.
float contentScaleFactor()
{
    return 1.0f;
}

}  // namespace cocos2d
