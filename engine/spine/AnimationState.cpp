#include "spine/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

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

TrackEntry* AnimationState::newEntry(int trackIndex, Animation* animation, bool loop, TrackEntry* last)
{
    _entries.push_back(std::make_unique<TrackEntry>());
    TrackEntry* entry = _entries.back().get();
    entry->_trackIndex = trackIndex;
    entry->_animation = animation;
    entry->_loop = loop;
    entry->_animationEnd = animation->getDuration();
    entry->_mixDuration = last == nullptr ? 0 : _data.getMix(last->_animation, animation);
    return entry;
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const std::string& animationName, bool loop)
{
    Animation* animation = _data.getSkeletonData().findAnimation(animationName);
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
            if (current->_mixingFrom != nullptr) {
                current->_mixingFrom->_mixingTo = nullptr;
            }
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
    Animation* animation = _data.getSkeletonData().findAnimation(animationName);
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
            // Counted back from the end of the previous entry (of its current loop, if looping),
            // less the mix time, so that the fade is done as the previous entry ends.
            const float duration = last->_animationEnd - last->_animationStart;
            if (duration != 0) {
                delay += last->_loop ? duration * (1 + std::floor(last->_trackTime / duration))
                                     : std::max(duration, last->_trackTime);
                delay -= entry->_mixDuration;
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
        from->_mixingTo = entry;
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

        updateMixingFrom(current, delta);
        current->_trackTime += currentDelta;
    }
    drain();
}

// The entries being replaced keep playing while they fade out. One leaves once it has been
// applied with the entry after it all faded in (so it shows no more); with no fade that is the
// frame after the change.
void AnimationState::updateMixingFrom(TrackEntry* to, float delta)
{
    TrackEntry* from = to->_mixingFrom;
    if (from == nullptr) {
        return;
    }
    updateMixingFrom(from, delta);
    from->_animationLast = from->_nextAnimationLast;
    from->_trackLast = from->_nextTrackLast;
    if (to->_mixTime > 0 && to->_mixTime >= to->_mixDuration && from->_appliedFadedOut) {
        to->_mixingFrom = from->_mixingFrom;
        if (from->_mixingFrom != nullptr) {
            from->_mixingFrom->_mixingTo = to;
        }
        queue(EventType_End, from);
        return;
    }
    from->_trackTime += delta * from->_timeScale;
    to->_mixTime += delta;
}

bool AnimationState::apply(Skeleton& skeleton)
{
    if (_animationsChanged) {
        _animationsChanged = false;
        assignTimelineRoles();
    }
    bool applied = false;
    for (TrackEntry* current : _tracks) {
        if (current == nullptr || current->_delay > 0) {
            continue;
        }
        applied = true;
        // Oldest first: each entry fades in over those before it.
        TrackEntry* entry = current;
        while (entry->_mixingFrom != nullptr) {
            entry = entry->_mixingFrom;
        }
        for (; entry != current; entry = entry->_mixingTo) {
            applyEntry(skeleton, *entry, true);
        }
        applyEntry(skeleton, *current, false);
    }
    drain();
    return applied;
}

// Works out, for every timeline of every entry on the tracks, who else poses its property:
// lower tracks (then it blends over their pose instead of the setup pose), older entries of its
// own track (then it fades from their pose), newer ones (then it may hold its value for them
// to fade from).
void AnimationState::assignTimelineRoles()
{
    std::unordered_set<int> keyedBelow;
    for (TrackEntry* current : _tracks) {
        if (current == nullptr) {
            continue;
        }
        TrackEntry* oldest = current;
        while (oldest->_mixingFrom != nullptr) {
            oldest = oldest->_mixingFrom;
        }
        for (TrackEntry* entry = oldest; entry != nullptr; entry = entry->_mixingTo) {
            const auto& timelines = entry->_animation->getTimelines();
            entry->_timelineRoles.assign(timelines.size(), TrackEntry::TimelineRole());
            for (size_t i = 0; i < timelines.size(); ++i) {
                const int property = timelines[i]->getPropertyId();
                TrackEntry::TimelineRole& role = entry->_timelineRoles[i];
                role.type = timelineTypeOf(property);
                role.lowerTrackKeys = keyedBelow.count(property) != 0;
                for (TrackEntry* older = entry->_mixingFrom; older != nullptr && !role.olderEntryKeys;
                     older = older->_mixingFrom) {
                    role.olderEntryKeys = older->_animation->keysProperty(property);
                }
                for (TrackEntry* newer = entry->_mixingTo; newer != nullptr && role.nextKeying == nullptr;
                     newer = newer->_mixingTo) {
                    if (newer->_animation->keysProperty(property)) {
                        role.nextKeying = newer;
                    }
                }
            }
        }
        for (TrackEntry* entry = oldest; entry != nullptr; entry = entry->_mixingTo) {
            for (const auto& timeline : entry->_animation->getTimelines()) {
                keyedBelow.insert(timeline->getPropertyId());
            }
        }
    }
}

// Poses the skeleton from one entry of a track. An entry fading out fires no event keys (its
// `complete` is still told while it fades); its attachments and draw order switch to the new
// entry's as soon as the fade starts, since they cannot blend: what no newer entry keys goes back
// to the setup pose at once.
void AnimationState::applyEntry(Skeleton& skeleton, TrackEntry& entry, bool fadingOut)
{
    const float animationTime = entry.getAnimationTime();
    const auto& timelines = entry._animation->getTimelines();
    for (size_t i = 0; i < timelines.size(); ++i) {
        Timeline& timeline = *timelines[i];
        const TrackEntry::TimelineRole& role = entry._timelineRoles[i];
        switch (role.type) {
        case TimelineType::Event:
            if (!fadingOut) {
                timeline.apply(skeleton, entry._animationLast, animationTime, &_firedEvents, MixWeights());
            }
            break;
        case TimelineType::Attachment:
        case TimelineType::DrawOrder:
            if (!fadingOut) {
                timeline.apply(skeleton, entry._animationLast, animationTime, nullptr,
                               MixWeights{0, 1, !role.lowerTrackKeys});
            } else if (!role.lowerTrackKeys && role.nextKeying == nullptr) {
                timeline.resetToSetup(skeleton);
            }
            break;
        default: timeline.apply(skeleton, entry._animationLast, animationTime, nullptr, weightsFor(entry, role)); break;
        }
    }
    if (fadingOut) {
        entry._appliedFadedOut = entry._mixingTo->mixProgress() >= 1;
        if (entry._mixingTo->_mixDuration > 0) {
            queueEvents(entry, animationTime);
        }
    } else {
        queueEvents(entry, animationTime);
    }
    _firedEvents.clear();
    entry._nextAnimationLast = animationTime;
    entry._nextTrackLast = entry._trackTime;
}

// The weights of one timeline of an entry. Following the entry fading in over it (and so on), the
// pose is folded entry by entry: each newer entry moves it the fraction it has faded in towards
// its own value, or towards what lies below (the setup pose or lower tracks) for what it does not
// key. So an entry takes its own fraction, less what the newer entries not keying the property
// pull back towards what lies below; the first newer entry that keys the property fades from it.
MixWeights AnimationState::weightsFor(const TrackEntry& entry, const TrackEntry::TimelineRole& role)
{
    const float fadedIn = entry.mixProgress();
    float kept = 1;
    for (const TrackEntry* newer = entry._mixingTo; newer != role.nextKeying; newer = newer->_mixingTo) {
        kept *= 1 - newer->mixProgress();
    }
    MixWeights weights;
    weights.take = fadedIn * kept;
    weights.setupBelow = !role.lowerTrackKeys;
    if (role.lowerTrackKeys) {
        // Over a lower track's pose, which is only known as the current value. Exact unless
        // two older entries of this track key the property and a newer one does not.
        weights.keep = 1 - weights.take;
    } else if (role.olderEntryKeys) {
        weights.keep = (1 - fadedIn) * kept;
    } else {
        weights.keep = 0;
    }
    return weights;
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
    const bool complete = entry._loop ? duration == 0 || trackLastWrapped > std::fmod(entry._trackTime, duration)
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
        from->_mixingTo = nullptr;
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
    // An entry starting or ending changes who shares which property.
    if (type == EventType_Start || type == EventType_End) {
        _animationsChanged = true;
    }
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
