// What a hostile PNG costs: a file of a few dozen bytes whose header claims 32767 x 32767 RGBA
// pixels (4.3 GB, the most a 32-bit size can express). Prints the time per load, the bytes the
// header claims and how far the process's peak memory rose while loading it.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <vector>

#include "platform/CCImage.h"
#include "support/TestTextures.h"

namespace {

long peakResidentKilobytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_LoadWorstPNGHeader(benchmark::State& state)
{
    const uint32_t side = 32767;
    const std::vector<unsigned char> png = kz_test::pngWithHeaderOnly(side, side);
    const long peakBefore = peakResidentKilobytes();
    int decoded = 0;
    for (auto _ : state) {
        cocos2d::Image image;
        decoded += image.initWithImageData(png.data(), static_cast<ssize_t>(png.size())) ? 1 : 0;
    }
    state.counters["file_bytes"] = static_cast<double>(png.size());
    state.counters["claimed_MB"] = static_cast<double>(side) * side * 4 / (1024.0 * 1024.0);
    state.counters["peak_rss_growth_MB"] = static_cast<double>(peakResidentKilobytes() - peakBefore) / 1024.0;
    state.counters["decoded"] = decoded;
}
BENCHMARK(BM_LoadWorstPNGHeader)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
