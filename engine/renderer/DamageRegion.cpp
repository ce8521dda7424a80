#include "renderer/DamageRegion.h"

#include <algorithm>
#include <cmath>

NS_CC_BEGIN

void DamageRegion::Box::add(float x, float y)
{
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
}

void DamageRegion::Box::add(const Box& other)
{
    if (other.isEmpty()) return;
    add(other.left, other.bottom);
    add(other.right, other.top);
}

DamageRegion::Box DamageRegion::Box::intersection(const Box& other) const
{
    Box inside;
    inside.left = std::max(left, other.left);
    inside.bottom = std::max(bottom, other.bottom);
    inside.right = std::min(right, other.right);
    inside.top = std::min(top, other.top);
    return inside;
}

void DamageRegion::add(const Box& box) { _box.add(box); }

void DamageRegion::add(const DamageRegion& other)
{
    _whole = _whole || other._whole;
    _box.add(other._box);
}

PixelRect DamageRegion::toPixels(const PixelRect& viewport, int margin) const
{
    if (_whole) return viewport;
    if (_box.isEmpty()) return PixelRect{viewport.x, viewport.y, 0, 0};
    // Clamped in floats first: a box far off the screen must not overflow an int.
    const float viewLeft = static_cast<float>(viewport.x), viewBottom = static_cast<float>(viewport.y);
    const float viewRight = viewLeft + viewport.width, viewTop = viewBottom + viewport.height;
    // Edges a rounding error away from a whole pixel are on it.
    const float slack = 1e-3f;
    const float left = std::max(viewLeft, std::floor(_box.left + slack) - margin);
    const float bottom = std::max(viewBottom, std::floor(_box.bottom + slack) - margin);
    const float right = std::min(viewRight, std::ceil(_box.right - slack) + margin);
    const float top = std::min(viewTop, std::ceil(_box.top - slack) + margin);
    if (left >= right || bottom >= top) return PixelRect{viewport.x, viewport.y, 0, 0};
    return PixelRect{static_cast<int>(left), static_cast<int>(bottom), static_cast<int>(right - left),
                     static_cast<int>(top - bottom)};
}

NS_CC_END
