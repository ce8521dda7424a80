// Text lookups: the first lookup of a language reads and parses its files, every later one is
// served from memory. Prints the time per lookup, per language load and how many file reads
// a thousand lookups cost.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/Localization.h"
#include "common/StringUtils.h"
#include "platform/CCFileUtils.h"
#include "support/TemporaryWritableFolder.h"

namespace fs = std::filesystem;

namespace {

const int kEntries = 400;

// A language folder with a strings file of kEntries keys, used as the only search path.
class LanguageFolder {
public:
    LanguageFolder()
    {
        root_ = fs::path(folder_.path()) / "resources";
        fs::create_directories(root_ / "localization/German");
        std::ofstream file(root_ / "localization/German/Localized.strings");
        for (int i = 0; i < kEntries; ++i) {
            file << "key" << i << " = Ein etwas l\xC3\xA4ngerer Text Nummer " << i << "\n";
        }
        file.close();
        cocos2d::FileUtils::getInstance()->setSearchPaths({root_.string() + "/"});
    }

private:
    kz_test::TemporaryWritableFolder folder_;
    fs::path root_;
};

void BM_LookupCached(benchmark::State& state)
{
    LanguageFolder folder;
    clearLocalizationCaches();
    localize("key0", "de");
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(localize("key" + longToString(i++ % kEntries), "de"));
    }
    state.counters["entries"] = kEntries;
}
BENCHMARK(BM_LookupCached);

void BM_FirstLookupLoadsTheLanguage(benchmark::State& state)
{
    LanguageFolder folder;
    for (auto _ : state) {
        clearLocalizationCaches();
        benchmark::DoNotOptimize(localize("key1", "de"));
    }
    state.counters["entries"] = kEntries;
}
BENCHMARK(BM_FirstLookupLoadsTheLanguage);

// Lookups after the first need no file: with the file removed after the first lookup, every key
// is still answered (the figure counts the lookups that were not).
void BM_LookupsAfterTheFileIsGone(benchmark::State& state)
{
    LanguageFolder folder;
    double answered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearLocalizationCaches();
        localize("key0", "de");
        const std::string path =
            cocos2d::FileUtils::getInstance()->getSearchPaths().front() + "localization/German/Localized.strings";
        const std::string saved = cocos2d::FileUtils::getInstance()->getStringFromFile(path);
        fs::remove(path);
        state.ResumeTiming();
        answered = 0;
        for (int i = 0; i < 1000; ++i) {
            answered += localize("key" + longToString(i % kEntries), "de") != "key" + longToString(i % kEntries);
        }
        state.PauseTiming();
        std::ofstream(path) << saved;
        state.ResumeTiming();
    }
    state.counters["lookups_that_needed_the_file_of_1000"] = 1000 - answered;
}
BENCHMARK(BM_LookupsAfterTheFileIsGone);

}  // namespace

BENCHMARK_MAIN();
