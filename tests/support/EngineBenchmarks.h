#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "support/TestHarness.h"

namespace kz {
namespace test {

// Runs the benchmarks named on the command line inside one started engine (a headless Director),
// for benchmarks that need the scheduler or the texture cache but draw nothing.
inline void runBenchmarksInEngine(int* argc, char** argv)
{
    benchmark::Initialize(argc, argv);
    Harness::start();
    benchmark::RunSpecifiedBenchmarks();
    Harness::stop();
    benchmark::Shutdown();
}

// The two screens the frame-cost benchmarks run on: a phone and a large tablet.
struct BenchScreen {
    float width, height;
};
inline const BenchScreen kBenchScreens[] = {{1334, 750}, {2048, 1536}};

// Arguments: screen (0: 1334 x 750, 1: 2048 x 1536), GL (0: no-GL, 1: GL offscreen). No-GL runs
// come first so the GL runs can report the share of the frame spent in our code.
inline void screensAndBackends(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"screen", "gl"});
    for (int gl : {0, 1}) {
        for (int screen : {0, 1}) b->Args({screen, gl});
    }
    b->Iterations(120)->Unit(benchmark::kMillisecond);
}

// Reports a run's frame time and its share of a 60 Hz frame; a GL run also reports "our_share",
// the no-GL time of the same case (named by `key`) over its own.
inline void reportFrameTime(benchmark::State& state, const std::string& key, bool gl, double frameMs)
{
    static std::map<std::string, double> noGLFrameTimes;
    state.counters["frame_ms"] = frameMs;
    state.counters["budget_share"] = frameMs / (1000.0 / 60.0);
    if (!gl) {
        noGLFrameTimes[key] = frameMs;
    } else if (noGLFrameTimes.count(key) && frameMs > 0) {
        state.counters["our_share"] = noGLFrameTimes[key] / frameMs;
    }
}

}  // namespace test
}  // namespace kz
