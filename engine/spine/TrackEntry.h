#pragma once
#include <functional>
#include <limits>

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
    TrackEntry* getMixingFrom() const { return _mixingFrom; }
    bool isComplete() const { return _trackTime >= _animationEnd - _animationStart; }

    // The time within the animation: wrapped when looping, held at the end otherwise.
    float getAnimationTime() const;

    void setListener(const AnimationStateListener& listener) { _listener = listener; }
    const AnimationStateListener& getListener() const { return _listener; }

private:
    friend class AnimationState;

    Animation* _animation = nullptr;
    TrackEntry* _next = nullptr;
    TrackEntry* _mixingFrom = nullptr;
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
    AnimationStateListener _listener;
};

}  // namespace spine
