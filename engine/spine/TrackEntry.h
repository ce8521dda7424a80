#pragma once
#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "spine/Timeline.h"

namespace spine {

class Animation;
class AnimationState;
class Event;
class TrackEntry;

enum EventType {
    EventType_Start,
    EventType_Interrupt,
    EventType_End,
    EventType_Complete,
    EventType_Dispose,
    EventType_Event,
};

// Told of a track entry's life: start, interrupt, complete, event, end, then dispose.
typedef std::function<void(AnimationState* state, EventType type, TrackEntry* entry, Event* event)>
    AnimationStateListener;

// One animation played on a track of an AnimationState. The state owns it; after the dispose
// notification the pointer is no longer valid.
class TrackEntry {
public:
    Animation* getAnimation() const { return _animation; }
    int getTrackIndex() const { return _trackIndex; }
    bool getLoop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    float getDelay() const { return _delay; }
    void setDelay(float delay) { _delay = delay; }
    float getTrackTime() const { return _trackTime; }
    void setTrackTime(float time) { _trackTime = time; }
    float getTrackEnd() const { return _trackEnd; }
    void setTrackEnd(float time) { _trackEnd = time; }
    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }
    float getAnimationStart() const { return _animationStart; }
    float getAnimationEnd() const { return _animationEnd; }
    float getAnimationLast() const { return _animationLast; }
    TrackEntry* getNext() const { return _next; }
    // The entry this one is cross-fading from, and the one fading in over this one.
    TrackEntry* getMixingFrom() const { return _mixingFrom; }
    TrackEntry* getMixingTo() const { return _mixingTo; }
    // How long this entry takes to fade in over the one before it: the animation state data's
    // time for the pair when the entry is set or queued; may be changed until the fade starts.
    // 0 or less switches at once.
    float getMixDuration() const { return _mixDuration; }
    void setMixDuration(float seconds) { _mixDuration = seconds; }
    // Seconds of the fade done so far.
    float getMixTime() const { return _mixTime; }
    void setMixTime(float seconds) { _mixTime = seconds; }
    bool isComplete() const { return _trackTime >= _animationEnd - _animationStart; }

    // The time within the animation: wrapped when looping, held at the end otherwise.
    float getAnimationTime() const;

    void setListener(const AnimationStateListener& listener) { _listener = listener; }
    const AnimationStateListener& getListener() const { return _listener; }

private:
    friend class AnimationState;

    // How one of the animation's timelines shares its property with the other entries.
    struct TimelineRole {
        TimelineType type = TimelineType::Event;
        bool lowerTrackKeys = false;       // a lower track poses the property too
        bool olderEntryKeys = false;       // an entry this one fades out of keys it too
        TrackEntry* nextKeying = nullptr;  // the first entry fading in after this one that keys it
    };

    // How far this entry has faded in: 1 once done, or when it fades from nothing.
    float mixProgress() const
    {
        return _mixingFrom == nullptr || _mixDuration <= 0 ? 1 : std::min(1.0f, _mixTime / _mixDuration);
    }

    Animation* _animation = nullptr;
    TrackEntry* _next = nullptr;
    TrackEntry* _mixingFrom = nullptr;
    TrackEntry* _mixingTo = nullptr;
    int _trackIndex = 0;
    bool _loop = false;
    float _delay = 0;
    float _trackTime = 0;
    float _trackLast = -1;
    float _nextTrackLast = -1;
    float _trackEnd = std::numeric_limits<float>::max();
    float _timeScale = 1;
    float _animationStart = 0;
    float _animationEnd = 0;
    float _animationLast = -1;
    float _nextAnimationLast = -1;
    float _mixTime = 0;
    float _mixDuration = 0;
    bool _appliedFadedOut = false;             // last applied while the entry fading in over it was all in
    std::vector<TimelineRole> _timelineRoles;  // one per timeline, in the animation's order
    AnimationStateListener _listener;
};

}  // namespace spine
