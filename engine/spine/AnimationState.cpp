#include "spine/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "base/CCConsole.h"
#include "spine/Animation.h"
#include "spine/Event.h"
#include "spine/SkeletonData.h"

namespace spine {

float TrackEntry::getAnimationTime() const
{
    if (_loop) {
        const float duration = _animationEnd - _animationStart;
        return duration == 0 ? _animationStart : std::fmod(_trackTime, duration) + _animationStart;
    }
    return std::min(_trackTime + _animationStart, _animationEnd);
}

AnimationState::AnimationState(SkeletonData& data) : _data(data) {}

AnimationState::~AnimationState() = default;

TrackEntry*& AnimationState::trackSlot(int trackIndex)
{
    if (static_cast<size_t>(trackIndex) >= _tracks.size()) {
        _tracks.resize(static_cast<size_t>(trackIndex) + 1, nullptr);
    }
    return _tracks[static_cast<size_t>(trackIndex)];
}

TrackEntry* AnimationState::getCurrent(int trackIndex) const
{
    return trackIndex >= 0 && static_cast<size_t>(trackIndex) < _tracks.size() ? _tracks[trackIndex] : nullptr;
}

TrackEntry* AnimationState::newEntry(int trackIndex, Animation* animation, bool loop, TrackEntry*)
{
    _entries.push_back(std::make_unique<TrackEntry>());
    TrackEntry* entry = _entries.back().get();
    entry->_trackIndex = trackIndex;
    entry->_animation = animation;
    entry->_loop = loop;
    entry->_animationEnd = animation->getDuration();
    return entry;
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const std::string& animationName, bool loop)
{
    Animation* animation = _data.findAnimation(animationName);
    if (animation == nullptr) {
        cocos2d::log("Spine: animation not found: %s", animationName.c_str());
        return nullptr;
    }
    return setAnimation(trackIndex, animation, loop);
}

TrackEntry* AnimationState::setAnimation(int trackIndex, Animation* animation, bool loop)
{
    if (animation == nullptr || trackIndex < 0) {
        return nullptr;
    }
    bool interrupt = true;
    TrackEntry* current = trackSlot(trackIndex);
    if (current != nullptr) {
        if (current->_nextTrackLast == -1) {
            // Never applied: nothing to mix out, so it ends at once.
            trackSlot(trackIndex) = current->_mixingFrom;
            queue(EventType_Interrupt, current);
            queue(EventType_End, current);
            disposeNext(current);
            current = current->_mixingFrom;
            interrupt = false;
        } else {
            disposeNext(current);
        }
    }
    TrackEntry* entry = newEntry(trackIndex, animation, loop, current);
    setCurrent(trackIndex, entry, interrupt);
    drain();
    return entry;
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const std::string& animationName, bool loop, float delay)
{
    Animation* animation = _data.findAnimation(animationName);
    if (animation == nullptr) {
        cocos2d::log("Spine: animation not found: %s", animationName.c_str());
        return nullptr;
    }
    return addAnimation(trackIndex, animation, loop, delay);
}

TrackEntry* AnimationState::addAnimation(int trackIndex, Animation* animation, bool loop, float delay)
{
    if (animation == nullptr || trackIndex < 0) {
        return nullptr;
    }
    TrackEntry* last = trackSlot(trackIndex);
    while (last != nullptr && last->_next != nullptr) {
        last = last->_next;
    }
    TrackEntry* entry = newEntry(trackIndex, animation, loop, last);
    if (last == nullptr) {
        setCurrent(trackIndex, entry, true);
        drain();
    } else {
        last->_next = entry;
        if (delay <= 0) {
            // Counted back from the end of the previous entry (of its current loop, if looping).
            const float duration = last->_animationEnd - last->_animationStart;
            if (duration != 0) {
                delay += last->_loop ? duration * (1 + std::floor(last->_trackTime / duration))
                                     : std::max(duration, last->_trackTime);
            } else {
                delay = last->_trackTime;
            }
        }
    }
    entry->_delay = delay;
    return entry;
}

void AnimationState::setCurrent(int trackIndex, TrackEntry* entry, bool interrupt)
{
    TrackEntry* from = trackSlot(trackIndex);
    trackSlot(trackIndex) = entry;
    if (from != nullptr) {
        if (interrupt) {
            queue(EventType_Interrupt, from);
        }
        from->_next = nullptr;
        entry->_mixingFrom = from;
        entry->_mixTime = 0;
    }
    queue(EventType_Start, entry);
}

void AnimationState::update(float delta)
{
    delta *= _timeScale;
    for (size_t i = 0; i < _tracks.size(); ++i) {
        TrackEntry* current = _tracks[i];
        if (current == nullptr) {
            continue;
        }
        current->_animationLast = current->_nextAnimationLast;
        current->_trackLast = current->_nextTrackLast;
        float currentDelta = delta * current->_timeScale;

        if (current->_delay > 0) {
            current->_delay -= currentDelta;
            if (current->_delay > 0) {
                continue;
            }
            currentDelta = -current->_delay;
            current->_delay = 0;
        }

        TrackEntry* next = current->_next;
        if (next != nullptr) {
            // The queued entry starts once the time it waits for has been reached, keeping the
            // time left over.
            const float nextTime = current->_trackLast - next->_delay;
            if (nextTime >= 0) {
                next->_delay = 0;
                next->_trackTime +=
                    current->_timeScale == 0 ? 0 : (nextTime / current->_timeScale + delta) * next->_timeScale;
                current->_trackTime += currentDelta;
                setCurrent(static_cast<int>(i), next, true);
                for (TrackEntry* mixing = next; mixing->_mixingFrom != nullptr; mixing = mixing->_mixingFrom) {
                    mixing->_mixTime += delta;
                }
                continue;
            }
        } else if (current->_trackLast >= current->_trackEnd && current->_mixingFrom == nullptr) {
            _tracks[i] = nullptr;
            queue(EventType_End, current);
            disposeNext(current);
            continue;
        }

        if (current->_mixingFrom != nullptr && updateMixingFrom(current, delta)) {
            TrackEntry* from = current->_mixingFrom;
            current->_mixingFrom = nullptr;
            for (; from != nullptr; from = from->_mixingFrom) {
                queue(EventType_End, from);
            }
        }
        current->_trackTime += currentDelta;
    }
    drain();
}

// The entries being replaced stay one applied frame (they bring their properties back to the
// setup pose), then end. Returns true when the whole chain has ended.
bool AnimationState::updateMixingFrom(TrackEntry* to, float delta)
{
    TrackEntry* from = to->_mixingFrom;
    if (from == nullptr) {
        return true;
    }
    const bool finished = updateMixingFrom(from, delta);
    from->_animationLast = from->_nextAnimationLast;
    from->_trackLast = from->_nextTrackLast;
    if (to->_mixTime > 0) {
        to->_mixingFrom = from->_mixingFrom;
        queue(EventType_End, from);
        return finished;
    }
    from->_trackTime += delta * from->_timeScale;
    to->_mixTime += delta;
    return false;
}

bool AnimationState::apply(Skeleton& skeleton)
{
    bool applied = false;
    for (size_t i = 0; i < _tracks.size(); ++i) {
        TrackEntry* current = _tracks[i];
        if (current == nullptr || current->_delay > 0) {
            continue;
        }
        applied = true;
        for (TrackEntry* from = current->_mixingFrom; from != nullptr; from = from->_mixingFrom) {
            // Only the first track falls back to the setup pose; higher ones leave the tracks below.
            if (i == 0) {
                from->_animation->resetToSetup(skeleton);
            }
            from->_nextAnimationLast = from->getAnimationTime();
            from->_nextTrackLast = from->_trackTime;
        }
        applyTrack(skeleton, *current, static_cast<int>(i));
    }
    drain();
    return applied;
}

void AnimationState::applyTrack(Skeleton& skeleton, TrackEntry& entry, int trackIndex)
{
    const float animationTime = entry.getAnimationTime();
    entry._animation->apply(skeleton, entry._animationLast, animationTime, entry._loop, &_firedEvents,
                            trackIndex == 0 ? MixBlend::First : MixBlend::Replace);
    queueEvents(entry, animationTime);
    _firedEvents.clear();
    entry._nextAnimationLast = animationTime;
    entry._nextTrackLast = entry._trackTime;
}

// Events keyed before the loop point go out before `complete`, the rest after it.
void AnimationState::queueEvents(TrackEntry& entry, float animationTime)
{
    const float animationStart = entry._animationStart, animationEnd = entry._animationEnd;
    const float duration = animationEnd - animationStart;
    const float trackLastWrapped = duration == 0 ? 0 : std::fmod(entry._trackLast, duration);

    size_t i = 0;
    for (; i < _firedEvents.size(); ++i) {
        Event* event = _firedEvents[i];
        if (event->getTime() < trackLastWrapped) {
            break;
        }
        if (event->getTime() <= animationEnd) {
            queue(EventType_Event, &entry, event);
        }
    }
    const bool complete = entry._loop
                              ? duration == 0 || trackLastWrapped > std::fmod(entry._trackTime, duration)
                              : animationTime >= animationEnd && entry._animationLast < animationEnd;
    if (complete) {
        queue(EventType_Complete, &entry);
    }
    for (; i < _firedEvents.size(); ++i) {
        if (_firedEvents[i]->getTime() >= animationStart) {
            queue(EventType_Event, &entry, _firedEvents[i]);
        }
    }
}

void AnimationState::clearTracks()
{
    const bool wasDraining = _draining;
    _draining = true;
    for (size_t i = 0; i < _tracks.size(); ++i) {
        clearTrack(static_cast<int>(i));
    }
    _tracks.clear();
    _draining = wasDraining;
    drain();
}

void AnimationState::clearTrack(int trackIndex)
{
    TrackEntry* current = getCurrent(trackIndex);
    if (current == nullptr) {
        return;
    }
    queue(EventType_End, current);
    disposeNext(current);
    for (TrackEntry* entry = current; entry->_mixingFrom != nullptr;) {
        TrackEntry* from = entry->_mixingFrom;
        queue(EventType_End, from);
        entry->_mixingFrom = nullptr;
        entry = from;
    }
    _tracks[trackIndex] = nullptr;
    drain();
}

void AnimationState::disposeNext(TrackEntry* entry)
{
    for (TrackEntry* next = entry->_next; next != nullptr; next = next->_next) {
        queue(EventType_Dispose, next);
    }
    entry->_next = nullptr;
}

void AnimationState::queue(EventType type, TrackEntry* entry, Event* event)
{
    _notifications.push_back({type, entry, event});
}

// Tells the listeners, in order, everything queued so far. Listeners may start or queue
// animations; what they cause is told in the same pass.
void AnimationState::drain()
{
    if (_draining) {
        return;
    }
    _draining = true;
    for (size_t i = 0; i < _notifications.size(); ++i) {
        const Notification notification = _notifications[i];
        const auto notify = [this, &notification](EventType type) {
            // Copies: a listener may replace itself.
            const AnimationStateListener entryListener = notification.entry->_listener;
            if (entryListener) {
                entryListener(this, type, notification.entry, notification.event);
            }
            const AnimationStateListener stateListener = _listener;
            if (stateListener) {
                stateListener(this, type, notification.entry, notification.event);
            }
        };
        if (notification.type == EventType_End) {
            notify(EventType_End);
        }
        if (notification.type == EventType_End || notification.type == EventType_Dispose) {
            notify(EventType_Dispose);
            free(notification.entry);
        } else {
            notify(notification.type);
        }
    }
    _notifications.clear();
    _draining = false;
}

void AnimationState::free(TrackEntry* entry)
{
    const auto found = std::find_if(_entries.begin(), _entries.end(),
                                    [entry](const std::unique_ptr<TrackEntry>& owned) { return owned.get() == entry; });
    if (found != _entries.end()) {
        _entries.erase(found);
    }
}

}  // namespace spine
