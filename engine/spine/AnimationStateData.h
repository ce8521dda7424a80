#pragma once
#include <map>
#include <string>
#include <utility>

namespace spine {

class Animation;
class SkeletonData;

// How long the change from one animation to another cross-fades, per pair of animations.
class AnimationStateData {
public:
    explicit AnimationStateData(SkeletonData& skeletonData) : _skeletonData(skeletonData) {}

    SkeletonData& getSkeletonData() const { return _skeletonData; }

    // The time used for pairs without a time of their own; 0 switches at once.
    float getDefaultMix() const { return _defaultMix; }
    void setDefaultMix(float seconds) { _defaultMix = seconds; }

    // Logs and changes nothing when either name is not an animation of the skeleton.
    void setMix(const std::string& fromName, const std::string& toName, float seconds);
    void setMix(Animation* from, Animation* to, float seconds);
    float getMix(Animation* from, Animation* to) const;

private:
    SkeletonData& _skeletonData;
    float _defaultMix = 0;
    std::map<std::pair<const Animation*, const Animation*>, float> _mixes;
};

}  // namespace spine
