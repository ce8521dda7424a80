/*
 * Stores event keys in parallel arrays of times and owned events. On apply, it appends to the
 * caller's list the events whose keys fall in the span just played, splitting a looped span into
 * its tail and its head.
 */
#include "spine/EventTimeline.h"

#include <limits>

namespace spine {

EventTimeline::EventTimeline(int frameCount)
    : _times(static_cast<size_t>(frameCount)), _events(static_cast<size_t>(frameCount))
{}

void EventTimeline::setFrame(int frame, std::unique_ptr<Event> event)
{
    _times[frame] = event->getTime();
    _events[frame] = std::move(event);
}

void EventTimeline::apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event*>* events,
                          const MixWeights& weights)
{
    if (events == nullptr || _times.empty()) {
        return;
    }
    if (lastTime > time) {
        apply(skeleton, lastTime, std::numeric_limits<float>::max(), events, weights);
        // Once the tail up to the end has been collected, -1 makes the head pass start from the
        // first key, including one at time 0.
        lastTime = -1;
    } else if (lastTime >= _times.back()) {
        return;
    }
    if (time < _times.front()) {
        return;
    }
    // First key after lastTime (keys at lastTime itself fired the previous frame).
    size_t frame = static_cast<size_t>(lastKeyAtOrBefore(_times, lastTime) + 1);
    for (; frame < _times.size() && _times[frame] <= time; ++frame) {
        events->push_back(_events[frame].get());
    }
}

}  // namespace spine
