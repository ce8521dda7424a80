/*
 * Size and Rect value types for 2D layout. Size is a width and height that converts to and from
 * Vec2. Rect is an origin plus a size, and each maximum edge is the origin plus the size. Rect's
 * tests treat edges as inside, so rectangles that merely touch count as intersecting.
 */
#pragma once
#include <algorithm>
#include <cmath>

#include "math/Vec2.h"

NS_CC_BEGIN

class Size {
public:
    float width = 0.0f;
    float height = 0.0f;

    Size() = default;
    Size(float w, float h) : width(w), height(h) {}
    explicit Size(const Vec2& point) : width(point.x), height(point.y) {}
    operator Vec2() const { return Vec2(width, height); }

    void setSize(float w, float h)
    {
        width = w;
        height = h;
    }
    bool equals(const Size& target) const
    {
        /* equals allows an absolute difference under a tiny fixed tolerance in each dimension,
           while operator== demands exact equality. */
        return std::fabs(width - target.width) < 1.192092896e-07F &&
               std::fabs(height - target.height) < 1.192092896e-07F;
    }
    Size operator+(const Size& s) const { return Size(width + s.width, height + s.height); }
    Size operator-(const Size& s) const { return Size(width - s.width, height - s.height); }
    Size operator*(float a) const { return Size(width * a, height * a); }
    Size operator/(float a) const { return Size(width / a, height / a); }
    bool operator==(const Size& s) const { return width == s.width && height == s.height; }
    bool operator!=(const Size& s) const { return !(*this == s); }

    static const Size ZERO;
};

class Rect {
public:
    Vec2 origin;
    Size size;

    Rect() = default;
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    Rect(const Vec2& pos, const Size& dimension) : origin(pos), size(dimension) {}

    void setRect(float x, float y, float w, float h)
    {
        origin.set(x, y);
        size.setSize(w, h);
    }
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.0f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.0f; }
    float getMaxY() const { return origin.y + size.height; }
    bool equals(const Rect& rect) const { return origin.equals(rect.origin) && size.equals(rect.size); }
    bool containsPoint(const Vec2& point) const
    {
        /* Points exactly on an edge are inside: Rect(0, 0, 10, 10) contains (10, 10). */
        return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
    }
    bool intersectsRect(const Rect& rect) const
    {
        return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
                 rect.getMaxY() < getMinY());
    }
    bool intersectsCircle(const Vec2& center, float radius) const
    {
        /* The centre is clamped into the rectangle to find the nearest point; for Rect(0, 0, 10,
           10) and centre (13, 4) that point is (10, 4), which is 3 away, so radius 3 intersects. */
        Vec2 closest(std::max(getMinX(), std::min(center.x, getMaxX())),
                     std::max(getMinY(), std::min(center.y, getMaxY())));
        return closest.distanceSquared(center) <= radius * radius;
    }
    Rect unionWithRect(const Rect& rect) const
    {
        float minX = std::min(getMinX(), rect.getMinX());
        float minY = std::min(getMinY(), rect.getMinY());
        float maxX = std::max(getMaxX(), rect.getMaxX());
        float maxY = std::max(getMaxY(), rect.getMaxY());
        /* The union is the smallest box covering both rectangles, gaps included: (0, 0, 1, 1) and
           (5, 5, 1, 1) give (0, 0, 6, 6). */
        return Rect(minX, minY, maxX - minX, maxY - minY);
    }
    void merge(const Rect& rect) { *this = unionWithRect(rect); }
    bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }
    bool operator!=(const Rect& r) const { return !(*this == r); }

    static const Rect ZERO;
};

NS_CC_END
