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

void BoneTimeline::resetToSetup(Skeleton& skeleton)
{
    Bone& bone = *skeleton.getBones()[_boneIndex];
    const BoneData& setup = bone.getData();
    switch (_property) {
    case Property::Rotate:
        bone.rotation = setup.rotation;
        break;
    case Property::Translate:
        bone.x = setup.x;
        bone.y = setup.y;
        break;
    case Property::Scale:
        bone.scaleX = setup.scaleX;
        bone.scaleY = setup.scaleY;
        break;
    case Property::Shear:
        bone.shearX = setup.shearX;
        bone.shearY = setup.shearY;
        break;
    }
}

}  // namespace spine
