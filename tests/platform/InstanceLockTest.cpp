/*
 * Tests the per-folder instance lock. The first acquire on a writable folder holds the lock. A
 * second acquire on the same folder reports another copy and names the holding process. A folder
 * where no lock file can be made is an error, not another copy. The last test forks and executes
 * the real game while this process holds the lock. It checks the game exits with status 1, prints
 * the already-running message, and leaves the settings file and folder untouched.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/desktop/InstanceLock.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(InstanceLock, OneCopyPerWritableFolder)
{
    kz_test::TempFolder folder;
    // Not const, because the lock is released later by resetting it.
    InstanceLock::Attempt first = InstanceLock::acquire(folder.path());
    ASSERT_TRUE(first.lock);
    EXPECT_FALSE(first.heldByAnotherCopy);

    const InstanceLock::Attempt second = InstanceLock::acquire(folder.path());
    EXPECT_FALSE(second.lock);
    EXPECT_TRUE(second.heldByAnotherCopy);
    // Both attempts come from this one process, so the holder named is this test's own pid.
    EXPECT_EQ(second.detail, "process " + std::to_string(getpid()));

    kz_test::TempFolder elsewhere;
    // Locks on different folders are independent.
    EXPECT_TRUE(InstanceLock::acquire(elsewhere.path()).lock);

    // The first copy ends: the next start runs.
    first.lock.reset();
    EXPECT_TRUE(InstanceLock::acquire(folder.path()).lock);
}

TEST(InstanceLock, AFolderWithoutRoomForTheLockIsNoOtherCopy)
{
    kz_test::TempFolder folder;
    // The lock file would go in a subfolder that does not exist; the detail names that path
    // instead of a holder.
    const InstanceLock::Attempt attempt = InstanceLock::acquire(folder.path() + "missing/");
    EXPECT_FALSE(attempt.lock);
    EXPECT_FALSE(attempt.heldByAnotherCopy);
    EXPECT_NE(attempt.detail.find("missing"), std::string::npos);
}

// Starts the game itself on `writable`, headless, with its standard error going to `errors`;
// returns its exit status, or -1 when it was still running after a minute (and was stopped).
int runSecondCopy(const std::string& writable, const std::string& errors)
{
    // The child sets up its environment and replaces itself with the game; the parent polls it
    // below.
    const pid_t child = fork();
    if (child == 0) {
        setenv("KORUZUD_WRITABLE_PATH", writable.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // No desktop to show a message box on: it would wait for a click.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        // Statuses 126 and 127 mark failures to redirect or to execute, so they cannot be mistaken
        // for the game's expected status 1.
        if (!freopen(errors.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(126);
        const std::string game = std::string(KZ_BINARY_DIR) + "/bin/koruzud";
        execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int status = 0;
    // Polls every 20 ms without blocking, so a hung game can be killed at the deadline.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A game ended by a signal also yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstanceLock, ASecondStartOfTheGameSaysSoAndLeavesTheSettingsAlone)
{
    kz_test::TempFolder writable;
    kz_test::TempFolder output;
    // The root element is never closed, so the settings file is damaged on purpose.
    const std::string settings = "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"pack0level0\" value=\"1\"/>";
    writable.write("UserDefault.xml", settings);
    // This process holds the lock, so the forked game is the second copy.
    const InstanceLock::Attempt running = InstanceLock::acquire(writable.path());
    ASSERT_TRUE(running.lock);

    EXPECT_EQ(runSecondCopy(writable.path(), output.path() + "errors.txt"), 1);
    const std::string errors = kz_test::readFile(output.path() + "errors.txt");
    EXPECT_NE(errors.find("KoruZud is already running (process " + std::to_string(getpid()) + ")"), std::string::npos)
        << errors;
    // Not even the damaged settings file was read, set aside or rewritten.
    EXPECT_EQ(kz_test::readFile(writable.path() + "UserDefault.xml"), settings);
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(writable.path())) {
        ++entries;
        EXPECT_TRUE(entry.path().filename() == "UserDefault.xml" || entry.path().filename() == InstanceLock::kFileName)
            << entry.path();
    }
    // Exactly two entries, the settings file and the lock file, so no backup or replacement was
    // created.
    EXPECT_EQ(entries, 2u);
}

}  // namespace
