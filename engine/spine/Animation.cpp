#include "spine/Animation.h"

#include <cmath>

namespace spine {

Animation::Animation(const std::string& name, std::vector<std::unique_ptr<Timeline>> timelines, float duration)
    : _name(name), _timelines(std::move(timelines)), _duration(duration)
{
}

void Animation::apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<Event*>* events,
                      MixBlend blend) const
{
    if (loop && _duration != 0) {
        time = std::fmod(time, _duration);
        if (lastTime > 0) {
            lastTime = std::fmod(lastTime, _duration);
        }
    }
    for (const auto& timeline : _timelines) {
        timeline->apply(skeleton, lastTime, time, events, blend);
    }
}

void Animation::resetToSetup(Skeleton& skeleton) const
{
    for (const auto& timeline : _timelines) {
        timeline->resetToSetup(skeleton);
    }
}

}  // namespace spine
