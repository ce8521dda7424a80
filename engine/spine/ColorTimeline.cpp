#include "spine/ColorTimeline.h"

#include "spine/Bone.h"
#include "spine/Skeleton.h"
#include "spine/Slot.h"
#include "spine/SlotData.h"

namespace spine {

void ColorTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event*>*, MixBlend blend)
{
    Slot& slot = *skeleton.getSlots()[_slotIndex];
    if (!slot.getBone().isActive()) {
        return;
    }
    if (isBeforeFirstKey(time)) {
        if (blend != MixBlend::Replace) {
            resetToSetup(skeleton);
        }
        return;
    }
    float rgba[4];
    sample(time, rgba, false);
    slot.color = Color(rgba[0], rgba[1], rgba[2], rgba[3]).clamp();
}

void ColorTimeline::resetToSetup(Skeleton& skeleton)
{
    Slot& slot = *skeleton.getSlots()[_slotIndex];
    slot.color = slot.getData().color;
}

}  // namespace spine
