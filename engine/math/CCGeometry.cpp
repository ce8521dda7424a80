/*
 * Defines the zero Size and Rect constants declared in the header.
 */
#include "math/CCGeometry.h"

NS_CC_BEGIN

const Size Size::ZERO(0.0f, 0.0f);
const Rect Rect::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

NS_CC_END
