// Cost of the storage paths the game leans on: saving one setting (a whole-file atomic
// replace with a flush to disk) and reading a sprite-sheet-sized property list.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/CCUserDefault.h"
#include "platform/CCFileUtils.h"

using cocos2d::FileUtils;
using cocos2d::UserDefault;
using cocos2d::Value;
using cocos2d::ValueMap;

namespace {

std::string makeFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kz-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern + "/";
}

// One progress entry per picture, as the game keeps them, then one more write measured.
void BM_SaveOneSetting(benchmark::State& state)
{
    std::string folder = makeFolder();
    FileUtils::getInstance()->setWritablePath(folder);
    UserDefault::destroyInstance();
    auto* settings = UserDefault::getInstance();
    for (int pack = 0; pack < 9; ++pack) {
        for (int level = 0; level < 12; ++level) {
            settings->setIntegerForKey(("pack" + std::to_string(pack) + "level" + std::to_string(level)).c_str(), 1);
        }
    }
    int value = 0;
    for (auto _ : state) settings->setIntegerForKey("pack4level7", ++value);
    state.counters["file_bytes"] =
        static_cast<double>(FileUtils::getInstance()->getFileSize(UserDefault::getXMLFilePath()));
    UserDefault::destroyInstance();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveOneSetting)->Unit(benchmark::kMicrosecond);

// A sheet of 200 frames in the dictionary layout sprite sheets use.
void BM_ReadSpriteSheetPlist(benchmark::State& state)
{
    ValueMap frames;
    for (int i = 0; i < 200; ++i) {
        frames["picture_" + std::to_string(i) + ".png"] = Value(ValueMap{
            {"frame", Value("{{" + std::to_string(i * 4) + ",0},{64,64}}")},
            {"offset", Value("{0,0}")},
            {"rotated", Value(i % 2 == 0)},
            {"sourceColorRect", Value("{{0,0},{64,64}}")},
            {"sourceSize", Value("{64,64}")},
        });
    }
    ValueMap sheet{{"frames", Value(frames)},
                   {"metadata", Value(ValueMap{{"format", Value(2)}, {"textureFileName", Value("sheet.png")}})}};
    std::string folder = makeFolder();
    std::string path = folder + "sheet.plist";
    FileUtils::getInstance()->writeToFile(sheet, path);
    size_t frameCount = 0;
    for (auto _ : state) {
        ValueMap read = FileUtils::getInstance()->getValueMapFromFile(path);
        frameCount = read["frames"].asValueMap().size();
        benchmark::DoNotOptimize(frameCount);
    }
    state.counters["frames"] = static_cast<double>(frameCount);
    state.counters["file_bytes"] = static_cast<double>(FileUtils::getInstance()->getFileSize(path));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadSpriteSheetPlist)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
