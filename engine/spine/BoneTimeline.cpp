#include "spine/BoneTimeline.h"

#include "spine/Bone.h"
#include "spine/BoneData.h"
#include "spine/Skeleton.h"

namespace spine {

BoneTimeline::BoneTimeline(Property property, int boneIndex, int frameCount)
    : CurveTimeline(frameCount, property == Property::Rotate ? 1 : 2), _property(property), _boneIndex(boneIndex)
{
}

void BoneTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event*>*, MixBlend blend)
{
    Bone& bone = *skeleton.getBones()[_boneIndex];
    if (!bone.isActive()) {
        return;
    }
    if (isBeforeFirstKey(time)) {
        if (blend != MixBlend::Replace) {
            resetToSetup(skeleton);
        }
        return;
    }
    float value[2];
    sample(time, value, _property == Property::Rotate);
    pose(bone, value);
}

void BoneTimeline::resetToSetup(Skeleton& skeleton)
{
    // The value that leaves the setup pose as it is.
    const float neutral = _property == Property::Scale ? 1.0f : 0.0f;
    const float value[2] = {neutral, neutral};
    pose(*skeleton.getBones()[_boneIndex], value);
}

void BoneTimeline::pose(Bone& bone, const float* value) const
{
    const BoneData& setup = bone.getData();
    switch (_property) {
    case Property::Rotate:
        bone.rotation = setup.rotation + value[0];
        break;
    case Property::Translate:
        bone.x = setup.x + value[0];
        bone.y = setup.y + value[1];
        break;
    case Property::Scale:
        bone.scaleX = setup.scaleX * value[0];
        bone.scaleY = setup.scaleY * value[1];
        break;
    case Property::Shear:
        bone.shearX = setup.shearX + value[0];
        bone.shearY = setup.shearY + value[1];
        break;
    }
}

}  // namespace spine
