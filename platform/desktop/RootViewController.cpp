#include "platform/desktop/RootViewController.h"

#include <algorithm>


namespace {

RootViewController* sharedInstance = nullptr;

} // namespace

RootViewController::RootViewController()
{
    sharedInstance = this;
}

RootViewController::~RootViewController()
{
    if (sharedInstance == this) {
        sharedInstance = nullptr;
    }
}

RootViewController* RootViewController::sharedController()
{
    if (!sharedInstance) {
        // Lives until exit, like the one the application delegate makes.
        new RootViewController();
    }
    return sharedInstance;
}

bool RootViewController::isWideScreen(const cocos2d::Size& frameSize)
{
    const float longSide = std::max(frameSize.width, frameSize.height);
    const float shortSide = std::min(frameSize.width, frameSize.height);
    return longSide / shortSide > 2.0f;
}
