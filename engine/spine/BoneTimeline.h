#pragma once
#include "spine/Timeline.h"

namespace spine {

class Bone;

// Keys one of a bone's local properties: rotation (one value, degrees added to the setup
// rotation), translation and shear (x, y added to the setup values) or scale (x, y multiplying
// the setup scale).
class BoneTimeline : public CurveTimeline {
public:
    enum class Property { Rotate, Translate, Scale, Shear };

    BoneTimeline(Property property, int boneIndex, int frameCount);

    Property getProperty() const { return _property; }
    int getBoneIndex() const { return _boneIndex; }

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event*>* events,
               const MixWeights& weights) override;
    void resetToSetup(Skeleton& skeleton) override;
    int getPropertyId() const override;

private:
    void pose(Bone& bone, const float* value, const MixWeights& weights) const;

    Property _property;
    int _boneIndex;
};

}  // namespace spine
