// The unpacker in a process of its own: killed part-way, writing to a disk that fills up, and the
// game itself asked to quit while it unpacks. The child is this test program again, running only
// UnpackingChild.Run with the folders it is given in its environment, or the game's program.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "ResourceBundleFixture.h"
#include "app/ResourceManager.h"
#include "base/CCUserDefault.h"
#include "common/Localization.h"
#include "platform/CCFileUtils.h"
#include "support/AlertAnswering.h"
#include "support/TempFolder.h"
#include "support/TemporaryWritableFolder.h"
#include "support/TestHarness.h"

namespace fs = std::filesystem;

namespace {

const char* const kBundleVariable = "KZ_UNPACK_CHILD_BUNDLE";
const char* const kWritableVariable = "KZ_UNPACK_CHILD_WRITABLE";
const char* const kReportVariable = "KZ_UNPACK_CHILD_REPORT";

void useFolders(const std::string& bundle, const std::string& writable)
{
    cocos2d::FileUtils::getInstance()->setWritablePath(writable);
    cocos2d::UserDefault::destroyInstance();
    cocos2d::FileUtils::getInstance()->setSearchPaths({bundle, std::string(KZ_SOURCE_DIR) + "/resources/"});
}

// Runs one unpacking and reports the state and the alert's text.
TEST(UnpackingChild, Run)
{
    const char* bundle = std::getenv(kBundleVariable);
    const char* writable = std::getenv(kWritableVariable);
    const char* report = std::getenv(kReportVariable);
    if (!bundle || !writable || !report) GTEST_SKIP() << "runs only as the child of the tests below";
    kz::test::Harness::start();
    useFolders(bundle, writable);
    kz_test::RecordingDelegate delegate;
    {
        ResourceManager manager(&delegate);
        manager.uncompress();
        manager.waitForWorker();
        kz::test::Harness::step(1);
        kz_test::writeFile(report, std::to_string(manager.getState()) + "\n" + kz::test::alertMessage());
    }
    kz::test::Harness::stop();
}

class UnpackingProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedSearchPaths = cocos2d::FileUtils::getInstance()->getSearchPaths();
        useFolders(bundle.path(), writable.path());
    }
    void TearDown() override { cocos2d::FileUtils::getInstance()->setSearchPaths(savedSearchPaths); }

    // Starts the child; `fileSizeLimit` bytes (when not 0) is the most it may write to one file.
    pid_t startChild(rlim_t fileSizeLimit = 0)
    {
        std::vector<std::string> variables = {std::string(kBundleVariable) + "=" + bundle.path(),
                                              std::string(kWritableVariable) + "=" + writable.path(),
                                              std::string(kReportVariable) + "=" + reportPath()};
        for (char** entry = environ; *entry; ++entry) variables.push_back(*entry);
        std::vector<char*> environment;
        for (std::string& variable : variables) environment.push_back(variable.data());
        environment.push_back(nullptr);
        char program[] = "/proc/self/exe";
        char filter[] = "--gtest_filter=UnpackingChild.Run";
        char* arguments[] = {program, filter, nullptr};

        const pid_t child = fork();
        if (child == 0) {
            if (fileSizeLimit) {
                // A file that outgrows the limit fails to write, as on a full disk.
                signal(SIGXFSZ, SIG_IGN);
                const rlimit limit = {fileSizeLimit, fileSizeLimit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            execve(program, arguments, environment.data());
            _exit(127);
        }
        return child;
    }

    static int waitForExit(pid_t child)
    {
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    // Starts the game's program on the test's bundle and writable folder, headless, its output
    // going to outputPath().
    pid_t startGame()
    {
        const pid_t child = fork();
        if (child == 0) {
            setenv("KORUZUD_WRITABLE_PATH", writable.path().c_str(), 1);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            // The game draws with Mesa's driver, which leaves a few small blocks with no stack at
            // exit; in the sanitizer build they would turn a clean exit into a failed one.
            const char* sanitizer = getenv("ASAN_OPTIONS");
            const std::string options = std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0";
            setenv("ASAN_OPTIONS", options.c_str(), 1);
            if (!freopen(outputPath().c_str(), "w", stdout) || dup2(fileno(stdout), STDERR_FILENO) < 0) _exit(126);
            const std::string game = std::string(KZ_BINARY_DIR) + "/bin/koruzud";
            execl(game.c_str(), game.c_str(), "--bundle", bundle.path().c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return child;
    }

    // A run in this process after the child's: every listed file is unpacked whole and the
    // version stored.
    void expectTheNextRunToUnpackEverything(const std::vector<std::string>& names,
                                            const std::vector<kz_test::ArchiveEntry>& entries)
    {
        kz::test::Harness::start();
        {
            kz_test::RecordingDelegate delegate;
            ResourceManager manager(&delegate);
            manager.uncompress();
            manager.waitForWorker();
            kz::test::Harness::step(1);
            EXPECT_EQ(delegate.ready, 1);
        }
        kz::test::Harness::stop();
        std::vector<std::string> expected = names;
        expected.push_back("CACHEDIR.TAG");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(kz_test::filesBelow(target()), expected);
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(kz_test::readFile(target() + names[i]).size(), entries[i].bytes.size()) << names[i];
        }
        EXPECT_EQ(storedVersion(), "7");
    }

    std::string reportPath() const { return writable.path() + "report.txt"; }
    std::string outputPath() const { return bundle.path() + "output.txt"; }
    std::string target() const { return writable.path() + "compressable/"; }

    static std::string storedVersion()
    {
        cocos2d::UserDefault::destroyInstance();
        return cocos2d::UserDefault::getInstance()->getStringForKey(ResourceManager::kVersionKey, "");
    }

    kz_test::TempFolder bundle;
    kz_test::TemporaryWritableFolder writable;
    std::vector<std::string> savedSearchPaths;
};

TEST_F(UnpackingProcess, AFullDiskShowsTheNoSpaceAlertAndLeavesNoPartialFile)
{
    kz_test::writeResourceBundle(bundle.path(), "7", {"readme.txt", "sounds/big.wav"},
                                 {{"readme.txt", "hello"}, {"sounds/big.wav", kz_test::noiseBytes(400000, 5)}});
    const int status = waitForExit(startChild(64 * 1024));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    clearLocalizationCaches();
    EXPECT_EQ(kz_test::readFile(reportPath()), std::to_string(UNCOMPRESSING_FAILED) + "\n" + localize("RES_NOSPACE"));
    EXPECT_EQ(kz_test::filesBelow(target()), std::vector<std::string>{"readme.txt"});
    EXPECT_EQ(storedVersion(), "");
}

TEST_F(UnpackingProcess, ARunKilledPartWayLeavesOnlyWholeFilesAndTheNextRunCompletes)
{
    std::vector<kz_test::ArchiveEntry> entries;
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back("sounds/file" + std::to_string(i) + ".bin");
        entries.push_back({names.back(), kz_test::noiseBytes(2 * 1024 * 1024, static_cast<unsigned>(i)), true});
    }
    kz_test::writeResourceBundle(bundle.path(), "7", names, entries);

    const pid_t child = startChild();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto wholeFiles = [&] {
        std::vector<std::string> files = kz_test::filesBelow(target());
        return std::count_if(files.begin(), files.end(),
                             [](const std::string& file) { return file.find(".unpacking") == std::string::npos; });
    };
    // Killed once a first file is whole, while the others are still to come.
    while (wholeFiles() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(child, SIGKILL);
    const int status = waitForExit(child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it could be killed";

    size_t whole = 0;
    for (const std::string& file : kz_test::filesBelow(target())) {
        if (file.find(".unpacking") != std::string::npos) continue;
        const auto entry = std::find(names.begin(), names.end(), file);
        ASSERT_NE(entry, names.end()) << file;
        EXPECT_EQ(kz_test::readFile(target() + file), entries[entry - names.begin()].bytes) << file;
        ++whole;
    }
    EXPECT_GE(whole, 1u);
    EXPECT_LT(whole, names.size());
    EXPECT_EQ(storedVersion(), "");

    expectTheNextRunToUnpackEverything(names, entries);
}

// SIGTERM (as a closed window) while the game unpacks a large archive: the game ends without
// waiting for the rest of it, leaves no half-written file and no version, and the next start
// unpacks everything.
TEST_F(UnpackingProcess, TheGameAskedToQuitWhileUnpackingEndsAtOnce)
{
    std::vector<kz_test::ArchiveEntry> entries;
    std::vector<std::string> names;
    // Thousands of small files, like the game's own archive: unpacked whole, they take seconds.
    for (int i = 0; i < 2000; ++i) {
        names.push_back("sounds/pack" + std::to_string(i % 9) + "/file" + std::to_string(i) + ".bin");
        entries.push_back({names.back(), std::string(4096, static_cast<char>(i))});
    }
    kz_test::writeResourceBundle(bundle.path(), "7", names, entries);
    // Everything else the game needs comes from the generated bundle.
    for (const auto& entry : fs::directory_iterator(KZ_BUNDLE_DIR)) {
        if (entry.path().filename() != "compressable") {
            fs::create_symlink(entry.path(), bundle.path() + entry.path().filename().string());
        }
    }

    const pid_t game = startGame();
    ASSERT_GT(game, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (kz_test::filesBelow(target()).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const auto asked = std::chrono::steady_clock::now();
    kill(game, SIGTERM);
    const int status = waitForExit(game);
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count();
    std::printf("the game ended %.0f ms after SIGTERM\n", milliseconds);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << kz_test::readFile(outputPath());

    size_t whole = 0;
    for (const std::string& file : kz_test::filesBelow(target())) {
        EXPECT_EQ(file.find(".unpacking"), std::string::npos) << file;
        whole += std::find(names.begin(), names.end(), file) != names.end();
    }
    EXPECT_LT(whole, names.size() / 2) << "the game waited for the archive";
    EXPECT_EQ(storedVersion(), "");
    expectTheNextRunToUnpackEverything(names, entries);
}

}  // namespace
