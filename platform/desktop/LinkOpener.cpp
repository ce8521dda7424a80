/*
 * Checks links before handing them to xdg-open, and asks xdg-mime whether an app scheme has a
 * handler; both run as child processes through posix_spawnp. Each opener started is remembered by
 * pid and reaped without waiting on the next open, or with waiting in waitForLinkOpeners, which
 * first drains the background worker so opens still queued there have started. App links are
 * checked for a handler before the opener is started.
 */
#include "platform/desktop/LinkOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/CCConsole.h"
#include "common/BackgroundWorker.h"
#include "common/StringUtils.h"

extern char** environ;

namespace {

const char* const kOpenerProgram = "xdg-open";
const char* const kMimeProgram = "xdg-mime";

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Raw spaces and control bytes never occur in a well-formed link.
bool hasOnlyLinkBytes(const std::string& url)
{
    for (char c : url) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

bool isWebLink(const std::string& lowerUrl)
{
    for (const char* prefix : {"http://", "https://"}) {
        if (startsWith(lowerUrl, prefix)) {
            const std::string rest = lowerUrl.substr(std::strlen(prefix));
            const size_t authorityEnd = rest.find_first_of("/?#");
            return authorityEnd != 0 && !rest.empty();
        }
    }
    return false;
}

bool isMailLink(const std::string& lowerUrl)
{
    const std::string prefix = "mailto:";
    // "mailto:" alone is refused; at least one byte must follow it.
    return startsWith(lowerUrl, prefix) && lowerUrl.size() > prefix.size();
}

// "<scheme>://app", the only form in which the game opens another app.
std::string appLinkScheme(const std::string& url)
{
    const std::string suffix = "://app";
    if (url.size() <= suffix.size() || url.compare(url.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return std::string();
    }
    const std::string scheme = url.substr(0, url.size() - suffix.size());
    return isValidAppScheme(scheme) ? scheme : std::string();
}

// Openers are started from the main thread (links of the parents' page) and from the background
// (apps and store pages), so the list of those still running has a lock.
std::mutex s_openersMutex;
std::vector<pid_t> s_runningOpeners;

void rememberOpener(pid_t pid)
{
    std::lock_guard<std::mutex> lock(s_openersMutex);
    s_runningOpeners.push_back(pid);
}

void collectFinishedOpeners()
{
    std::lock_guard<std::mutex> lock(s_openersMutex);
    for (auto it = s_runningOpeners.begin(); it != s_runningOpeners.end();) {
        int status = 0;
        // waitpid returns 0 while the child still runs, so its pid stays listed; a reaped child or
        // an error removes it.
        it = waitpid(*it, &status, WNOHANG) == 0 ? it + 1 : s_runningOpeners.erase(it);
    }
}

void waitForAllOpeners()
{
    std::vector<pid_t> pids;
    {
        std::lock_guard<std::mutex> lock(s_openersMutex);
        // The list is taken out under the lock and waited on outside it, so openers started from
        // other threads meanwhile are not held up by these waits.
        pids.swap(s_runningOpeners);
    }
    for (pid_t pid : pids) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }
}

// Made once and never destroyed: an open still running at exit is left to the system.
BackgroundWorker& backgroundOpener()
{
    static BackgroundWorker* worker = new BackgroundWorker();
    return *worker;
}

// Starts `arguments[0]` found through PATH; the child's standard output goes to `outputFd`
// (or is inherited when -1) and its standard error is discarded.
bool spawnProgram(const std::vector<std::string>& arguments, int outputFd, pid_t& pid)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFd >= 0) {
        // The dup2 copy on standard output does not carry the pipe's close-on-exec flag, so the
        // child keeps its output end while the original descriptors close on exec.
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        cocos2d::log("Can't start %s: %s", argv[0], std::strerror(error));
        return false;
    }
    return true;
}

}  // namespace

bool isValidAppScheme(const std::string& scheme)
{
    if (scheme.empty() || !isAsciiLetter(scheme[0])) {
        return false;
    }
    for (char c : scheme) {
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

bool isOpenableLink(const std::string& url)
{
    if (url.empty() || !hasOnlyLinkBytes(url)) {
        return false;
    }
    const std::string lowerUrl = toLower(url);
    return isWebLink(lowerUrl) || isMailLink(lowerUrl) || !appLinkScheme(url).empty();
}

bool openLink(const std::string& url)
{
    if (!isOpenableLink(url)) {
        cocos2d::log("openLink: refused to open \"%s\"", url.c_str());
        return false;
    }
    const std::string scheme = appLinkScheme(url);
    // An app link with no registered handler is refused without starting the opener; this call
    // waits for xdg-mime.
    if (!scheme.empty() && !hasSchemeHandler(scheme)) {
        return false;
    }
    // Finished openers are reaped before each new one so they do not linger as zombies between
    // opens.
    collectFinishedOpeners();
    pid_t pid = 0;
    if (!spawnProgram({kOpenerProgram, url}, -1, pid)) {
        return false;
    }
    rememberOpener(pid);
    return true;
}

bool hasSchemeHandler(const std::string& scheme)
{
    if (!isValidAppScheme(scheme)) {
        cocos2d::log("hasSchemeHandler: not a scheme: \"%s\"", scheme.c_str());
        return false;
    }
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        cocos2d::log("hasSchemeHandler: pipe failed: %s", std::strerror(errno));
        return false;
    }
    pid_t pid = 0;
    const bool started =
        spawnProgram({kMimeProgram, "query", "default", "x-scheme-handler/" + scheme}, pipeFds[1], pid);
    // The parent closes its write end at once, so read() sees end of file when the child exits.
    close(pipeFds[1]);
    std::string output;
    if (started) {
        char buffer[256];
        ssize_t got = 0;
        // Output is read to its end before waitpid so xdg-mime never stalls on a full pipe while
        // the parent waits for it.
        while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
            if (got > 0) {
                output.append(buffer, static_cast<size_t>(got));
            }
        }
    }
    close(pipeFds[0]);
    if (!started) {
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A handler counts only when xdg-mime exits with 0 and prints something besides whitespace.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && !trim(output).empty();
}

void openInBackground(std::function<void()> open) { backgroundOpener().post(std::move(open)); }

void waitForLinkOpeners()
{
    // Queued opens run first, since they may start further openers that the next line must wait
    // for.
    backgroundOpener().waitUntilIdle();
    waitForAllOpeners();
}
