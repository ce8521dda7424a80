// Skeleton reader under arbitrary text, against a small fixed atlas: it must give skeleton data
// or null; data it accepts must pose and play every animation (looping, across the loop point)
// without fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "spine/Animation.h"
#include "spine/AnimationState.h"
#include "spine/Atlas.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonJson.h"

namespace {

const char* const kAtlas =
    "page.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "a\n  rotate: false\n  xy: 0, 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: -1\n"
    "b\n  rotate: true\n  xy: 16, 0\n  size: 8, 16\n  orig: 32, 32\n  offset: 4, 4\n  index: -1\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static auto atlas = spine::Atlas::parse(kAtlas, "", nullptr);
    spine::SkeletonJson reader(atlas.get());
    auto skeletonData = reader.readSkeletonData(std::string(reinterpret_cast<const char*>(data), size));
    if (skeletonData == nullptr) {
        return 0;
    }
    spine::Skeleton skeleton(*skeletonData);
    spine::AnimationState state(*skeletonData);
    // Every change cross-fades, so the mixing code sees every file too.
    state.getData().setDefaultMix(0.5f);
    for (const auto& animation : skeletonData->getAnimations()) {
        state.setAnimation(0, animation.get(), true);
        state.addAnimation(1, animation.get(), false, 0.1f);
        for (int frame = 0; frame < 8; ++frame) {
            state.update(0.3f);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
    }
    return 0;
}
