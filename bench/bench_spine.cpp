// Cost per frame of a 40-bone skeleton: animation update (state, pose, world transforms), the
// same while two animations cross-fade, and draw (quads built and queued to the renderer).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "renderer/CCRenderer.h"
#include "spine/spine-cocos2dx.h"
#include "support/EngineBenchmarks.h"
#include "support/TempFolder.h"
#include "support/TestTextures.h"

namespace {

constexpr int kBones = 40;

// A branching skeleton: each bone hangs off the one two places before it, carries a slot with a
// region. The looping animation "wave" turns, moves and scales every bone on eased curves;
// "sway" turns, moves and shears every bone, so that a cross-fade between them blends three
// properties of each bone and fades one in and one out.
std::string skeletonJson()
{
    std::string bones = R"({ "name": "root" })";
    std::string slots;
    std::string attachments;
    std::string wave;
    std::string sway;
    for (int i = 1; i < kBones; ++i) {
        const std::string name = "bone" + std::to_string(i);
        const std::string parent = i <= 2 ? "root" : "bone" + std::to_string(i - 2);
        bones += R"(, { "name": ")" + name + R"(", "parent": ")" + parent + R"(", "x": 12, "rotation": )" +
                 std::to_string(i * 7) + " }";
        slots += std::string(i > 1 ? ", " : "") + R"({ "name": ")" + name + R"(", "bone": ")" + name +
                 R"(", "attachment": "part" })";
        attachments += std::string(i > 1 ? ", " : "") + "\"" + name +
                       R"(": { "part": { "path": "part", "width": 16, "height": 16 } })";
        const std::string separator = i > 1 ? ", " : "";
        wave += separator + "\"" + name + R"(": {
            "rotate": [ { "angle": 0, "curve": 0.25, "c3": 0.75 }, { "time": 1, "angle": 40 }, { "time": 2, "angle": 0 } ],
            "translate": [ { "x": 0 }, { "time": 1, "x": 5, "y": 3 }, { "time": 2 } ],
            "scale": [ { "curve": "stepped" }, { "time": 1, "x": 1.2 }, { "time": 2 } ] })";
        sway += separator + "\"" + name + R"(": {
            "rotate": [ { "angle": 0 }, { "time": 1.5, "angle": -30 }, { "time": 3, "angle": 0 } ],
            "translate": [ { "y": 0, "curve": 0.5, "c3": 0.5 }, { "time": 1.5, "y": 6 }, { "time": 3 } ],
            "shear": [ { }, { "time": 1.5, "x": 10 }, { "time": 3 } ] })";
    }
    return R"({ "bones": [ )" + bones + R"( ], "slots": [ )" + slots +
           R"( ], "skins": [ { "name": "default", "attachments": { )" + attachments +
           R"( } } ], "animations": { "wave": { "bones": { )" + wave + R"( } }, "sway": { "bones": { )" + sway +
           " } } } }";
}

const char* const kAtlas =
    "parts.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "part\n  rotate: false\n  xy: 0, 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: -1\n";

class SkeletonFiles {
public:
    SkeletonFiles()
    {
        temp.write("wave.json", skeletonJson());
        temp.write("parts.atlas", kAtlas);
        kz_test::writeWhitePNG(temp.path() + "parts.png", 64, 64);
    }
    std::string path(const std::string& name) const { return temp.path() + name; }
    kz_test::TempFolder temp;
};

spine::SkeletonAnimation* makeSkeleton(const SkeletonFiles& files)
{
    auto* skeleton = spine::SkeletonAnimation::createWithJsonFile(files.path("wave.json"), files.path("parts.atlas"));
    skeleton->retain();
    skeleton->setAnimation(0, "wave", true);
    return skeleton;
}

void BM_SpineUpdate40Bones(benchmark::State& state)
{
    SkeletonFiles files;
    spine::SkeletonAnimation* skeleton = makeSkeleton(files);
    for (auto _ : state) {
        skeleton->update(1.0f / 60);
    }
    state.counters["bones"] = static_cast<double>(skeleton->getSkeleton()->getBones().size());
    skeleton->release();
}

// Two looping 40-bone animations cross-fading for the whole run (a mix time far longer than the
// run), with the old one still advancing under the new one.
void BM_SpineMix40Bones(benchmark::State& state)
{
    SkeletonFiles files;
    spine::SkeletonAnimation* skeleton = makeSkeleton(files);
    skeleton->update(0.5f);
    skeleton->setMix("wave", "sway", 1e6f);
    skeleton->setAnimation(0, "sway", true);
    for (auto _ : state) {
        skeleton->update(1.0f / 60);
    }
    state.counters["mixing"] = skeleton->getCurrent()->getMixingFrom() != nullptr ? 1 : 0;
    skeleton->release();
}

void BM_SpineDraw40Bones(benchmark::State& state)
{
    SkeletonFiles files;
    spine::SkeletonAnimation* skeleton = makeSkeleton(files);
    skeleton->update(1.0f / 60);
    cocos2d::Renderer* renderer = cocos2d::Director::getInstance()->getRenderer();
    for (auto _ : state) {
        skeleton->draw(renderer, cocos2d::Mat4::IDENTITY, 0);
        renderer->clean();
    }
    state.counters["quads"] = static_cast<double>(skeleton->getLastDrawnQuadCount());
    state.counters["commands"] = static_cast<double>(skeleton->getLastCommandCount());
    skeleton->release();
}

BENCHMARK(BM_SpineUpdate40Bones)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpineMix40Bones)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpineDraw40Bones)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    kz::test::runBenchmarksInEngine(&argc, argv);
    return 0;
}
