#pragma once
#include <benchmark/benchmark.h>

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

}  // namespace test
}  // namespace kz
