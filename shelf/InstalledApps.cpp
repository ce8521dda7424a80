/*
 * Keeps the answers to whether each app is installed, asking the given question on a worker thread
 * and handing each answer back through a mutex-guarded mailbox. A per-frame scheduler callback,
 * registered only while questions are out, moves arrived answers into the kept map, counts down
 * the per-app outstanding counters and runs every waiter whose apps all have answers and none in
 * flight.
 */
#include "shelf/InstalledApps.h"

#include <mutex>
#include <utility>

#include "base/CCDirector.h"
#include "base/CCScheduler.h"

namespace {

constexpr const char* kCollectKey = "InstalledAppsCollect";

cocos2d::Scheduler* scheduler() { return cocos2d::Director::getInstance()->getScheduler(); }

}  // namespace

// Answers handed from the worker to the main thread.
struct InstalledApps::Mailbox {
    std::mutex mutex;
    std::vector<std::pair<std::string, bool>> answers;
};

InstalledApps::InstalledApps(Question question) : question(std::move(question)), mailbox(std::make_shared<Mailbox>()) {}

// The scheduled callback captures this, so it must be removed before the object goes.
InstalledApps::~InstalledApps() { scheduler()->unschedule(kCollectKey, this); }

void InstalledApps::ask(const std::vector<std::string>& bundleIds, std::function<void()> whenKnown)
{
    for (const std::string& bundleId : bundleIds) {
        if (!isKnown(bundleId) && !isAskingAbout(bundleId)) {
            post(bundleId);
        }
    }
    // Added before the check, so a waiter whose apps are all known already is called at once; an
    // empty list counts as known.
    waiters.push_back({bundleIds, std::move(whenKnown)});
    callWaitersThatAreDone();
}

void InstalledApps::askAgain(const std::vector<std::string>& bundleIds)
{
    for (const std::string& bundleId : bundleIds) {
        post(bundleId);
    }
}

bool InstalledApps::isInstalled(const std::string& bundleId) const
{
    const auto answer = answers.find(bundleId);
    return answer != answers.end() && answer->second;
}

void InstalledApps::post(const std::string& bundleId)
{
    // Counts each question: two askAgain calls give 2, and the app stays in flight until both
    // answers are collected.
    ++outstanding[bundleId];
    // The task holds its own copies of the question and the mailbox and never touches this.
    worker.post([ask = question, box = mailbox, bundleId] {
        const bool installed = ask(bundleId);
        std::lock_guard<std::mutex> lock(box->mutex);
        box->answers.emplace_back(bundleId, installed);
    });
    // Checked on the scheduler itself: a new engine starts with none scheduled.
    if (!scheduler()->isScheduled(kCollectKey, this)) {
        scheduler()->schedule([this](float) { collectAnswers(); }, this, 0.0f, false, kCollectKey);
    }
}

void InstalledApps::collectAnswers()
{
    std::vector<std::pair<std::string, bool>> arrived;
    {
        std::lock_guard<std::mutex> lock(mailbox->mutex);
        // Swapped under the lock and applied outside it, so the worker waits only briefly.
        arrived.swap(mailbox->answers);
    }
    for (const auto& answer : arrived) {
        answers[answer.first] = answer.second;
        if (--outstanding[answer.first] <= 0) {
            outstanding.erase(answer.first);
        }
    }
    if (outstanding.empty()) {
        scheduler()->unschedule(kCollectKey, this);
    }
    callWaitersThatAreDone();
}

void InstalledApps::callWaitersThatAreDone()
{
    std::vector<std::function<void()>> done;
    for (auto it = waiters.begin(); it != waiters.end();) {
        bool known = true;
        for (const std::string& bundleId : it->bundleIds) {
            known = known && isKnown(bundleId) && !isAskingAbout(bundleId);
        }
        if (known) {
            done.push_back(std::move(it->whenKnown));
            it = waiters.erase(it);
        } else {
            ++it;
        }
    }
    // A waiter may ask again; the list is settled before any is called.
    for (const auto& whenKnown : done) {
        if (whenKnown) whenKnown();
    }
}
