#include "common/LayoutHelpers.h"

#include <algorithm>

#include "2d/CCNode.h"
#include "base/CCDirector.h"

namespace {

cocos2d::Size visibleSize()
{
    return cocos2d::Director::getInstance()->getVisibleSize();
}

float screenRatio()
{
    const cocos2d::Size size = visibleSize();
    const float longSide = std::max(size.width, size.height);
    const float shortSide = std::min(size.width, size.height);
    return longSide / shortSide;
}

} // namespace

float getScreenWidth(float fraction)
{
    return visibleSize().width * fraction;
}

float getScreenHeight(float fraction)
{
    return visibleSize().height * fraction;
}

float getShorterScreenSide(float fraction)
{
    const cocos2d::Size size = visibleSize();
    return size.width > size.height ? size.height * fraction : size.width * fraction;
}

bool isLandscape()
{
    const cocos2d::Size size = visibleSize();
    return size.width > size.height;
}

float getScreenMargin()
{
    return isLandscape() ? getScreenHeight(0.08f) : getScreenWidth(0.08f);
}

bool isTabletAspect()
{
    return static_cast<double>(screenRatio()) < 1.55;
}

bool isLongScreen()
{
    return static_cast<double>(screenRatio()) > 1.9;
}

float getNodeBBWidth(cocos2d::Node* node, float fraction)
{
    return node->getBoundingBox().size.width * fraction;
}

float getNodeBBHeight(cocos2d::Node* node, float fraction)
{
    return node->getBoundingBox().size.height * fraction;
}

cocos2d::Vec2 getNodeBBPercentPosition(cocos2d::Node* node, float fx, float fy)
{
    return cocos2d::Vec2(getNodeBBWidth(node, fx), getNodeBBHeight(node, fy));
}

cocos2d::Vec2 getNodeBBPercentPosition(cocos2d::Node* node, float fraction)
{
    return getNodeBBPercentPosition(node, fraction, fraction);
}

cocos2d::Vec2 getScreenPercentPosition(float fx, float fy)
{
    return cocos2d::Vec2(getScreenWidth(fx), getScreenHeight(fy));
}

cocos2d::Vec2 getScreenMiddlePosition()
{
    return getScreenPercentPosition(0.5f, 0.5f);
}

float getInverseContentScaleFactor()
{
    return static_cast<float>(1.0 / static_cast<double>(cocos2d::Director::getInstance()->getContentScaleFactor()));
}
