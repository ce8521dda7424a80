#pragma once
#include "spine/BoneData.h"

namespace spine {

class Skeleton;

// A bone's current local pose (public fields, set by timelines) and its world transform
// [a b; c d] + (worldX, worldY), computed from the parent's by updateWorldTransform().
class Bone {
public:
    Bone(const BoneData& data, Skeleton& skeleton, Bone* parent);

    const BoneData& getData() const { return _data; }
    Bone* getParent() const { return _parent; }

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;

    void setToSetupPose();
    // Needs the parent's world transform to be current.
    void updateWorldTransform();

    float getA() const { return _a; }
    float getB() const { return _b; }
    float getC() const { return _c; }
    float getD() const { return _d; }
    float getWorldX() const { return _worldX; }
    float getWorldY() const { return _worldY; }
    float getWorldRotationX() const;
    float getWorldScaleX() const;
    float getWorldScaleY() const;

    bool isActive() const { return _active; }
    void setActive(bool active) { _active = active; }

private:
    void setLocalMatrix(float rotationX, float rotationY);
    void inheritWithoutRotationOrReflection(float pa, float pb, float pc, float pd);
    void inheritWithoutScale(float pa, float pb, float pc, float pd, bool keepReflection);

    const BoneData& _data;
    Skeleton& _skeleton;
    Bone* _parent;
    float _a = 1, _b = 0, _c = 0, _d = 1, _worldX = 0, _worldY = 0;
    bool _active = true;
};

}  // namespace spine
