#pragma once
#include <optional>
#include <string>

#include "spine/Timeline.h"

namespace spine {

// Keys which attachment a slot shows; each key holds until the next. No name hides the slot.
class AttachmentTimeline : public Timeline {
public:
    AttachmentTimeline(int slotIndex, int frameCount);

    int getSlotIndex() const { return _slotIndex; }
    void setFrame(int frame, float time, const std::optional<std::string>& attachmentName);

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event*>* events,
               const MixWeights& weights) override;
    void resetToSetup(Skeleton& skeleton) override;
    float getDuration() const override { return _times.empty() ? 0 : _times.back(); }
    int getPropertyId() const override { return makePropertyId(TimelineType::Attachment, _slotIndex); }

private:
    int _slotIndex;
    std::vector<float> _times;
    std::vector<std::optional<std::string>> _names;
};

}  // namespace spine
