#pragma once
#include "spine/Timeline.h"

namespace spine {

// Keys a slot's tint (absolute RGBA, not multiplied with the setup colour).
class ColorTimeline : public CurveTimeline {
public:
    ColorTimeline(int slotIndex, int frameCount) : CurveTimeline(frameCount, 4), _slotIndex(slotIndex) {}

    int getSlotIndex() const { return _slotIndex; }

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event*>* events,
               const MixWeights& weights) override;
    void resetToSetup(Skeleton& skeleton) override;
    int getPropertyId() const override { return makePropertyId(TimelineType::Color, _slotIndex); }

private:
    int _slotIndex;
};

}  // namespace spine
