/*
 * Turns fractions into lengths and points, using either the Director's current visible size or a
 * node's bounding box, and tests the proportions of that size. Each call asks the Director again,
 * so results follow a change of the visible size without any refresh step.
 */
#include "common/LayoutHelpers.h"

#include <algorithm>

#include "2d/CCNode.h"
#include "base/CCDirector.h"

namespace {

cocos2d::Size visibleSize() { return cocos2d::Director::getInstance()->getVisibleSize(); }

}  // namespace

float getScreenWidth(float fraction) { return visibleSize().width * fraction; }

float getScreenHeight(float fraction) { return visibleSize().height * fraction; }

float getShorterScreenSide(float fraction)
{
    const cocos2d::Size size = visibleSize();
    // A square screen takes the width branch, which gives the same value.
    return size.width > size.height ? size.height * fraction : size.width * fraction;
}

bool isLandscape()
{
    const cocos2d::Size size = visibleSize();
    return size.width > size.height;
}

// Landscape means width strictly greater than height, so this always takes 8% of the shorter side;
// a square screen uses the width.
float getScreenMargin() { return isLandscape() ? getScreenHeight(0.08f) : getScreenWidth(0.08f); }

float aspectRatioOf(const cocos2d::Size& size)
{
    return std::max(size.width, size.height) / std::min(size.width, size.height);
}

// The quotient is taken in single precision and compared with the double thresholds, so
// 1550 x 1000 (just below 1.55 as a float) is a tablet.
bool isTabletAspect(const cocos2d::Size& size) { return static_cast<double>(aspectRatioOf(size)) < 1.55; }

// This uses the same single-precision quotient as the tablet test: 1900 x 1000 gives a float just
// below 1.9, so it is not a long screen, while 2000 x 1000 (2.0) is.
bool isLongScreen(const cocos2d::Size& size) { return static_cast<double>(aspectRatioOf(size)) > 1.9; }

bool isTabletAspect() { return isTabletAspect(visibleSize()); }

bool isLongScreen() { return isLongScreen(visibleSize()); }

float getNodeBBWidth(cocos2d::Node* node, float fraction) { return node->getBoundingBox().size.width * fraction; }

float getNodeBBHeight(cocos2d::Node* node, float fraction) { return node->getBoundingBox().size.height * fraction; }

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

cocos2d::Vec2 getScreenMiddlePosition() { return getScreenPercentPosition(0.5f, 0.5f); }

float getInverseContentScaleFactor()
{
    // The inverse is taken in double and narrowed back to float; a factor of 2 gives 0.5.
    return static_cast<float>(1.0 / static_cast<double>(cocos2d::Director::getInstance()->getContentScaleFactor()));
}
