/*
 * Sets a slot's attachment from keyed names: apply finds the key in force through keyInForce and
 * looks the name up through the skeleton, while resetToSetup restores the slot's setup attachment.
 */
#include "spine/AttachmentTimeline.h"

#include "spine/Bone.h"
#include "spine/Skeleton.h"
#include "spine/Slot.h"
#include "spine/SlotData.h"

namespace spine {

AttachmentTimeline::AttachmentTimeline(int slotIndex, int frameCount)
    : _slotIndex(slotIndex), _times(static_cast<size_t>(frameCount)), _names(static_cast<size_t>(frameCount))
{}

void AttachmentTimeline::setFrame(int frame, float time, const std::optional<std::string>& attachmentName)
{
    // frame must be below the frameCount given to the constructor.
    _times[frame] = time;
    _names[frame] = attachmentName;
}

void AttachmentTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event*>*, const MixWeights& weights)
{
    Slot& slot = *skeleton.getSlots()[_slotIndex];
    // Slots on inactive bones keep whatever they show.
    if (!slot.getBone().isActive()) {
        return;
    }
    const int frame = keyInForce(skeleton, _times, time, weights);
    // A negative frame means no key applies, and the slot is left unchanged.
    if (frame < 0) {
        return;
    }
    const auto& name = _names[frame];
    // A present but empty name is still looked up; only a missing name clears the attachment.
    slot.setAttachment(name ? skeleton.getAttachment(_slotIndex, *name) : nullptr);
}

void AttachmentTimeline::resetToSetup(Skeleton& skeleton)
{
    Slot& slot = *skeleton.getSlots()[_slotIndex];
    const std::string& setupName = slot.getData().attachmentName;
    slot.setAttachment(setupName.empty() ? nullptr : skeleton.getAttachment(_slotIndex, setupName));
}

}  // namespace spine
