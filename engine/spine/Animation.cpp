/*
 * Holds an animation's timelines and their property ids. The ids are sorted once in the
 * constructor so that keysProperty can binary-search them. apply wraps looping times and hands
 * both times to each timeline in order.
 */
#include "spine/Animation.h"

#include <algorithm>
#include <cmath>

namespace spine {

Animation::Animation(const std::string& name, std::vector<std::unique_ptr<Timeline>> timelines, float duration)
    : _name(name), _timelines(std::move(timelines)), _duration(duration)
{
    for (const auto& timeline : _timelines) {
        _propertyIds.push_back(timeline->getPropertyId());
    }
    std::sort(_propertyIds.begin(), _propertyIds.end());
}

void Animation::apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<Event*>* events,
                      const MixWeights& weights) const
{
    if (loop && _duration != 0) {
        time = std::fmod(time, _duration);
        // Only a positive lastTime wraps. With duration 2, lastTime 5 becomes 1, while -1 passes
        // through unchanged.
        if (lastTime > 0) {
            lastTime = std::fmod(lastTime, _duration);
        }
    }
    for (const auto& timeline : _timelines) {
        timeline->apply(skeleton, lastTime, time, events, weights);
    }
}

bool Animation::keysProperty(int propertyId) const
{
    return std::binary_search(_propertyIds.begin(), _propertyIds.end(), propertyId);
}

}  // namespace spine
