/*
 * Owns attachments keyed by slot index and name and lends out raw pointers to them. attachAll
 * swaps a slot only when it shows the old skin's exact attachment and this skin has one under the
 * same key.
 */
#include "spine/Skin.h"

#include "spine/Skeleton.h"
#include "spine/Slot.h"

namespace spine {

void Skin::setAttachment(int slotIndex, const std::string& name, std::unique_ptr<RegionAttachment> attachment)
{
    _attachments[{slotIndex, name}] = std::move(attachment);
}

RegionAttachment* Skin::getAttachment(int slotIndex, const std::string& name) const
{
    const auto found = _attachments.find({slotIndex, name});
    return found == _attachments.end() ? nullptr : found->second.get();
}

void Skin::attachAll(Skeleton& skeleton, const Skin& oldSkin) const
{
    for (const auto& [key, attachment] : oldSkin._attachments) {
        Slot& slot = *skeleton.getSlots()[key.first];
        // Pointer comparison leaves slots that show another skin's attachment, or none, untouched.
        if (slot.getAttachment() == attachment.get()) {
            if (RegionAttachment* replacement = getAttachment(key.first, key.second)) {
                slot.setAttachment(replacement);
            }
        }
    }
}

}  // namespace spine
