#pragma once
// Starts https_test_server.py (beside this file) on a free port of 127.0.0.1 with a fresh test
// certificate authority, and stops it again. Header-only so benchmarks can use it too.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

class LocalHttpsServer {
public:
    // `script` is a server of the same protocol (a work folder argument, "READY <port>", exits when
    // its input closes), relative to the source tree; `extraArguments` follow the work folder.
    explicit LocalHttpsServer(const std::string& script = "tests/engine/network/https_test_server.py",
                              const std::vector<std::string>& extraArguments = {})
        : _script(script), _extraArguments(extraArguments)
    {
        char pattern[] = "/tmp/kz-https-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            _error = "cannot make a temporary folder";
            return;
        }
        _workdir = pattern;
        start();
    }

    ~LocalHttpsServer()
    {
        if (_pid > 0) {
            ::close(_stdinWrite);  // the server exits when its input closes
            ::kill(_pid, SIGTERM);
            int status = 0;
            ::waitpid(_pid, &status, 0);
        }
        if (_stdoutRead >= 0) {
            ::close(_stdoutRead);
        }
        if (!_workdir.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(_workdir, ignored);
        }
    }

    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    bool running() const { return _port > 0; }
    const std::string& error() const { return _error; }
    int port() const { return _port; }
    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(_port) + path; }
    // The authority that signed the server's certificate, and one that did not.
    std::string caFile() const { return _workdir + "/ca.pem"; }
    std::string otherCaFile() const { return _workdir + "/other-ca.pem"; }
    // A folder of the test's own, outside the served one.
    std::string scratchDir() const { return _workdir; }

    // Puts a file where the server serves it as /<name>.
    void serveFile(const std::string& name, const std::string& contents) const
    {
        std::ofstream(_workdir + "/www/" + name, std::ios::binary) << contents;
    }

private:
    void start()
    {
        int output[2];
        int input[2];
        if (::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(input, O_CLOEXEC) != 0) {
            _error = "cannot make pipes";
            return;
        }
        _stdoutRead = output[0];
        _stdinWrite = input[1];

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        std::string script = std::string(KZ_SOURCE_DIR) + "/" + _script;
        std::string python = "python3";
        std::vector<std::string> arguments = {python, script, _workdir};
        arguments.insert(arguments.end(), _extraArguments.begin(), _extraArguments.end());
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        const int spawned = posix_spawnp(&_pid, "python3", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        if (spawned != 0) {
            _pid = -1;
            _error = "cannot start python3";
            return;
        }
        readReadyLine();
    }

    // Waits (at most 30 s: certificate generation included) for "READY <port>".
    void readReadyLine()
    {
        std::string line;
        pollfd pending{_stdoutRead, POLLIN, 0};
        while (line.find('\n') == std::string::npos && ::poll(&pending, 1, 30000) > 0) {
            char buffer[64];
            const ssize_t count = ::read(_stdoutRead, buffer, sizeof buffer);
            if (count <= 0) {
                break;
            }
            line.append(buffer, static_cast<size_t>(count));
        }
        if (line.rfind("READY ", 0) == 0) {
            _port = std::atoi(line.c_str() + 6);
        } else {
            _error = "test server did not start: " + line;
        }
    }

    std::string _script;
    std::vector<std::string> _extraArguments;
    std::string _workdir;
    std::string _error;
    pid_t _pid = -1;
    int _stdinWrite = -1;
    int _stdoutRead = -1;
    int _port = 0;
};
