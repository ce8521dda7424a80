#pragma once
#include <memory>
#include <string>
#include <vector>

#include "spine/Timeline.h"

namespace spine {

// A named set of timelines. Its duration is the time of its last key.
class Animation {
public:
    Animation(const std::string& name, std::vector<std::unique_ptr<Timeline>> timelines, float duration);

    const std::string& getName() const { return _name; }
    float getDuration() const { return _duration; }
    const std::vector<std::unique_ptr<Timeline>>& getTimelines() const { return _timelines; }

    // Poses the skeleton at `time`, every timeline with the same weights; a looping animation
    // wraps both times into its duration.
    void apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<Event*>* events,
               const MixWeights& weights = MixWeights()) const;
    // Whether one of the timelines poses the property (see Timeline::getPropertyId).
    bool keysProperty(int propertyId) const;

private:
    std::string _name;
    std::vector<std::unique_ptr<Timeline>> _timelines;
    std::vector<int> _propertyIds;  // sorted
    float _duration;
};

}  // namespace spine
