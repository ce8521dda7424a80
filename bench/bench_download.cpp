// Download throughput of the engine's Downloader against the curl command-line tool, both
// fetching the same 20 MB file from the local HTTPS test server in the same run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/network/LocalHttpsServer.h"
#include "engine/network/NetworkTestSupport.h"
#include "network/CCDownloader.h"
#include "support/EngineBenchmarks.h"

namespace {

constexpr size_t kFileSize = 20 * 1024 * 1024;

// Kept outside the benchmark library's own statistics so that main can print one throughput per
// method once all runs are over.
struct Totals {
    double seconds = 0;
    int64_t runs = 0;
    // Returns 0 when no run completed, so a skipped method prints 0 instead of dividing by zero.
    // For example, 3 runs of 20,971,520 bytes in 1.5 s give 41,943,040 B/s, printed as 41.9 MB/s.
    double bytesPerSecond() const { return runs == 0 ? 0 : kFileSize * runs / seconds; }
};
Totals s_engine;
Totals s_curlTool;
// A transfer that failed or never completed: its time says nothing about throughput.
bool s_transferFailed = false;

// Fills and serves the file once per process, on the first call that finds the server running;
// whichever benchmark runs first does the work. While the server is down, served stays false.
LocalHttpsServer& servedFile()
{
    static bool served = false;
    auto& server = network_test::server();
    if (!served && server.running()) {
        std::string bytes(kFileSize, '\0');
        for (size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
        }
        server.serveFile("big.bin", bytes);
        served = true;
    }
    return server;
}

void BM_DownloaderFetch(benchmark::State& state)
{
    auto& server = servedFile();
    if (!server.running()) {
        state.SkipWithError(server.error().c_str());
        return;
    }
    cocos2d::network::DownloaderHints hints;
    hints.caFile = server.caFile();
    cocos2d::network::Downloader downloader(hints);
    // The callbacks set these flags, and stepUntil polls finished for up to 120 s. Only finished
    // is reset per iteration, which is enough because any error ends the benchmark.
    bool finished = false;
    bool failed = false;
    downloader.onFileTaskSuccess = [&](const cocos2d::network::DownloadTask&) { finished = true; };
    downloader.onTaskError = [&](const cocos2d::network::DownloadTask&, int, int, const std::string&) {
        finished = failed = true;
    };
    const std::string target = server.scratchDir() + "/engine-copy.bin";
    for (auto _ : state) {
        finished = false;
        const auto start = std::chrono::steady_clock::now();
        downloader.createDownloadFileTask(server.url("/big.bin"), target);
        const bool completed = network_test::stepUntil([&] { return finished; }, 120);
        // A timeout or error marks the whole run invalid and ends this benchmark, so a partial
        // total is never printed as a valid figure.
        if (!completed || failed) {
            s_transferFailed = true;
            state.SkipWithError(completed ? "download failed" : "download did not complete within 120 s");
            return;
        }
        s_engine.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++s_engine.runs;
    }
    // Lets the library report bytes per second alongside the totals that main prints.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void BM_CurlToolFetch(benchmark::State& state)
{
    auto& server = servedFile();
    if (!server.running()) {
        state.SkipWithError(server.error().c_str());
        return;
    }
    std::string program = "curl";
    std::string quiet = "-sS";
    std::string caOption = "--cacert";
    std::string caFile = server.caFile();
    std::string outputOption = "-o";
    std::string target = server.scratchDir() + "/tool-copy.bin";
    std::string url = server.url("/big.bin");
    // posix_spawnp takes mutable char pointers, so each argument lives in its own string, and the
    // array ends with nullptr as the exec family requires.
    char* argv[] = {program.data(),      quiet.data(),  caOption.data(), caFile.data(),
                    outputOption.data(), target.data(), url.data(),      nullptr};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = -1;
        int status = -1;
        // A spawn failure, a wait failure or any nonzero raw status (a curl exit code or a signal)
        // counts as a failed transfer. The measured time includes starting the process.
        if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) < 0 ||
            status != 0) {
            s_transferFailed = true;
            state.SkipWithError("the curl tool is missing or failed");
            return;
        }
        s_curlTool.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++s_curlTool.runs;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

// Both measure wall time over at least 2 s. curl runs in a child process whose CPU time this
// thread would not show.
BENCHMARK(BM_DownloaderFetch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CurlToolFetch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    // Runs every registered benchmark inside the engine before the totals are read.
    kz::test::runBenchmarksInEngine(&argc, argv);
    const double engine = s_engine.bytesPerSecond() / 1e6;
    const double tool = s_curlTool.bytesPerSecond() / 1e6;
    // The ratio is engine over curl, or 0 when curl has no figure; for example, 40 and 50 MB/s
    // print 0.80.
    std::printf("20 MB download: engine Downloader %.1f MB/s, curl tool %.1f MB/s, ratio %.2f\n", engine, tool,
                tool > 0 ? engine / tool : 0.0);
    // Any failed transfer makes main exit with 1, even though the figures have already been
    // printed.
    if (s_transferFailed) {
        std::printf("a transfer failed or never completed: no figure is valid\n");
        return 1;
    }
    return 0;
}
