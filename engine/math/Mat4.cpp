/*
 * 4x4 matrix operations for node transforms, stored column-major in the 16-float array m, so the
 * translation sits in m[12] to m[14]. Each create function starts from identity. The in-place
 * translate, scale and rotateZ post-multiply by one of these, so the new transform applies to a
 * point before the existing one. Points are treated as column vectors with an implicit w of 1.
 */
#include "math/Mat4.h"

#include <cmath>
#include <cstring>

NS_CC_MATH_BEGIN

const Mat4 Mat4::IDENTITY;
const Mat4 Mat4::ZERO(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

Mat4::Mat4() { setIdentity(); }

// Arguments are given row by row (m11 m12 ... = first row), stored column-major.
Mat4::Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31, float m32,
           float m33, float m34, float m41, float m42, float m43, float m44)
{
    m[0] = m11;
    m[1] = m21;
    m[2] = m31;
    m[3] = m41;
    m[4] = m12;
    m[5] = m22;
    m[6] = m32;
    m[7] = m42;
    m[8] = m13;
    m[9] = m23;
    m[10] = m33;
    m[11] = m43;
    m[12] = m14;
    m[13] = m24;
    m[14] = m34;
    m[15] = m44;
}

void Mat4::setIdentity()
{
    std::memset(m, 0, sizeof(m));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

bool Mat4::isIdentity() const { return *this == IDENTITY; }

Mat4 Mat4::createTranslation(float x, float y, float z)
{
    Mat4 result;
    result.m[12] = x;
    result.m[13] = y;
    result.m[14] = z;
    return result;
}

Mat4 Mat4::createScale(float x, float y, float z)
{
    Mat4 result;
    result.m[0] = x;
    result.m[5] = y;
    result.m[10] = z;
    return result;
}

Mat4 Mat4::createRotationZ(float radians)
{
    Mat4 result;
    float c = std::cos(radians);
    float s = std::sin(radians);
    // The rotation turns counterclockwise by radians about Z; for example, pi/2 maps (1, 0) to (0,
    // 1).
    result.m[0] = c;
    result.m[1] = s;
    result.m[4] = -s;
    result.m[5] = c;
    return result;
}

Mat4 Mat4::createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Mat4 result = ZERO;
    // Maps left..right onto -1..1: with left 0 and right 100, the scale is 0.02 and the offset -1,
    // so x = 100 lands at 1.
    result.m[0] = 2.0f / (right - left);
    result.m[5] = 2.0f / (top - bottom);
    // Depth runs along negative z: z = -zNear maps to -1 and z = -zFar maps to +1.
    result.m[10] = 2.0f / (zNear - zFar);
    result.m[12] = (left + right) / (left - right);
    result.m[13] = (top + bottom) / (bottom - top);
    result.m[14] = (zNear + zFar) / (zNear - zFar);
    result.m[15] = 1.0f;
    return result;
}

void Mat4::multiply(const Mat4& other)
{
    // The product is built in a scratch array because m is still being read while it forms;
    // writing into m in place would corrupt later terms.
    float product[16];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Element (row, column) lives at m[column * 4 + row], and each sum is a row of this
            // times a column of other, giving this * other.
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * other.m[column * 4 + k];
            product[column * 4 + row] = sum;
        }
    }
    std::memcpy(m, product, sizeof(m));
}

Mat4 Mat4::operator*(const Mat4& other) const
{
    Mat4 result(*this);
    result.multiply(other);
    return result;
}

// memcmp compares the raw bits, so -0.0 differs from 0.0, and a matrix that is identity only up to
// rounding does not equal IDENTITY.
bool Mat4::operator==(const Mat4& other) const { return std::memcmp(m, other.m, sizeof(m)) == 0; }

void Mat4::translate(float x, float y, float z) { multiply(createTranslation(x, y, z)); }

void Mat4::scale(float x, float y, float z) { multiply(createScale(x, y, z)); }

void Mat4::rotateZ(float radians) { multiply(createRotationZ(radians)); }

bool Mat4::inverse()
{
    const float* a = m;
    float inv[16];
    // inv collects the adjugate (the transposed cofactors) term by term; dividing it by the
    // determinant below gives the inverse.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // The determinant is expanded along the first column using the cofactors just computed.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A degenerate matrix (a node scaled to zero) has no inverse; leave it unchanged.
    if (std::fabs(det) <= 2e-37f) return false;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) m[i] = inv[i] * invDet;
    return true;
}

Mat4 Mat4::getInversed() const
{
    Mat4 result(*this);
    // The result of inverse() is ignored, so a singular matrix comes back as an unchanged copy.
    result.inverse();
    return result;
}

void Mat4::transformPoint(Vec3* point) const
{
    // The coordinates are copied out first because point is overwritten one component at a time.
    float x = point->x, y = point->y, z = point->z;
    // w is taken as 1, so the translation applies; the fourth row is never used, so there is no
    // divide by w.
    point->x = m[0] * x + m[4] * y + m[8] * z + m[12];
    point->y = m[1] * x + m[5] * y + m[9] * z + m[13];
    point->z = m[2] * x + m[6] * y + m[10] * z + m[14];
}

Vec3 Mat4::transformPoint(const Vec3& point) const
{
    Vec3 result(point);
    transformPoint(&result);
    return result;
}

Vec2 Mat4::transformPoint(const Vec2& point) const
{
    // z is 0, so only the x and y columns plus the translation contribute.
    Vec3 p(point.x, point.y, 0.0f);
    transformPoint(&p);
    return Vec2(p.x, p.y);
}

void Mat4::transformVector(Vec4* v) const
{
    float x = v->x, y = v->y, z = v->z, w = v->w;
    // Unlike transformPoint, w is carried through, so a direction with w = 0 ignores the
    // translation.
    v->x = m[0] * x + m[4] * y + m[8] * z + m[12] * w;
    v->y = m[1] * x + m[5] * y + m[9] * z + m[13] * w;
    v->z = m[2] * x + m[6] * y + m[10] * z + m[14] * w;
    v->w = m[3] * x + m[7] * y + m[11] * z + m[15] * w;
}

NS_CC_MATH_END
