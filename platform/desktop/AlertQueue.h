#pragma once
// Native alerts waiting for an answer. The game shows them as SDL message boxes; tests leave
// the presenter unset and answer the queued alerts themselves.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

struct AlertButton {
    std::string title;
    bool cancelStyle = false;
    std::function<void()> onPress;
};

struct NativeAlert {
    std::string message;
    std::vector<AlertButton> buttons;
    bool actionSheet = false;
};

class AlertQueue {
public:
    // Shows an alert and answers with the index of the button pressed, or -1 when it could not
    // be shown.
    using Presenter = std::function<int(const NativeAlert&)>;

    static AlertQueue* getInstance();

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

    void setPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
    void clear() { alerts_.clear(); }

private:
    // Shows the alert on top on the next frame, unless that is already planned or nothing shows
    // alerts.
    void presentOnNextFrame();
    void presentFront();

    std::deque<NativeAlert> alerts_;
    Presenter presenter_;
    bool presenting_ = false;
};

// The desktop presenter: a modal SDL message box over the game's window.
int presentAlertAsMessageBox(const NativeAlert& alert);
