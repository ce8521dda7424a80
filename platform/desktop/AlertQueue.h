#pragma once
// Native alerts waiting for an answer. The game shows them as message boxes; tests leave the
// presenter unset and answer the queued alerts themselves.
//
// An alert is modal, as on a phone: the game's frames wait while it is up. A request to quit (the
// window closed, SIGTERM, SIGINT) is still heard meanwhile: the alert is then taken down
// unanswered and the game ends, instead of waiting for a button nobody may ever press.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct AlertButton {
    std::string title;
    bool cancelStyle = false;
    std::function<void()> onPress;
};

struct NativeAlert {
    std::string title;
    std::string message;
    std::vector<AlertButton> buttons;
    bool actionSheet = false;
};

// An alert on screen, waiting for its answer.
class ShownAlert {
public:
    virtual ~ShownAlert() = default;
    // The index of the button pressed; AlertQueue::kStillUp when none was pressed within
    // `milliseconds`; AlertQueue::kNotShown when the alert went away without an answer.
    virtual int waitForAnswer(int milliseconds) = 0;
    // Takes the alert down unanswered.
    virtual void dismiss() = 0;
};

class AlertQueue {
public:
    // Answers of a modal alert besides a button's index.
    static const int kNotShown = -1;
    static const int kStillUp = -2;
    static const int kQuitRequested = -3;

    // Puts an alert on screen; null when it cannot be shown.
    using Presenter = std::function<std::unique_ptr<ShownAlert>(const NativeAlert&)>;

    static AlertQueue* getInstance();

    // Shows the alert and waits for its answer, listening for a request to quit meanwhile. Answers
    // with the index of the button pressed, kNotShown, or kQuitRequested once the alert has been
    // taken down; the request itself stays in the event queue for the main loop to act on.
    static int runModal(const NativeAlert& alert, const Presenter& presenter);
    // Whether the window was closed or the process asked to end. The events subsystem must be up.
    static bool quitRequested();

    // Queues the alert. With a presenter it is shown on the next frame, as a platform alert
    // appears after the call that asked for it has returned.
    void present(NativeAlert alert);

    size_t size() const { return alerts_.size(); }
    bool empty() const { return alerts_.empty(); }
    // The alert on top; the queue must not be empty.
    const NativeAlert& front() const { return alerts_.front(); }

    // Presses a button of the alert on top: the alert goes, then the button's action runs.
    // False when there is no alert or no such button.
    bool press(size_t buttonIndex);
    bool pressTitled(const std::string& title);

    void setPresenter(Presenter presenter)
    {
        presenter_ = std::move(presenter);
        quitting_ = false;
    }
    void clear()
    {
        alerts_.clear();
        quitting_ = false;
    }

private:
    // Shows the alert on top on the next frame, unless that is already planned or nothing shows
    // alerts.
    void presentOnNextFrame();
    void presentFront();

    std::deque<NativeAlert> alerts_;
    Presenter presenter_;
    bool presenting_ = false;
    // A quit came while an alert was up: nothing more is shown, the game is ending.
    bool quitting_ = false;
};
