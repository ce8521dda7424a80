/*
 * Runs a program by argument vector with posix_spawnp, so the program is looked up on PATH.
 * Standard output and standard error share one pipe, standard input is "/dev/null", and a working
 * folder can be given. The output is read to end-of-file before waiting for the child. An empty
 * argv or a pipe failure returns exit code -1 with empty output; a spawn failure also sets a
 * message.
 */
#include "ProcessRunner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace assetgen {

ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& workingDir)
{
    ProcessResult result;
    if (argv.empty()) return result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child must not hold the read end open.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());

    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end; otherwise read would never see end-of-file while the parent
    // itself still held a writer.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        result.output = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
        return result;
    }
    char buffer[4096];
    ssize_t n;
    // Reads are retried after EINTR. Draining the pipe before waitpid keeps the child from
    // blocking on a full pipe.
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) result.output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A child that did not exit normally, for example one killed by a signal, reports -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace assetgen
