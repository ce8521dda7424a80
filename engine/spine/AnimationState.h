#pragma once
#include <memory>
#include <string>
#include <vector>

#include "spine/AnimationStateData.h"
#include "spine/TrackEntry.h"

namespace spine {

class Skeleton;
class SkeletonData;

// Plays animations on numbered tracks, queues follow-ups and tells listeners what happened.
// Higher tracks are applied over lower ones. Changing animation cross-fades over the mix time
// the state data gives for the pair: the old entry keeps playing while it fades out, and ends
// when the fade is done. With no mix time the properties only the old animation keyed return at
// once to the setup pose (or to the pose of the tracks below), and the old entry ends a frame later.
class AnimationState {
public:
    explicit AnimationState(SkeletonData& data);
    // Frees every entry without notifying anyone.
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void update(float delta);
    // Poses the skeleton from every track; returns false when no track was applied.
    bool apply(Skeleton& skeleton);

    // Null when the animation is not in the skeleton data.
    TrackEntry* setAnimation(int trackIndex, const std::string& animationName, bool loop);
    TrackEntry* setAnimation(int trackIndex, Animation* animation, bool loop);
    // Queues after the track's last entry; `delay` <= 0 counts back from that entry's end, less
    // the mix time, so that the fade ends where the previous entry does.
    TrackEntry* addAnimation(int trackIndex, const std::string& animationName, bool loop, float delay);
    TrackEntry* addAnimation(int trackIndex, Animation* animation, bool loop, float delay);

    void clearTracks();
    void clearTrack(int trackIndex);
    TrackEntry* getCurrent(int trackIndex) const;

    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }

    // Called after each entry's own listener, for every entry.
    void setListener(const AnimationStateListener& listener) { _listener = listener; }

    // The mix times.
    AnimationStateData& getData() { return _data; }

private:
    struct Notification {
        EventType type;
        TrackEntry* entry;
        Event* event;
    };

    TrackEntry* newEntry(int trackIndex, Animation* animation, bool loop, TrackEntry* last);
    TrackEntry*& trackSlot(int trackIndex);
    void setCurrent(int trackIndex, TrackEntry* entry, bool interrupt);
    void updateMixingFrom(TrackEntry* to, float delta);
    void assignTimelineRoles();
    void applyEntry(Skeleton& skeleton, TrackEntry& entry, bool fadingOut);
    static MixWeights weightsFor(const TrackEntry& entry, const TrackEntry::TimelineRole& role);
    void queueEvents(TrackEntry& entry, float animationTime);
    void disposeNext(TrackEntry* entry);
    void queue(EventType type, TrackEntry* entry, Event* event = nullptr);
    void drain();
    void free(TrackEntry* entry);

    AnimationStateData _data;
    std::vector<TrackEntry*> _tracks;
    std::vector<std::unique_ptr<TrackEntry>> _entries;  // every entry not yet disposed
    std::vector<Event*> _firedEvents;
    std::vector<Notification> _notifications;
    bool _draining = false;
    bool _animationsChanged = false;  // entries started or ended since the roles were assigned
    float _timeScale = 1;
    AnimationStateListener _listener;
};

}  // namespace spine
