#pragma once
// A native alert shown as an SDL message box by a process of its own: the game's program started
// again with kOption. SDL's message box holds the thread that shows it until a button is pressed
// and cannot be taken down from outside; a process can. The box's process leads a process group
// of its own, so taking it down also takes whatever SDL started to draw the box.

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/AlertQueue.h"

class MessageBoxProcess : public ShownAlert {
public:
    // The first argument that makes the game's program show one message box and end.
    static const char* const kOption;

    // The program started to show boxes; until it is set no box can be shown. The game's entry
    // sets its own program.
    static void setProgram(const std::string& path);
    // Starts a box for the alert; null when its process cannot be started.
    static std::unique_ptr<ShownAlert> start(const NativeAlert& alert);

    // The entry of the box's process, given the arguments that follow kOption: shows the box and
    // writes the index of the button pressed on the standard output. Returns the exit status: 0
    // when the box was shown, 1 when it could not be.
    static int run(const std::vector<std::string>& arguments);
    // The arguments that describe an alert to run(): title, message, the cancel button's index
    // (-1 for none) and the button titles.
    static std::vector<std::string> argumentsFor(const NativeAlert& alert);

    ~MessageBoxProcess() override;
    MessageBoxProcess(const MessageBoxProcess&) = delete;
    MessageBoxProcess& operator=(const MessageBoxProcess&) = delete;

    int waitForAnswer(int milliseconds) override;
    void dismiss() override;

private:
    MessageBoxProcess(pid_t process, int answerPipe) : process_(process), answerPipe_(answerPipe) {}
    // Collects the process once it has ended; its answer, or kNotShown.
    int finish();

    pid_t process_;
    int answerPipe_;
    std::string answer_;
};
