// The resource archive at the first start: how fast the unpacker extracts the real archive beside
// the unzip tool on the same archive, how soon the intro's first frame is drawn after the process
// starts, and how long after the intro's own length (animation, pause and fade) the next scene
// is running.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/AppDelegate.h"
#include "app/IntroScene.h"
#include "app/ResourceManager.h"
#include "cocos2d.h"
#include "support/EngineBenchmarks.h"
#include "support/TempFolder.h"
#include "support/TemporaryWritableFolder.h"
#include "support/TestHarness.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

extern char** environ;

namespace {

const char* const kArchive = KZ_BUNDLE_DIR "/compressable/compressed.zip";
// The intro's own length: the animation to its "end" event, the pause, the fade.
const double kIntroSeconds = 5.9 + 0.6 + 1.0;

struct Totals {
    double seconds = 0;
    double bytes = 0;
    double rate() const { return seconds > 0 ? bytes / seconds / 1e6 : 0; }
};
Totals s_unpacker, s_unzip;

double folderBytes(const std::string& folder)
{
    double bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) bytes += static_cast<double>(entry.file_size());
    }
    return bytes;
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Every file of the archive, unpacked into an empty writable folder as at the first start.
void BM_ResourceManagerUnpack(benchmark::State& state)
{
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    const std::vector<std::string> saved = files->getSearchPaths();
    files->setSearchPaths({std::string(KZ_BUNDLE_DIR) + "/"});
    for (auto _ : state) {
        kz_test::TemporaryWritableFolder writable;
        ResourceManager manager(nullptr);
        const auto start = Clock::now();
        manager.uncompress();
        manager.waitForWorker();
        s_unpacker.seconds += secondsSince(start);
        s_unpacker.bytes += folderBytes(writable.path() + "compressable/sounds");
        kz::test::Harness::step(1);
    }
    files->setSearchPaths(saved);
}

void BM_UnzipToolUnpack(benchmark::State& state)
{
    for (auto _ : state) {
        kz_test::TempFolder folder;
        const std::string target = folder.path() + "compressable";
        char* arguments[] = {const_cast<char*>("unzip"),
                             const_cast<char*>("-q"),
                             const_cast<char*>("-o"),
                             const_cast<char*>(kArchive),
                             const_cast<char*>("-d"),
                             const_cast<char*>(target.c_str()),
                             nullptr};
        const auto start = Clock::now();
        pid_t child = 0;
        int status = 0;
        if (posix_spawnp(&child, "unzip", nullptr, nullptr, arguments, environ) != 0 ||
            waitpid(child, &status, 0) != child || status != 0) {
            state.SkipWithError("unzip failed");
            return;
        }
        s_unzip.seconds += secondsSince(start);
        s_unzip.bytes += folderBytes(target + "/sounds");
    }
}

BENCHMARK(BM_ResourceManagerUnpack)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_UnzipToolUnpack)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Seconds between the process's start and now, from the kernel's record of the start.
double secondsSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 22) {
            startTicks = std::stoull(field);
            break;
        }
    }
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    return uptime - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The game launched in a real (offscreen) GL window on a fresh writable folder: the intro's first
// frame, then frames at the pace of the clock until the next scene runs on its own.
void measureStart()
{
    const double beforeMain = secondsSinceProcessStart();
    const auto mainStart = Clock::now();
    kz_test::TemporaryWritableFolder writable;
    kz::test::Harness::Options options;
    options.frameSize = cocos2d::Size(1334, 750);
    options.gl = true;
    kz::test::Harness::start(options);
    cocos2d::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(KZ_BUNDLE_DIR) + "/");
    AppDelegate game;
    game.applicationDidFinishLaunching();
    kz::test::Harness::step(1, 0.0f);
    const double firstFrame = secondsSince(mainStart);
    std::printf("process start to the first intro frame drawn: %.3f s (%.3f s before main, %s)\n",
                beforeMain + firstFrame, beforeMain, kz::test::Harness::isDrawing() ? "GL" : "headless");

    cocos2d::Director* director = cocos2d::Director::getInstance();
    cocos2d::Scene* intro = director->getRunningScene();
    const auto introStart = Clock::now();
    auto last = introStart;
    int frames = 0;
    while (secondsSince(introStart) < kIntroSeconds + 20.0) {
        const auto now = Clock::now();
        kz::test::Harness::step(1, static_cast<float>(std::chrono::duration<double>(now - last).count()));
        last = now;
        ++frames;
        cocos2d::Scene* running = director->getRunningScene();
        if (running != intro && !dynamic_cast<cocos2d::TransitionScene*>(running)) break;
    }
    const double total = secondsSince(introStart);
    std::printf("intro start to the next scene's first interactive frame: %.2f s, %.2f s after the intro's own "
                "%.1f s (%d frames, %.1f fps)\n",
                total, total - kIntroSeconds, kIntroSeconds, frames, frames / total);
    kz::test::Harness::stop();
}

}  // namespace

int main(int argc, char** argv)
{
    measureStart();
    kz::test::runBenchmarksInEngine(&argc, argv);
    std::printf("unpacking the real archive: ResourceManager %.1f MB/s, unzip %.1f MB/s, ratio %.2f\n",
                s_unpacker.rate(), s_unzip.rate(), s_unzip.rate() > 0 ? s_unpacker.rate() / s_unzip.rate() : 0.0);
    return 0;
}
