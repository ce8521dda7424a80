// Cost per frame of a 40-bone skeleton: animation update (state, pose, world transforms) and
// draw (quads built and queued to the renderer).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/CCImage.h"
#include "renderer/CCRenderer.h"
#include "spine/spine-cocos2dx.h"
#include "support/TestHarness.h"

namespace {

constexpr int kBones = 40;

// A branching skeleton: each bone hangs off the one two places before it, carries a slot with a
// region, and the looping animation turns, moves and scales every bone on eased curves.
std::string skeletonJson()
{
    std::string bones = R"({ "name": "root" })";
    std::string slots;
    std::string attachments;
    std::string timelines;
    for (int i = 1; i < kBones; ++i) {
        const std::string name = "bone" + std::to_string(i);
        const std::string parent = i <= 2 ? "root" : "bone" + std::to_string(i - 2);
        bones += R"(, { "name": ")" + name + R"(", "parent": ")" + parent + R"(", "x": 12, "rotation": )" +
                 std::to_string(i * 7) + " }";
        slots += std::string(i > 1 ? ", " : "") + R"({ "name": ")" + name + R"(", "bone": ")" + name +
                 R"(", "attachment": "part" })";
        attachments += std::string(i > 1 ? ", " : "") + "\"" + name +
                       R"(": { "part": { "path": "part", "width": 16, "height": 16 } })";
        timelines += std::string(i > 1 ? ", " : "") + "\"" + name + R"(": {
            "rotate": [ { "angle": 0, "curve": 0.25, "c3": 0.75 }, { "time": 1, "angle": 40 }, { "time": 2, "angle": 0 } ],
            "translate": [ { "x": 0 }, { "time": 1, "x": 5, "y": 3 }, { "time": 2 } ],
            "scale": [ { "curve": "stepped" }, { "time": 1, "x": 1.2 }, { "time": 2 } ] })";
    }
    return R"({ "bones": [ )" + bones + R"( ], "slots": [ )" + slots +
           R"( ], "skins": [ { "name": "default", "attachments": { )" + attachments +
           R"( } } ], "animations": { "wave": { "bones": { )" + timelines + " } } } }";
}

const char* const kAtlas =
    "parts.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "part\n  rotate: false\n  xy: 0, 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: -1\n";

class SkeletonFiles {
public:
    SkeletonFiles()
    {
        char pattern[] = "/tmp/kz-spine-bench-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        std::ofstream(folder + "/wave.json") << skeletonJson();
        std::ofstream(folder + "/parts.atlas") << kAtlas;
        std::vector<unsigned char> pixels(64 * 64 * 4, 255);
        cocos2d::Image image;
        image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 64, 64, 8, false);
        image.saveToFile(folder + "/parts.png", false);
    }
    ~SkeletonFiles() { std::filesystem::remove_all(folder); }
    std::string folder;
};

spine::SkeletonAnimation* makeSkeleton(const SkeletonFiles& files)
{
    auto* skeleton = spine::SkeletonAnimation::createWithJsonFile(files.folder + "/wave.json",
                                                                   files.folder + "/parts.atlas");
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
BENCHMARK(BM_SpineDraw40Bones)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    kz::test::Harness::start();
    benchmark::RunSpecifiedBenchmarks();
    kz::test::Harness::stop();
    benchmark::Shutdown();
    return 0;
}
