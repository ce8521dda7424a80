#pragma once
// The grown-up area's measures. Every length is a fraction of the shorter visible side, chosen by
// the layout class of the screen; font sizes follow the same rule.

#include "math/CCGeometry.h"

// The Director's visible size.
cocos2d::Size getScreenSize();

// The layout classes; 3 is not used.
enum ParentsLayoutClass {
    kTabletLandscapeLayout = 0,
    kTabletPortraitLayout = 1,
    kPhoneLandscapeLayout = 2,
    kPhonePortraitLayout = 4,
};
int getLayoutClass();
// The fraction of the visible height in landscape, of the visible width otherwise.
float getShortSideFraction(float fraction);

float getPageMarginX();
float getPanelMarginY();
float getContentMarginY();
float getCornerRadius();
float getPanelInsetY();
float getContainerIndentY();
float getPanelInsetX();
float getContainerInsetRight();
float getContainerInsetLeft();
cocos2d::Size getPanelSize();
cocos2d::Size getContentAreaSize();

// Large (titles, the unit of row heights), medium (row labels, panel entries), small (body text).
enum ParentsFontSize { kLargeFontSize = 0, kMediumFontSize = 1, kSmallFontSize = 2 };
float getFontSize(int type);
