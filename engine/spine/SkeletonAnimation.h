#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "2d/CCNode.h"
#include "renderer/CCTrianglesCommand.h"
#include "spine/AnimationState.h"

namespace spine {

class Atlas;
class Animation;
class Event;
class Skeleton;
class SkeletonData;
class TextureLoader;

typedef std::function<void(TrackEntry* entry)> StartListener;
typedef std::function<void(TrackEntry* entry)> InterruptListener;
typedef std::function<void(TrackEntry* entry)> EndListener;
typedef std::function<void(TrackEntry* entry)> DisposeListener;
typedef std::function<void(TrackEntry* entry)> CompleteListener;
typedef std::function<void(TrackEntry* entry, Event* event)> EventListener;

// A skeleton animated and drawn as a node. The root bone's origin is the node's position;
// the node's colour and opacity tint the whole skeleton. Updated every frame while running.
class SkeletonAnimation : public cocos2d::Node {
public:
    // Throws SpineException when the skeleton or its atlas is missing or unreadable.
    static SkeletonAnimation* createWithJsonFile(const std::string& skeletonJsonFile, const std::string& atlasFile,
                                                 float scale = 1);

    void onEnter() override;
    void update(float deltaTime) override;
    void draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t transformFlags) override;

    // Null (with a log line) when there is no animation of that name.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    Animation* findAnimation(const std::string& name) const;
    // How long the change from one animation to the other cross-fades; logs and changes nothing
    // when either name is unknown.
    void setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration);
    TrackEntry* getCurrent(int trackIndex = 0);
    void clearTracks();
    void clearTrack(int trackIndex = 0);

    void setStartListener(const StartListener& listener) { _startListener = listener; }
    void setInterruptListener(const InterruptListener& listener) { _interruptListener = listener; }
    void setEndListener(const EndListener& listener) { _endListener = listener; }
    void setDisposeListener(const DisposeListener& listener) { _disposeListener = listener; }
    void setCompleteListener(const CompleteListener& listener) { _completeListener = listener; }
    void setEventListener(const EventListener& listener) { _eventListener = listener; }

    // False when the skeleton has no skin of that name.
    bool setSkin(const std::string& skinName);
    void setToSetupPose();
    // Multiplies the time every update advances the animations by.
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    Skeleton* getSkeleton() const { return _skeleton.get(); }
    AnimationState* getState() const { return _state.get(); }

    // What the last draw queued: quads, and draw commands (one per run of texture and blend).
    size_t getLastDrawnQuadCount() const { return _lastQuadCount; }
    size_t getLastCommandCount() const { return _lastCommandCount; }

protected:
    SkeletonAnimation();
    ~SkeletonAnimation() override;

private:
    struct Batch {
        void* texture;
        cocos2d::BlendFunc blend;
        size_t firstVertex, vertexCount, firstIndex, indexCount;
    };

    void initWithJsonFile(const std::string& skeletonJsonFile, const std::string& atlasFile, float scale);
    void onStateEvent(EventType type, TrackEntry* entry, Event* event);
    void buildGeometry();

    // Declared in the order they depend on each other; destroyed in reverse.
    std::unique_ptr<TextureLoader> _textureLoader;
    std::unique_ptr<Atlas> _atlas;
    std::unique_ptr<SkeletonData> _data;
    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<AnimationState> _state;

    float _timeScale = 1;
    bool _firstDraw = true;

    StartListener _startListener;
    InterruptListener _interruptListener;
    EndListener _endListener;
    DisposeListener _disposeListener;
    CompleteListener _completeListener;
    EventListener _eventListener;

    std::vector<cocos2d::V3F_C4B_T2F> _vertices;
    std::vector<unsigned short> _indices;
    std::vector<Batch> _batches;
    std::vector<cocos2d::TrianglesCommand> _commands;
    size_t _lastQuadCount = 0;
    size_t _lastCommandCount = 0;
};

}  // namespace spine
