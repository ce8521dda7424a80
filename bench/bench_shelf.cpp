// The app shelf's first-run load (metadata, list and 21 images over HTTPS from the local shelf
// service) beside the curl tool fetching the same files in the same run, and the time from ready
// data to the badge's first frame.
// Whether an app is installed is asked of the desktop (xdg-mime, one process per app and run, on a
// worker thread). The benchmarks put a stand-in xdg-mime first on PATH: one that answers at once,
// so the load measures the shelf alone, and one that takes a second per app, to count the frames
// drawn at 60 Hz while it answers and to check that the order comes out the same.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "2d/CCScene.h"
#include "base/CCUserDefault.h"
#include "common/GameLayer.h"
#include "engine/network/LocalHttpsServer.h"
#include "engine/network/NetworkTestSupport.h"
#include "network/HttpClient.h"
#include "platform/CCFileUtils.h"
#include "shelf/MD5.h"
#include "shelf/Shelf.h"
#include "shelf/ShelfData.h"
#include "support/EngineBenchmarks.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/TemporaryWritableFolder.h"
#include "support/TestTextures.h"

namespace fs = std::filesystem;

namespace {

// Each app brings an icon and a banner, so with the badge the shelf fetches 1 + 2 * 10 = 21
// images, the count main prints.
constexpr int kApps = 10;

// Adds up wall seconds and runs over every iteration so main can average them after all benchmarks
// have run; average() gives 0 when nothing was counted, as when a benchmark was skipped, instead
// of dividing by zero.
struct Totals {
    double seconds = 0;
    int64_t runs = 0;
    double average() const { return runs == 0 ? 0 : seconds / runs; }
};
// Filled by the first-run load, the curl tool and the badge benchmark respectively, and kept at
// file scope so main can read them once runBenchmarksInEngine returns.
Totals s_shelfLoad;
Totals s_curlTool;
Totals s_badge;

// Figures of one load with slow answers; longestFrame is in seconds, which main turns into
// milliseconds.
struct SlowDesktopFigures {
    int frames = 0;
    // From the first counted frame to the end of the last.
    double seconds = 0;
    double longestFrame = 0;
    bool sameOrder = false;
    // Set only after a slow load has finished and its order was compared, so main prints the
    // slow-desktop line only for a complete run.
    bool measured = false;
};
SlowDesktopFigures s_slowDesktop;

// A stand-in xdg-mime first on PATH for as long as it lives; it knows no app and takes `seconds`
// per question.
class StandInDesktop {
public:
    // The script only sleeps, so it prints nothing and exits with sleep's status; chmod 0755 is
    // what lets a PATH lookup run it, and the old PATH, or "/usr/bin:/bin" when none is set,
    // follows the new folder so every other tool is still found.
    explicit StandInDesktop(int seconds)
    {
        std::filesystem::create_directories(folder_ / "bin");
        kz_test::writeFile(folder_ / "bin" / "xdg-mime", "#!/bin/sh\nsleep " + std::to_string(seconds) + "\n");
        chmod((folder_ / "bin" / "xdg-mime").c_str(), 0755);
        environment_.set("PATH", (folder_ / "bin").string() + ":" + kz_test::environmentOr("PATH", "/usr/bin:/bin"));
    }

private:
    // folder_ is declared before environment_, so the script exists before PATH points at it, and
    // PATH is put back before the folder goes away.
    kz_test::TempFolder folder_;
    kz_test::ScopedEnvironment environment_;
};

// The server is a function-local static, started on the first call; its files are written once, on
// the first call that finds it running. shelf.json gets one entry per app with score i plus an
// "md5" map from each file name to its hex digest, for example "com.maker.app0-icon.png" for the
// 160-pixel icon.
LocalHttpsServer& shelfServer()
{
    static LocalHttpsServer server("tests/shelf/shelf_server.py");
    static bool served = false;
    if (!served && server.running()) {
        const std::string www = server.scratchDir() + "/www/";
        std::string list = "{\"badge\": \"badge.png\", \"apps\": [";
        std::string md5 = "\"md5\": {";
        // Writes a white square PNG and appends its digest; the separator is left out while md5
        // still ends with '{', so only the first entry has no leading comma. Sides grow with i, so
        // no two app images have the same size.
        auto image = [&](const std::string& name, int side) {
            kz_test::writeWhitePNG(www + name, side, side);
            md5 += std::string(md5.back() == '{' ? "" : ", ") + "\"" + name + "\": \"" +
                   MD5::hexDigestOf(kz_test::readFile(www + name)) + "\"";
        };
        image("badge.png", 300);
        for (int i = 0; i < kApps; ++i) {
            const std::string id = "com.maker.app" + std::to_string(i);
            image(id + "-icon.png", 160 + i);
            image(id + "-banner.png", 512 + i);
            list += std::string(i ? ", " : "") + "{\"bundleId\": \"" + id + "\", \"score\": " + std::to_string(i) +
                    ", \"icon\": \"" + id + "-icon.png\", \"banner\": \"" + id + "-banner.png\"}";
        }
        // The first '}' closes the md5 map and the second the top-level object: {"badge": ...,
        // "apps": [...], "md5": {...}}.
        kz_test::writeFile(www + "shelf.json", list + "], " + md5 + "}}");
        served = true;
    }
    return server;
}

// Loopback URL on the server's port, shared by the shelf's settings and the curl command so both
// reach the same service.
std::string address(const LocalHttpsServer& server) { return "https://127.0.0.1:" + std::to_string(server.port()); }

// Points the shelf's settings at the local service; false (the benchmark skipped) without one.
bool pointShelfAtServer(benchmark::State& state)
{
    auto& server = shelfServer();
    if (!server.running()) {
        state.SkipWithError(server.error().c_str());
        return false;
    }
    // Both values go into UserDefault under the shelf's own keys, so they must be written before
    // loadData runs.
    auto* settings = cocos2d::UserDefault::getInstance();
    settings->setStringForKey(ShelfData::kServiceAddressKey, address(server));
    settings->setStringForKey(ShelfData::kCertificateAuthorityKey, server.caFile());
    return true;
}

// Every iteration, with timing paused, deletes the cache folder and destroys the Shelf singleton
// so each load starts from nothing; the time from loadData until the data reports ready is then
// taken on a steady clock and added to s_shelfLoad for main's ratio.
void BM_ShelfFirstRunLoad(benchmark::State& state)
{
    kz_test::TemporaryWritableFolder writable;
    const StandInDesktop desktop(0);
    if (!pointShelfAtServer(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(writable.path() + ShelfData::kCacheFolder);
        Shelf::destroyInstance();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        Shelf::getInstance()->loadData();
        // stepUntil drives the engine until the predicate holds or its limit of 60 is reached; a
        // false result ends the benchmark with an error.
        const bool ready = network_test::stepUntil([] { return Shelf::getInstance()->getShelfData()->isReady(); }, 60);
        s_shelfLoad.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++s_shelfLoad.runs;
        if (!ready) {
            state.SkipWithError("the shelf did not load");
            break;
        }
    }
    // Both singletons are torn down so later benchmarks start with a new Shelf and a new HTTP
    // client.
    Shelf::destroyInstance();
    cocos2d::network::HttpClient::destroyInstance();
}

void BM_CurlToolSameFiles(benchmark::State& state)
{
    auto& server = shelfServer();
    if (!server.running()) {
        state.SkipWithError(server.error().c_str());
        return;
    }
    // One curl process fetches all 23 files (metadata, list, badge, 20 images); --fail turns HTTP
    // errors into a nonzero exit, and --cacert trusts the local server's certificate.
    std::vector<std::string> arguments = {"curl", "-sS", "--fail", "--cacert", server.caFile()};
    const std::string out = server.scratchDir() + "/tool/";
    fs::create_directories(out);
    // Appends an "-o file URL" pair; curl writes each URL to the -o that comes before it.
    auto fetch = [&](const std::string& path, const std::string& file) {
        arguments.insert(arguments.end(), {"-o", out + file, address(server) + path});
    };
    fetch("/shelf/v3/ios/metadata.en.json", "metadata.json");
    fetch("/files/shelf.json", "shelf.json");
    fetch("/files/badge.png", "badge.png");
    for (int i = 0; i < kApps; ++i) {
        const std::string id = "com.maker.app" + std::to_string(i);
        fetch("/files/" + id + "-icon.png", id + "-icon.png");
        fetch("/files/" + id + "-banner.png", id + "-banner.png");
    }
    // argv is built only after every argument is in place, because growing the vector moves the
    // strings and would leave earlier data() pointers dangling; posix_spawnp needs the closing
    // nullptr.
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = -1;
        int status = -1;
        // A spawn failure, a failed wait or any nonzero status, whether from curl's own exit or
        // from a signal, skips the benchmark; the measured time spans spawn to exit.
        if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) < 0 ||
            status != 0) {
            state.SkipWithError("the curl tool is missing or failed");
            return;
        }
        s_curlTool.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++s_curlTool.runs;
    }
}

// CREATE_FUNC adds a static create() that constructs, runs init() and autoreleases, so a scene can
// hold a plain GameLayer for the shelf to attach to.
class BenchMenu : public GameLayer {
public:
    CREATE_FUNC(BenchMenu);
};

// "bundle id:order" of the loaded list, in list order.
std::vector<std::string> loadedOrder()
{
    std::vector<std::string> order;
    for (const auto& app : Shelf::getInstance()->getShelfData()->apps) {
        // Both the list position and each app's order field go into the comparison, so a change in
        // either shows up as a different order.
        order.push_back(app.bundleId + ":" + std::to_string(app.order));
    }
    return order;
}

// A first-run load stepped at 60 Hz; false when it did not finish. Frames, their longest and the
// time they span are counted while `counting` holds.
bool loadAtSixtyHertz(const std::function<bool()>& counting, SlowDesktopFigures& figures)
{
    using Clock = std::chrono::steady_clock;
    // 16667 µs is one 60 Hz frame. The deadline moves by a fixed step whatever a frame costs, so
    // after a slow frame sleep_until returns at once and the pace catches up.
    const auto frame = std::chrono::microseconds(16667);
    // Destroying the Shelf and deleting its cache makes every call a first-run load.
    Shelf::destroyInstance();
    fs::remove_all(cocos2d::FileUtils::getInstance()->getWritablePath() + ShelfData::kCacheFolder);
    Shelf::getInstance()->loadData();
    const auto start = Clock::now();
    auto next = start;
    Clock::time_point firstCounted;
    // Waits for isLoaded, not isReady as the other benchmarks do, and gives up after 120 s,
    // leaving the figures as far as they got.
    while (!Shelf::getInstance()->getShelfData()->isLoaded()) {
        if (Clock::now() - start > std::chrono::seconds(120)) return false;
        const auto before = Clock::now();
        kz::test::Harness::step();
        if (counting()) {
            const auto after = Clock::now();
            // The first counted frame fixes the start; seconds is recomputed on each counted
            // frame, so it ends at the end of the last one.
            if (figures.frames++ == 0) firstCounted = before;
            figures.longestFrame =
                std::max(figures.longestFrame, std::chrono::duration<double>(after - before).count());
            figures.seconds = std::chrono::duration<double>(after - firstCounted).count();
        }
        next += frame;
        std::this_thread::sleep_until(next);
    }
    return true;
}

// An instant load first records the order to compare against, counting nothing; the inner block
// ends that PATH before the one-second desktop takes over, and frames are then counted only while
// installed apps are being checked.
void BM_FramesWhileTheDesktopAnswers(benchmark::State& state)
{
    kz_test::TemporaryWritableFolder writable;
    if (!pointShelfAtServer(state)) return;
    for (auto _ : state) {
        SlowDesktopFigures instant;
        std::vector<std::string> instantOrder;
        {
            const StandInDesktop desktop(0);
            // A failed instant load leaves measured false and ends the loop without an error.
            if (!loadAtSixtyHertz([] { return false; }, instant)) break;
            instantOrder = loadedOrder();
        }
        const StandInDesktop desktop(1);
        // Reset so the figures describe this load alone.
        s_slowDesktop = SlowDesktopFigures();
        const bool loaded = loadAtSixtyHertz(
            [] { return Shelf::getInstance()->getShelfData()->isCheckingInstalledApps(); }, s_slowDesktop);
        if (!loaded) {
            state.SkipWithError("the shelf did not load");
            break;
        }
        s_slowDesktop.sameOrder = loadedOrder() == instantOrder;
        s_slowDesktop.measured = true;
    }
    Shelf::destroyInstance();
    cocos2d::network::HttpClient::destroyInstance();
}

// The data is loaded once, before the loop; each iteration then times only attachToScene plus one
// frame on a fresh scene.
void BM_ReadyDataToBadgeFrame(benchmark::State& state)
{
    kz_test::TemporaryWritableFolder writable;
    const StandInDesktop desktop(0);
    if (!pointShelfAtServer(state)) return;
    Shelf::destroyInstance();
    Shelf::getInstance()->loadData();
    if (!network_test::stepUntil([] { return Shelf::getInstance()->getShelfData()->isReady(); }, 60)) {
        state.SkipWithError("the shelf did not load");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto* scene = cocos2d::Scene::create();
        scene->addChild(BenchMenu::create());
        auto* director = cocos2d::Director::getInstance();
        // The first iteration has no running scene to replace; later ones replace it and step one
        // frame so the new scene is the running one before timing resumes.
        if (director->getRunningScene() == nullptr) {
            kz::test::Harness::runScene(scene);
        } else {
            director->replaceScene(scene);
            kz::test::Harness::step();
        }
        // Emptying the texture cache makes every badge load its texture again instead of reusing
        // the previous iteration's.
        director->getTextureCache()->removeAllTextures();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        Shelf::getInstance()->attachToScene(scene);
        kz::test::Harness::step();
        s_badge.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++s_badge.runs;
        if (Shelf::getInstance()->getBadge() == nullptr) {
            state.SkipWithError("no badge");
            break;
        }
    }
    Shelf::destroyInstance();
    cocos2d::network::HttpClient::destroyInstance();
}

// UseRealTime reports wall time because the work runs in other processes and threads; the
// frame-count benchmark runs once, as each of its runs lasts at least the slow desktop's answers.
BENCHMARK(BM_ShelfFirstRunLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CurlToolSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ReadyDataToBadgeFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_FramesWhileTheDesktopAnswers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    kz::test::runBenchmarksInEngine(&argc, argv);
    // Averages are in seconds, hence the factor of 1000; the ratio is 0 when the curl benchmark
    // recorded nothing.
    const double shelf = s_shelfLoad.average() * 1000;
    const double tool = s_curlTool.average() * 1000;
    std::printf("shelf first run (metadata, list, %d images): %.1f ms; curl tool, same files: %.1f ms; ratio %.2f\n",
                1 + 2 * kApps, shelf, tool, tool > 0 ? shelf / tool : 0.0);
    std::printf("ready data to the badge's first frame: %.2f ms\n", s_badge.average() * 1000);
    if (s_slowDesktop.measured) {
        std::printf("desktop answering 1 s per app (%d apps): %d frames in the %.1f s it answered (%.1f per second at "
                    "a 60 Hz pace), longest %.1f ms; order as with instant answers: %s\n",
                    kApps, s_slowDesktop.frames, s_slowDesktop.seconds,
                    s_slowDesktop.seconds > 0 ? s_slowDesktop.frames / s_slowDesktop.seconds : 0.0,
                    s_slowDesktop.longestFrame * 1000, s_slowDesktop.sameOrder ? "yes" : "no");
    }
    return 0;
}
