/*
 * Applies keyed bone properties: apply samples the curve at the given time, or uses a neutral
 * value before the first key, and pose mixes the result into the bone's current local pose against
 * its setup values. Rotation uses its own mix that works on the angle difference, and resetToSetup
 * poses the neutral value with default weights.
 */
#include "spine/BoneTimeline.h"

#include "spine/Bone.h"
#include "spine/BoneData.h"
#include "spine/MathUtil.h"
#include "spine/Skeleton.h"

namespace spine {

namespace {

// Like mixValue, but a blend that starts from the current angle turns the shorter way round.
// From the setup pose alone (keep 0) the keyed offset is scaled as it stands, as the animation
// itself turns.
float mixAngle(float current, float setup, float keyed, const MixWeights& weights)
{
    if (weights.keep == 0) {
        return mixValue(current, setup, keyed, weights);
    }
    // The first term carries the current offset from setup, then the take share moves it by the
    // wrapped difference from the current angle to the keyed one.
    return setup + (weights.keep + weights.take) * (current - setup) + weights.take * wrapDegrees(keyed - current);
}

}  // namespace

BoneTimeline::BoneTimeline(Property property, int boneIndex, int frameCount)
    : CurveTimeline(frameCount, property == Property::Rotate ? 1 : 2), _property(property), _boneIndex(boneIndex)
{}

int BoneTimeline::getPropertyId() const
{
    // Indexed by Property, so this order must match the enum's.
    static constexpr TimelineType types[] = {TimelineType::Rotate, TimelineType::Translate, TimelineType::Scale,
                                             TimelineType::Shear};
    return makePropertyId(types[static_cast<int>(_property)], _boneIndex);
}

void BoneTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event*>*, const MixWeights& weights)
{
    Bone& bone = *skeleton.getBones()[_boneIndex];
    if (!bone.isActive()) {
        return;
    }
    float value[2];
    if (isBeforeFirstKey(time)) {
        // Without the setup pose beneath, nothing is written before the first key.
        if (!weights.setupBelow) {
            return;
        }
        // The value that leaves the setup pose as it is.
        value[0] = value[1] = _property == Property::Scale ? 1.0f : 0.0f;
    } else {
        sample(time, value, _property == Property::Rotate);
    }
    pose(bone, value, weights);
}

void BoneTimeline::resetToSetup(Skeleton& skeleton)
{
    // Neutral values make every keyed target equal the setup value.
    const float neutral = _property == Property::Scale ? 1.0f : 0.0f;
    const float value[2] = {neutral, neutral};
    pose(*skeleton.getBones()[_boneIndex], value, MixWeights());
}

void BoneTimeline::pose(Bone& bone, const float* value, const MixWeights& weights) const
{
    const BoneData& setup = bone.getData();
    switch (_property) {
    case Property::Rotate:
        bone.rotation = mixAngle(bone.rotation, setup.rotation, setup.rotation + value[0], weights);
        break;
    case Property::Translate:
        bone.x = mixValue(bone.x, setup.x, setup.x + value[0], weights);
        bone.y = mixValue(bone.y, setup.y, setup.y + value[1], weights);
        break;
    case Property::Scale:
        // Scale multiplies the setup value where the other properties add to it, which is why its
        // neutral value is 1.
        bone.scaleX = mixValue(bone.scaleX, setup.scaleX, setup.scaleX * value[0], weights);
        bone.scaleY = mixValue(bone.scaleY, setup.scaleY, setup.scaleY * value[1], weights);
        break;
    case Property::Shear:
        bone.shearX = mixValue(bone.shearX, setup.shearX, setup.shearX + value[0], weights);
        bone.shearY = mixValue(bone.shearY, setup.shearY, setup.shearY + value[1], weights);
        break;
    }
}

}  // namespace spine
