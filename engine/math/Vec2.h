/*
 * Defines the 2D value type used for positions, directions and anchors, with arithmetic, length,
 * distance and angle geometry. Each operation either returns a new value or changes the vector in
 * place. Vec3 and Vec4 are the minimal types that Mat4's transforms take. The named constants are
 * only declared here, and Point is another name for Vec2.
 */
#pragma once
#include <cmath>

#include "platform/CCPlatformMacros.h"

NS_CC_MATH_BEGIN

// A 2D point or vector in points.
class Vec2 {
public:
    float x = 0.0f;
    float y = 0.0f;

    Vec2() = default;
    Vec2(float xx, float yy) : x(xx), y(yy) {}

    void set(float xx, float yy)
    {
        x = xx;
        y = yy;
    }
    void setZero() { x = y = 0.0f; }
    bool isZero() const { return x == 0.0f && y == 0.0f; }
    bool equals(const Vec2& v) const
    {
        // The tolerance is a fixed absolute amount, not one relative to the size of the values. At
        // 1000.0f adjacent floats are about 6.1e-5 apart, so there this test acts like exact
        // equality.
        return std::fabs(x - v.x) < 1.192092896e-07F && std::fabs(y - v.y) < 1.192092896e-07F;
    }
    bool fuzzyEquals(const Vec2& b, float var) const
    {
        // The bounds are inclusive and var is the half-width of the box. For example, this (1,1)
        // with var 0.5 and b (1.5,0.6) gives true, because 1.5 <= 1.5 and 0.6 >= 0.5. A negative
        // var always gives false.
        return x - var <= b.x && b.x <= x + var && y - var <= b.y && b.y <= y + var;
    }

    float length() const { return std::sqrt(x * x + y * y); }
    float lengthSquared() const { return x * x + y * y; }
    float getLength() const { return length(); }
    float getLengthSq() const { return lengthSquared(); }
    float distance(const Vec2& v) const { return (*this - v).length(); }
    float distanceSquared(const Vec2& v) const { return (*this - v).lengthSquared(); }
    float getDistance(const Vec2& v) const { return distance(v); }
    float getDistanceSq(const Vec2& v) const { return distanceSquared(v); }
    float dot(const Vec2& v) const { return x * v.x + y * v.y; }
    float cross(const Vec2& v) const { return x * v.y - y * v.x; }
    float getAngle() const { return std::atan2(y, x); }
    float getAngle(const Vec2& other) const
    {
        Vec2 a2 = getNormalized();
        Vec2 b2 = other.getNormalized();
        // On the normalized pair, cross is the sine and dot is the cosine, so the result is the
        // signed angle from this to other, with counterclockwise positive. For example, from (1,0)
        // to (0,1) the cross is 1 and the dot is 0, which gives pi/2.
        float angle = std::atan2(a2.cross(b2), a2.dot(b2));
        // Snapping to zero absorbs rounding noise for vectors that are nearly parallel.
        if (std::fabs(angle) < 1.192092896e-07F) return 0.0f;
        return angle;
    }
    void normalize()
    {
        float n = length();
        // A zero vector is left as it is rather than divided by zero, so getNormalized of zero
        // returns zero.
        if (n == 0.0f) return;
        x /= n;
        y /= n;
    }
    Vec2 getNormalized() const
    {
        Vec2 v(*this);
        v.normalize();
        return v;
    }
    void scale(float s)
    {
        x *= s;
        y *= s;
    }
    void add(const Vec2& v)
    {
        x += v.x;
        y += v.y;
    }
    void subtract(const Vec2& v)
    {
        x -= v.x;
        y -= v.y;
    }
    void negate()
    {
        x = -x;
        y = -y;
    }
    Vec2 getMidpoint(const Vec2& other) const { return Vec2((x + other.x) / 2.0f, (y + other.y) / 2.0f); }
    // alpha 0 gives this and alpha 1 gives other. alpha is not clamped, so values outside [0,1]
    // extrapolate.
    Vec2 lerp(const Vec2& other, float alpha) const { return *this * (1.0f - alpha) + other * alpha; }
    // Rotates 90 degrees counterclockwise, so (1,0) becomes (0,1). getRPerp turns the vector
    // clockwise instead.
    Vec2 getPerp() const { return Vec2(-y, x); }
    Vec2 getRPerp() const { return Vec2(y, -x); }
    // Multiplies the two as complex numbers. A unit other rotates by its angle, and a longer one
    // also scales by its length. For example, (1,0).rotate((0,1)) gives (0,1).
    Vec2 rotate(const Vec2& other) const { return Vec2(x * other.x - y * other.y, x * other.y + y * other.x); }
    Vec2 rotateByAngle(const Vec2& pivot, float angle) const
    {
        // Moves into the pivot's frame, rotates, then moves back. For example, (2,1) about (1,1)
        // by pi/2 gives (1,2).
        return pivot + (*this - pivot).rotate(Vec2::forAngle(angle));
    }
    // Each axis is clamped on its own. If min.x > max.x, the max test runs last, so x ends at
    // max.x.
    void clamp(const Vec2& min, const Vec2& max)
    {
        if (x < min.x) x = min.x;
        if (x > max.x) x = max.x;
        if (y < min.y) y = min.y;
        if (y > max.y) y = max.y;
    }
    static Vec2 forAngle(float a) { return Vec2(std::cos(a), std::sin(a)); }

    Vec2 operator+(const Vec2& v) const { return Vec2(x + v.x, y + v.y); }
    Vec2& operator+=(const Vec2& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vec2 operator-(const Vec2& v) const { return Vec2(x - v.x, y - v.y); }
    Vec2& operator-=(const Vec2& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    Vec2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vec2& v) const { return !(*this == v); }
    // Orders by x first and breaks ties on y, which gives a strict ordering usable by sorted
    // containers.
    bool operator<(const Vec2& v) const { return x < v.x || (x == v.x && y < v.y); }

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 UNIT_X;
    static const Vec2 UNIT_Y;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

// Lets the scalar stand on the left, as in 2.0f * v.
inline Vec2 operator*(float s, const Vec2& v) { return Vec2(v.x * s, v.y * s); }

typedef Vec2 Point;

// The 3D vector Mat4 transforms work with.
class Vec3 {
public:
    float x = 0.0f, y = 0.0f, z = 0.0f;
    Vec3() = default;
    Vec3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}
    Vec3 operator+(const Vec3& v) const { return Vec3(x + v.x, y + v.y, z + v.z); }
    Vec3 operator-(const Vec3& v) const { return Vec3(x - v.x, y - v.y, z - v.z); }
    bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
    static const Vec3 ZERO;
};

// Carries w, so transformVector can tell points (w = 1) from directions (w = 0).
class Vec4 {
public:
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    Vec4() = default;
    Vec4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
};

NS_CC_MATH_END
