/*
 * Declares a 4x4 float matrix for a 2D engine. Factory functions build single transforms, in-place
 * methods compose further transforms onto an existing matrix, and the transform methods apply the
 * result to the vector types from Vec2.h. IDENTITY and ZERO are only declared here and are defined
 * elsewhere.
 */
#pragma once
#include "math/Vec2.h"

NS_CC_MATH_BEGIN

// A 4x4 matrix stored column-major, as GL expects it. Only what a 2D engine needs.
class Mat4 {
public:
    float m[16];

    Mat4();
    Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31, float m32,
         float m33, float m34, float m41, float m42, float m43, float m44);

    static Mat4 createTranslation(float x, float y, float z);
    static Mat4 createScale(float x, float y, float z);
    static Mat4 createRotationZ(float radians);
    static Mat4 createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear, float zFar);

    void setIdentity();
    bool isIdentity() const;
    Mat4 getInversed() const;
    bool inverse();
    void multiply(const Mat4& other);  // this = this * other
    void translate(float x, float y, float z);
    void scale(float x, float y, float z);
    void rotateZ(float radians);

    // Points (w = 1) and vectors (w = 0).
    void transformPoint(Vec3* point) const;
    Vec3 transformPoint(const Vec3& point) const;
    Vec2 transformPoint(const Vec2& point) const;
    void transformVector(Vec4* vector) const;

    Mat4 operator*(const Mat4& other) const;
    // Composes in place through multiply, so a *= b leaves a equal to a * b, with other on the
    // right. Returning *this lets the calls be chained.
    Mat4& operator*=(const Mat4& other)
    {
        multiply(other);
        return *this;
    }
    bool operator==(const Mat4& other) const;

    static const Mat4 IDENTITY;
    static const Mat4 ZERO;
};

NS_CC_MATH_END
