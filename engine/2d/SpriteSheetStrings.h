#pragma once
#include <string>

#include "math/CCMath.h"

NS_CC_BEGIN

// The brace notation sprite sheets store geometry in: "{x,y}", "{w,h}", "{{x,y},{w,h}}".
// Malformed text gives zero values, as the engine's reader always did.
Vec2 PointFromString(const std::string& text);
Size SizeFromString(const std::string& text);
Rect RectFromString(const std::string& text);

NS_CC_END
