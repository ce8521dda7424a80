/*
 * Shows an alert by starting the game's program again with kOption. start() spawns it in its own
 * process group with a pipe on its standard output; run() in that process shows the SDL box and
 * prints the pressed button's index; waitForAnswer polls the pipe until it closes, then finish()
 * reaps the process and parses the index. dismiss and the destructor kill the whole group and reap
 * it the same way. setProgram must be called before start, or no box is shown.
 */
#include "platform/desktop/MessageBoxProcess.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/CCConsole.h"

extern char** environ;

const char* const MessageBoxProcess::kOption = "--message-box";

namespace {

std::string& boxProgram()
{
    static std::string program;
    return program;
}

// The first button with cancelStyle wins; -1 when none has it.
int cancelButtonOf(const NativeAlert& alert)
{
    for (size_t i = 0; i < alert.buttons.size(); ++i) {
        if (alert.buttons[i].cancelStyle) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Spawns the box's program with its standard output on `output`, leading a new process group.
pid_t spawnBox(const std::vector<std::string>& arguments, int output)
{
    std::vector<std::string> words = {boxProgram(), MessageBoxProcess::kOption};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        // data() on a non-const string gives the char* that argv needs without a cast.
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    // The child starts with no signals blocked, whatever the calling thread had blocked.
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    // Group id 0 makes the child lead a new group whose id is its own pid, which is what
    // kill(-process_) in dismiss aims at.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    pid_t process = -1;
    const int error = posix_spawn(&process, boxProgram().c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        cocos2d::log("MessageBoxProcess: cannot start %s (error %d)", boxProgram().c_str(), error);
        return -1;
    }
    return process;
}

}  // namespace

void MessageBoxProcess::setProgram(const std::string& path) { boxProgram() = path; }

std::vector<std::string> MessageBoxProcess::argumentsFor(const NativeAlert& alert)
{
    std::vector<std::string> arguments = {alert.title, alert.message, std::to_string(cancelButtonOf(alert))};
    for (const AlertButton& button : alert.buttons) {
        arguments.push_back(button.title);
    }
    return arguments;
}

std::unique_ptr<ShownAlert> MessageBoxProcess::start(const NativeAlert& alert)
{
    if (boxProgram().empty()) {
        cocos2d::log("MessageBoxProcess: no program to show message boxes with");
        return nullptr;
    }
    int answerPipe[2];
    if (pipe2(answerPipe, O_CLOEXEC) != 0) {
        cocos2d::log("MessageBoxProcess: no pipe for the answer (errno %d)", errno);
        return nullptr;
    }
    const pid_t process = spawnBox(argumentsFor(alert), answerPipe[1]);
    // The parent keeps only the read end; with its write end closed, the pipe reaches end of file
    // once the box's process exits.
    close(answerPipe[1]);
    if (process < 0) {
        close(answerPipe[0]);
        return nullptr;
    }
    return std::unique_ptr<ShownAlert>(new MessageBoxProcess(process, answerPipe[0]));
}

MessageBoxProcess::~MessageBoxProcess()
{
    if (process_ > 0) {
        dismiss();
    }
}

int MessageBoxProcess::waitForAnswer(int milliseconds)
{
    if (process_ <= 0) {
        return AlertQueue::kNotShown;
    }
    pollfd ready = {answerPipe_, POLLIN, 0};
    const int events = poll(&ready, 1, milliseconds);
    // A timeout or an interrupted poll leaves the box up; any other poll failure falls through to
    // finish with length -1.
    if (events == 0 || (events < 0 && errno == EINTR)) {
        return AlertQueue::kStillUp;
    }
    char buffer[64];
    const ssize_t length = events > 0 ? read(answerPipe_, buffer, sizeof(buffer)) : -1;
    if (length > 0) {
        // The answer may arrive in pieces, so bytes are gathered until end of file.
        answer_.append(buffer, static_cast<size_t>(length));
        return AlertQueue::kStillUp;
    }
    if (length < 0 && errno == EINTR) {
        return AlertQueue::kStillUp;
    }
    // The end of its output: the box has been answered, or could not be shown.
    return finish();
}

int MessageBoxProcess::finish()
{
    close(answerPipe_);
    int status = 0;
    while (waitpid(process_, &status, 0) < 0 && errno == EINTR) {}
    process_ = -1;
    // A killed box, or one whose run() returned 1, counts as not shown.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return AlertQueue::kNotShown;
    }
    char* end = nullptr;
    const long pressed = std::strtol(answer_.c_str(), &end, 10);
    // "2\n" parses as 2; empty or non-numeric output, or a negative index such as the "-1" run
    // prints for a box without buttons, gives kNotShown.
    return end != answer_.c_str() && pressed >= 0 ? static_cast<int>(pressed) : AlertQueue::kNotShown;
}

void MessageBoxProcess::dismiss()
{
    if (process_ <= 0) {
        return;
    }
    // The whole group: SDL may draw the box in a process of its own below ours.
    kill(-process_, SIGKILL);
    // finish reaps the killed process so it does not stay a zombie; its result is dropped.
    finish();
}

int MessageBoxProcess::run(const std::vector<std::string>& arguments)
{
    if (arguments.size() < 3) {
        std::fprintf(stderr, "MessageBoxProcess: a title, a message and a cancel button are needed\n");
        return 1;
    }
    const int cancelButton = std::atoi(arguments[2].c_str());
    const int buttonCount = static_cast<int>(arguments.size()) - 3;
    // Return presses the last ordinary button, Escape the cancel button.
    int returnButton = -1;
    // With three buttons and cancel 0, Return goes to button 2; a single button that is the cancel
    // button leaves Return with no button.
    for (int i = 0; i < buttonCount; ++i) {
        if (i != cancelButton) {
            returnButton = i;
        }
    }
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (int i = 0; i < buttonCount; ++i) {
        SDL_MessageBoxButtonData button = {};
        if (i == cancelButton) {
            button.flags = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        } else if (i == returnButton) {
            button.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        button.buttonid = i;
        button.text = arguments[static_cast<size_t>(i) + 3].c_str();
        buttons.push_back(button);
    }
    SDL_MessageBoxData data = {};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.title = arguments[0].c_str();
    data.message = arguments[1].c_str();
    data.numbuttons = buttonCount;
    data.buttons = buttons.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        std::fprintf(stderr, "MessageBoxProcess: SDL_ShowMessageBox failed: %s\n", SDL_GetError());
        return 1;
    }
    // Closing the box without a button (its close control) counts as its cancel button.
    if (pressed < 0) {
        // Without a cancel button the close control picks button 0.
        pressed = cancelButton >= 0 ? cancelButton : (buttonCount > 0 ? 0 : -1);
    }
    std::printf("%d\n", pressed);
    return 0;
}
