// The game program started where no window can be opened.
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

struct Finished {
    int status = -1;  // the exit status, or -1 when the program did not exit normally
    std::string output;
};

Finished runGame(const std::string& environment)
{
    const std::string command = environment + " '" KZ_BINARY_DIR "/bin/koruzud' 2>&1";
    Finished finished;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return finished;
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pipe)) finished.output += buffer;
    const int status = pclose(pipe);
    if (WIFEXITED(status)) finished.status = WEXITSTATUS(status);
    return finished;
}

int linesContaining(const std::string& text, const std::string& part)
{
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

}  // namespace

TEST(LaunchWithoutDisplay, SaysSoOnceAndExitsWithStatusOne)
{
    kz_test::TempFolder writable;
    // A video driver that does not exist stands for a machine with no display.
    const Finished finished = runGame("SDL_VIDEODRIVER=no-such-display SDL_AUDIODRIVER=dummy KORUZUD_WRITABLE_PATH='" +
                                      writable.path() + "'");
    EXPECT_EQ(finished.status, 1) << finished.output;
    EXPECT_EQ(linesContaining(finished.output, "cannot open a window"), 1) << finished.output;
}
