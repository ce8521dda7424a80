/*
 * Computes the grown-up area's lengths from the visible size. Most measures pick a fraction per
 * layout class through byClass and multiply the side chosen by getShortSideFraction. Insets add a
 * per-class fraction to the corner radius, and the content size is what remains beside the panel
 * and margins. Each call reads the Director again, so the values follow any change of visible
 * size.
 */
#include "parents/ParentsMetrics.h"

#include "base/CCDirector.h"
#include "common/LayoutHelpers.h"

namespace {

// One measure per layout class, in the order of the classes above.
float byClass(float tabletLandscape, float tabletPortrait, float phoneLandscape, float phonePortrait)
{
    // Any other class, including kPhonePortraitLayout, takes the last value; most measures pass 0
    // there.
    switch (getLayoutClass()) {
    case kTabletLandscapeLayout: return tabletLandscape;
    case kTabletPortraitLayout: return tabletPortrait;
    case kPhoneLandscapeLayout: return phoneLandscape;
    default: return phonePortrait;
    }
}

}  // namespace

cocos2d::Size getScreenSize() { return cocos2d::Director::getInstance()->getVisibleSize(); }

int getLayoutClass()
{
    if (isTabletAspect()) return isLandscape() ? kTabletLandscapeLayout : kTabletPortraitLayout;
    return isLandscape() ? kPhoneLandscapeLayout : kPhonePortraitLayout;
}

float getShortSideFraction(float fraction)
{
    const cocos2d::Size size = getScreenSize();
    // In landscape this uses the height: on a 1024×768 landscape screen, 0.05 gives 38.4.
    return (isLandscape() ? size.height : size.width) * fraction;
}

float getPageMarginX()
{
    // The extra margin is worked out every time but only the phone-landscape argument uses it.
    const float longScreenExtra = isLongScreen() ? getScreenMargin() : 0.0f;
    return byClass(getShortSideFraction(0.036f), getShortSideFraction(0.017f),
                   getShortSideFraction(0.06f) + longScreenExtra, 0.0f);
}

float getPanelMarginY()
{
    return byClass(getShortSideFraction(0.02f), getShortSideFraction(0.018f), getShortSideFraction(0.02f), 0.0f);
}

float getContentMarginY()
{
    return byClass(getShortSideFraction(0.044f), getShortSideFraction(0.042f), getShortSideFraction(0.063f), 0.0f);
}

float getCornerRadius()
{
    return byClass(getShortSideFraction(0.025f), getShortSideFraction(0.025f), getShortSideFraction(0.041f), 0.0f);
}

float getPanelInsetY()
{
    // For example, in tablet landscape with a short side of 768: a radius of 19.2 plus 29.952 is
    // about 49.2.
    return getCornerRadius() + byClass(getShortSideFraction(0.039f), getShortSideFraction(0.025f),
                                       getShortSideFraction(0.005f), getShortSideFraction(0.084f));
}

float getContainerIndentY()
{
    return getCornerRadius() + byClass(getShortSideFraction(0.04f), getShortSideFraction(0.027f),
                                       getShortSideFraction(0.038f), getShortSideFraction(0.11f));
}

float getPanelInsetX()
{
    return getCornerRadius() + byClass(getShortSideFraction(0.039f), getShortSideFraction(0.025f),
                                       getShortSideFraction(0.04f), getShortSideFraction(0.084f));
}

float getContainerInsetRight()
{
    // In phone portrait the right inset is 80% of the panel's x inset.
    return getLayoutClass() == kPhonePortraitLayout ? getPanelInsetX() * 0.8f : getPanelInsetX();
}

float getContainerInsetLeft()
{
    // Outside phone portrait, the left inset is the right inset plus one corner radius; in phone
    // portrait the two are equal.
    return getLayoutClass() == kPhonePortraitLayout ? getContainerInsetRight()
                                                    : getContainerInsetRight() + getCornerRadius();
}

cocos2d::Size getPanelSize()
{
    const cocos2d::Size screen = getScreenSize();
    // In phone portrait the panel spans the full height and 60% of the short side, and the margins
    // below are skipped.
    if (getLayoutClass() == kPhonePortraitLayout) return cocos2d::Size(getShortSideFraction(0.6f), screen.height);
    const float longScreenCut = isLongScreen() ? getScreenMargin() : 0.0f;
    // Phone landscape sizes the panel from a third of the full width minus any long-screen margin,
    // not from the short side.
    const float width =
        byClass(getShortSideFraction(0.45f), getShortSideFraction(0.3f), screen.width * 0.33f - longScreenCut, 0.0f);
    return cocos2d::Size(width, screen.height - 2.0f * getPanelMarginY());
}

cocos2d::Size getContentAreaSize()
{
    const cocos2d::Size screen = getScreenSize();
    if (getLayoutClass() == kPhonePortraitLayout) return screen;
    // The content reaches a corner radius under the panel, which is drawn above it.
    return cocos2d::Size(screen.width - getPanelSize().width - 2.0f * getPageMarginX() + getCornerRadius(),
                         screen.height - 2.0f * getContentMarginY());
}

float getFontSize(int type)
{
    // Medium is 0.7 of the base, small is 0.5, and any other type gets the full base. In tablet
    // landscape with a short side of 768, the base is 35.3, medium 24.7 and small 17.7.
    const float base = byClass(getShortSideFraction(0.046f), getShortSideFraction(0.042f), getShortSideFraction(0.062f),
                               getShortSideFraction(0.062f));
    switch (type) {
    case kMediumFontSize: return base * 0.7f;
    case kSmallFontSize: return base * 0.5f;
    default: return base;
    }
}
