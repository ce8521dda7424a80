/*
 * Computes each bone's world transform from its local pose and its parent's world transform. The
 * 2x2 matrix holds the world x axis in (a, c) and the y axis in (b, d); setLocalMatrix builds it
 * from rotations and scales, and updateWorldTransform combines it with the parent's matrix as the
 * bone's TransformMode asks. The skeleton's scale reaches a root bone directly and other bones
 * either through the parent's matrix (Normal) or by a final row scaling. Parents must be updated
 * before their children.
 */
#include "spine/Bone.h"

#include <cmath>

#include "spine/MathUtil.h"
#include "spine/Skeleton.h"

namespace spine {

// The pose starts at the setup values; the world transform stays identity until
// updateWorldTransform runs.
Bone::Bone(const BoneData& data, Skeleton& skeleton, Bone* parent) : _data(data), _skeleton(skeleton), _parent(parent)
{
    setToSetupPose();
}

void Bone::setToSetupPose()
{
    x = _data.x;
    y = _data.y;
    rotation = _data.rotation;
    scaleX = _data.scaleX;
    scaleY = _data.scaleY;
    shearX = _data.shearX;
    shearY = _data.shearY;
}

// The bone's own matrix: its x axis turned by rotationX, its y axis by rotationY, each scaled.
void Bone::setLocalMatrix(float rotationX, float rotationY)
{
    // With rotation 30, no shear and scale 1: a = cos 30, c = sin 30, b = cos 120 = -0.5, d = sin
    // 120.
    _a = cosDeg(rotationX) * scaleX;
    _b = cosDeg(rotationY) * scaleY;
    _c = sinDeg(rotationX) * scaleX;
    _d = sinDeg(rotationY) * scaleY;
}

void Bone::updateWorldTransform()
{
    const float skeletonScaleX = _skeleton.scaleX, skeletonScaleY = _skeleton.scaleY;
    if (_parent == nullptr) {
        setLocalMatrix(rotation + shearX, rotation + 90 + shearY);
        // Rows are scaled: a and b are x components and take the skeleton's scaleX, c and d take
        // scaleY.
        _a *= skeletonScaleX;
        _b *= skeletonScaleX;
        _c *= skeletonScaleY;
        _d *= skeletonScaleY;
        // A root's position is scaled by the skeleton and offset by the skeleton's position.
        _worldX = x * skeletonScaleX + _skeleton.x;
        _worldY = y * skeletonScaleY + _skeleton.y;
        return;
    }

    const float pa = _parent->_a, pb = _parent->_b, pc = _parent->_c, pd = _parent->_d;
    // Every mode takes the position through the full parent transform.
    _worldX = pa * x + pb * y + _parent->_worldX;
    _worldY = pc * x + pd * y + _parent->_worldY;

    switch (_data.transformMode) {
    case TransformMode::Normal: {
        setLocalMatrix(rotation + shearX, rotation + 90 + shearY);
        const float la = _a, lb = _b, lc = _c, ld = _d;
        // Parent times local; the skeleton scale is already in the parent's matrix, hence the
        // early return past the final scaling.
        _a = pa * la + pb * lc;
        _b = pa * lb + pb * ld;
        _c = pc * la + pd * lc;
        _d = pc * lb + pd * ld;
        return;
    }
    // Only the local matrix is kept, so the parent's rotation, scale and shear are all ignored.
    case TransformMode::OnlyTranslation: setLocalMatrix(rotation + shearX, rotation + 90 + shearY); break;
    case TransformMode::NoRotationOrReflection: inheritWithoutRotationOrReflection(pa, pb, pc, pd); break;
    case TransformMode::NoScale:
    case TransformMode::NoScaleOrReflection:
        inheritWithoutScale(pa, pb, pc, pd, _data.transformMode == TransformMode::NoScale);
        break;
    }
    // The modes above build the matrix without the skeleton's scale, so it is applied here.
    _a *= skeletonScaleX;
    _b *= skeletonScaleX;
    _c *= skeletonScaleY;
    _d *= skeletonScaleY;
}

// Keeps the parent's scale and shear but none of its turning: the parent's x axis is laid flat.
void Bone::inheritWithoutRotationOrReflection(float pa, float pb, float pc, float pd)
{
    float lengthSquared = pa * pa + pc * pc;
    float parentRotation;
    // Below this the parent's x axis is nearly zero and gives no direction, so the angle is taken
    // from its y axis.
    if (lengthSquared > 0.0001f) {
        const float determinantRatio = std::fabs(pa * pd - pb * pc) / lengthSquared;
        pa /= _skeleton.scaleX;
        pc /= _skeleton.scaleY;
        // The new y axis is perpendicular to the x axis and sized so the matrix keeps the parent's
        // absolute determinant; with the minus sign below the determinant is positive, so
        // reflection is dropped.
        pb = pc * determinantRatio;
        pd = pa * determinantRatio;
        parentRotation = std::atan2(pc, pa) * kRadDeg;
    } else {
        pa = 0;
        pc = 0;
        parentRotation = 90 - std::atan2(pd, pb) * kRadDeg;
    }
    // Subtracting the parent's angle cancels its turning once the matrices are multiplied.
    const float rotationX = rotation + shearX - parentRotation;
    const float rotationY = rotation + shearY - parentRotation + 90;
    setLocalMatrix(rotationX, rotationY);
    const float la = _a, lb = _b, lc = _c, ld = _d;
    _a = pa * la - pb * lc;
    _b = pa * lb - pb * ld;
    _c = pc * la + pd * lc;
    _d = pc * lb + pd * ld;
}

// Follows the parent's turning but takes none of its scale: the parent's axes, after this
// bone's rotation, are brought back to unit length (and kept at right angles).
void Bone::inheritWithoutScale(float pa, float pb, float pc, float pd, bool keepReflection)
{
    const float cosine = cosDeg(rotation), sine = sinDeg(rotation);
    // Where the parent sends this bone's rotated x direction, with the skeleton scale divided back
    // out.
    float xAxisX = (pa * cosine + pb * sine) / _skeleton.scaleX;
    float xAxisY = (pc * cosine + pd * sine) / _skeleton.scaleY;
    float length = std::sqrt(xAxisX * xAxisX + xAxisY * xAxisY);
    if (length > 0.00001f) {
        xAxisX /= length;
        xAxisY /= length;
    }
    // Gives unit length for the y axis, or a near-zero one when the x axis was degenerate.
    length = std::sqrt(xAxisX * xAxisX + xAxisY * xAxisY);
    const bool parentReflects = pa * pd - pb * pc < 0;
    const bool skeletonReflects = (_skeleton.scaleX < 0) != (_skeleton.scaleY < 0);
    // Only NoScale keeps reflection: the y axis flips when the parent's reflection differs from
    // the skeleton's own.
    if (keepReflection && parentReflects != skeletonReflects) {
        length = -length;
    }
    const float yAxisAngle = std::atan2(xAxisY, xAxisX) + 3.14159265358979323846f / 2;
    const float yAxisX = std::cos(yAxisAngle) * length;
    const float yAxisY = std::sin(yAxisAngle) * length;

    // Rotation is already in the axes, so this local part holds only shear and scale.
    const float la = cosDeg(shearX) * scaleX;
    const float lb = cosDeg(90 + shearY) * scaleY;
    const float lc = sinDeg(shearX) * scaleX;
    const float ld = sinDeg(90 + shearY) * scaleY;
    _a = xAxisX * la + yAxisX * lc;
    _b = xAxisX * lb + yAxisX * ld;
    _c = xAxisY * la + yAxisY * lc;
    _d = xAxisY * lb + yAxisY * ld;
}

float Bone::getWorldRotationX() const { return std::atan2(_c, _a) * kRadDeg; }

float Bone::getWorldScaleX() const { return std::sqrt(_a * _a + _c * _c); }

float Bone::getWorldScaleY() const { return std::sqrt(_b * _b + _d * _d); }

}  // namespace spine
