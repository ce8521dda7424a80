#pragma once
// Which of the shelf's apps are installed. Asking the system may take long (a desktop starts a
// program for every question and waits for it), so the questions go to a worker thread, once per
// app, and the answers are kept: the main thread only ever reads kept answers. Coming back to the
// foreground asks again, as apps may have been installed or removed meanwhile.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/BackgroundWorker.h"

class InstalledApps {
public:
    // The question put to the system about one app; whether its URL scheme can be opened.
    using Question = std::function<bool(const std::string& bundleId)>;

    explicit InstalledApps(Question question);
    ~InstalledApps();
    InstalledApps(const InstalledApps&) = delete;
    InstalledApps& operator=(const InstalledApps&) = delete;

    // Asks about the apps that have no kept answer and are not being asked about already.
    // `whenKnown` runs on the main thread once each of them has an answer and none is being asked
    // about again: between frames, or at once when that holds already.
    void ask(const std::vector<std::string>& bundleIds, std::function<void()> whenKnown);
    // Asks about the apps again; each kept answer stays until its new one arrives.
    void askAgain(const std::vector<std::string>& bundleIds);

    // The kept answer; false while none has arrived.
    bool isInstalled(const std::string& bundleId) const;
    bool isKnown(const std::string& bundleId) const { return answers.count(bundleId) != 0; }
    // Questions are out.
    bool isAsking() const { return !outstanding.empty(); }

private:
    struct Mailbox;
    struct Waiter {
        std::vector<std::string> bundleIds;
        std::function<void()> whenKnown;
    };

    void post(const std::string& bundleId);
    bool isAskingAbout(const std::string& bundleId) const { return outstanding.count(bundleId) != 0; }
    // Runs every frame while questions are out: keeps the answers that arrived and calls the
    // waiters whose apps are all known.
    void collectAnswers();
    void callWaitersThatAreDone();

    Question question;
    std::map<std::string, bool> answers;
    // Questions out, per app.
    std::map<std::string, int> outstanding;
    std::vector<Waiter> waiters;
    std::shared_ptr<Mailbox> mailbox;
    // Last, so that it is stopped first.
    BackgroundWorker worker;
};
