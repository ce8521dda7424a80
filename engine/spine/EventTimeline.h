#pragma once
#include <memory>

#include "spine/Event.h"
#include "spine/Timeline.h"

namespace spine {

// Fires events at their times; poses nothing.
class EventTimeline : public Timeline {
public:
    explicit EventTimeline(int frameCount);

    void setFrame(int frame, std::unique_ptr<Event> event);
    const std::vector<std::unique_ptr<Event>>& getEvents() const { return _events; }

    // Appends the events keyed in (lastTime, time]. When lastTime > time the animation has
    // looped: the events after lastTime come first, then those from the start up to time.
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event*>* events,
               const MixWeights& weights) override;
    void resetToSetup(Skeleton&) override {}
    float getDuration() const override { return _times.empty() ? 0 : _times.back(); }
    int getPropertyId() const override { return makePropertyId(TimelineType::Event, 0); }

private:
    std::vector<float> _times;
    std::vector<std::unique_ptr<Event>> _events;
};

}  // namespace spine
