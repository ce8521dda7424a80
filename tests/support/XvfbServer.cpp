#include "support/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace kz_test {

namespace {

// Everything the server writes to `fd` until it closes it or `timeoutMs` pass.
std::string readUntilClosed(int fd, int timeoutMs)
{
    std::string text;
    pollfd watched{fd, POLLIN, 0};
    char buffer[64];
    while (poll(&watched, 1, timeoutMs) > 0) {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
        if (text.find('\n') != std::string::npos) break;
    }
    return text;
}

}  // namespace

XvfbServer::XvfbServer(int width, int height)
{
    // Xvfb picks a free display itself and writes its number to the pipe once it accepts
    // clients, so tests running side by side never race for one.
    int ready[2];
    if (pipe(ready) != 0) return;
    fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(ready[1]);
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const bool started = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    if (started) _pid = pid;
    const std::string number = started ? readUntilClosed(ready[0], 20000) : std::string();
    close(ready[0]);
    if (!number.empty() && number[0] >= '0' && number[0] <= '9')
        _display = ":" + std::to_string(std::atoi(number.c_str()));
}

XvfbServer::~XvfbServer()
{
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    int status = 0;
    waitpid(_pid, &status, 0);
}

}  // namespace kz_test
