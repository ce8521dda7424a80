/*
 * Stores cross-fade times per ordered pair of animations in a map. getMix falls back to the
 * default mix, and the name overload of setMix first resolves names through the skeleton data.
 */
#include "spine/AnimationStateData.h"

#include "base/CCConsole.h"
#include "spine/SkeletonData.h"

namespace spine {

void AnimationStateData::setMix(const std::string& fromName, const std::string& toName, float seconds)
{
    Animation* from = _skeletonData.findAnimation(fromName);
    Animation* to = _skeletonData.findAnimation(toName);
    if (from == nullptr || to == nullptr) {
        cocos2d::log("Spine: cannot set a mix, animation not found: %s", (from == nullptr ? fromName : toName).c_str());
        return;
    }
    setMix(from, to, seconds);
}

void AnimationStateData::setMix(Animation* from, Animation* to, float seconds)
{
    if (from == nullptr || to == nullptr) {
        return;
    }
    // The pair is ordered, so A to B and B to A are separate entries. Setting a pair again
    // overwrites its time.
    _mixes[{from, to}] = seconds;
}

float AnimationStateData::getMix(Animation* from, Animation* to) const
{
    const auto found = _mixes.find({from, to});
    return found != _mixes.end() ? found->second : _defaultMix;
}

}  // namespace spine
