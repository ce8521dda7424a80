/*
 * Samples four RGBA values per key, clamps them, and mixes them into the slot's colour against the
 * setup colour, component by component.
 */
#include "spine/ColorTimeline.h"

#include "spine/Bone.h"
#include "spine/Skeleton.h"
#include "spine/Slot.h"
#include "spine/SlotData.h"

namespace spine {

void ColorTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event*>*, const MixWeights& weights)
{
    Slot& slot = *skeleton.getSlots()[_slotIndex];
    if (!slot.getBone().isActive()) {
        return;
    }
    const Color& setup = slot.getData().color;
    // Before the first key the target stays the setup colour, so with setupBelow the mix moves
    // toward setup.
    Color keyed = setup;
    if (isBeforeFirstKey(time)) {
        if (!weights.setupBelow) {
            return;
        }
    } else {
        float rgba[4];
        sample(time, rgba, false);
        keyed = Color(rgba[0], rgba[1], rgba[2], rgba[3]).clamp();
    }
    Color& color = slot.color;
    // Clamped again so the stored colour stays in 0..1 whatever the weights.
    color = Color(mixValue(color.r, setup.r, keyed.r, weights), mixValue(color.g, setup.g, keyed.g, weights),
                  mixValue(color.b, setup.b, keyed.b, weights), mixValue(color.a, setup.a, keyed.a, weights))
                .clamp();
}

void ColorTimeline::resetToSetup(Skeleton& skeleton)
{
    Slot& slot = *skeleton.getSlots()[_slotIndex];
    slot.color = slot.getData().color;
}

}  // namespace spine
