/*
 * Finds the window's pixel centres in world points, and tests whether the bounding box of a
 * transformed quad overlaps them.
 */
#include "renderer/WindowReach.h"

#include <algorithm>

#include "base/CCDirector.h"
#include "platform/CCGLView.h"

NS_CC_BEGIN

Rect windowPixelCentres()
{
    Director* director = Director::getInstance();
    const Size window = director->getWinSize();
    const GLView* view = director->getOpenGLView();
    const float pixelsPerPoint = view ? view->getScaleX() : 1.0f;
    // Half a pixel in points: with 2 pixels per point it is 0.25. A scale of zero or less falls
    // back to half a point.
    const float half = pixelsPerPoint > 0.0f ? 0.5f / pixelsPerPoint : 0.5f;
    return Rect(half, half, window.width - 2 * half, window.height - 2 * half);
}

bool cornersReach(const Mat4& transform, const Vec3 (&corners)[4], const Rect& area)
{
    Vec3 low = transform.transformPoint(corners[0]);
    Vec3 high = low;
    for (int i = 1; i < 4; ++i) {
        const Vec3 p = transform.transformPoint(corners[i]);
        low = Vec3(std::min(low.x, p.x), std::min(low.y, p.y), 0.0f);
        high = Vec3(std::max(high.x, p.x), std::max(high.y, p.y), 0.0f);
    }
    return high.x > area.getMinX() && low.x < area.getMaxX() && high.y > area.getMinY() && low.y < area.getMaxY();
}

NS_CC_END
