/*
 * Tests the queue behind native alerts. Alerts are shown one at a time through a replaceable
 * presenter on the next frame, and buttons are matched by label to run their callbacks once.
 * PendingAlert stands in for an alert on screen that answers after a set number of looks or never.
 * QuitRequests turns SIGTERM and SIGINT into SDL_QUIT. Together they show that a quit request
 * takes down an unanswered alert without running its action, and that it stays pending for the
 * main loop.
 */
#include <SDL.h>
#include <signal.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Localization.h"
#include "common/PlatformServices.h"
#include "platform/desktop/AppController.h"
#include "platform/desktop/RootViewController.h"
#include "support/AlertAnswering.h"
#include "support/TestHarness.h"

namespace {

// An alert on screen that is answered with `answer` after `waits` looks, or never when that is
// negative; `onWait` runs at every look.
class PendingAlert : public ShownAlert {
public:
    // With waits 2, looks 0 and 1 see the alert still up and look 2 gets the answer. A negative
    // count never answers.
    explicit PendingAlert(int answer, int waits = 0, std::function<void(int look)> onWait = nullptr,
                          bool* dismissed = nullptr)
        : answer_(answer), waits_(waits), onWait_(std::move(onWait)), dismissed_(dismissed)
    {}
    int waitForAnswer(int) override
    {
        const int look = looks_++;
        if (onWait_) onWait_(look);
        return waits_ >= 0 && look >= waits_ ? answer_ : AlertQueue::kStillUp;
    }
    // Records the dismissal through the flag, when one was given.
    void dismiss() override
    {
        if (dismissed_) *dismissed_ = true;
    }

private:
    int answer_;
    int waits_;
    int looks_ = 0;
    std::function<void(int)> onWait_;
    bool* dismissed_;
};

// "window closed" pushes an SDL_QUIT event; any other name raises SIGTERM or SIGINT.
void requestQuit(const char* how)
{
    if (std::string(how) == "window closed") {
        SDL_Event event = {};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    } else {
        raise(std::string(how) == "SIGTERM" ? SIGTERM : SIGINT);
    }
}

// The events subsystem, which turns SIGTERM and SIGINT into SDL_QUIT, for one test.
class QuitRequests {
public:
    // Only a successful start is undone in the destructor.
    QuitRequests() { started_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0; }
    ~QuitRequests()
    {
        // A signal becomes SDL_QUIT only when events are pumped.
        SDL_PumpEvents();
        // Drops the quit event so it does not reach the next test or iteration.
        SDL_FlushEvent(SDL_QUIT);
        if (started_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // SDL's handlers are in place, so raising a signal does not end the test program.
    bool hearsSignals() const
    {
        // Passing null as the new action only reads the current handlers.
        struct sigaction term = {}, interrupt = {};
        sigaction(SIGTERM, nullptr, &term);
        sigaction(SIGINT, nullptr, &interrupt);
        return started_ && term.sa_handler != SIG_DFL && interrupt.sa_handler != SIG_DFL;
    }

private:
    bool started_ = false;
};

const char* const kQuitRequests[] = {"window closed", "SIGTERM", "SIGINT"};

// An alert nobody answers; the quit request comes while it is up.
std::unique_ptr<ShownAlert> unansweredUntilQuit(const char* how, bool* dismissed)
{
    // Answer 0 with waits -1 never answers; the quit request comes at the fourth look.
    return std::make_unique<PendingAlert>(
        0, -1,
        [how](int look) {
            if (look == 3) requestQuit(how);
        },
        dismissed);
}

class NativeAlertTest : public kz::test::EngineTest {
protected:
    // Clears alerts left by earlier tests.
    void SetUp() override
    {
        EngineTest::SetUp();
        kz::test::dismissAllAlerts();
    }
    void TearDown() override
    {
        // Drops the test's presenter so later tests fall back to the default one.
        AlertQueue::getInstance()->setPresenter(nullptr);
        kz::test::dismissAllAlerts();
        EngineTest::TearDown();
    }
};

TEST_F(NativeAlertTest, TheButtonCallsItsCallbackOnceAndClosesTheAlert)
{
    int pressed = 0;
    showNativeAlertWithCallback("Files are damaged", "Retry", [&] { ++pressed; });
    ASSERT_EQ(kz::test::pendingAlerts(), 1u);
    EXPECT_EQ(kz::test::alertMessage(), "Files are damaged");
    EXPECT_EQ(kz::test::alertButtons(), std::vector<std::string>{"Retry"});
    EXPECT_EQ(pressed, 0);
    // A label that is not a button answers nothing, and the alert stays up.
    EXPECT_FALSE(kz::test::answerAlert("Other"));
    EXPECT_TRUE(kz::test::answerAlert("Retry"));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(kz::test::pendingAlerts(), 0u);
    // Once closed, the alert cannot be answered again.
    EXPECT_FALSE(kz::test::answerAlert("Retry"));
}

TEST_F(NativeAlertTest, AButtonWithoutACallbackOnlyCloses)
{
    showNativeAlertWithCallback("Nothing to do", "Ok", nullptr);
    EXPECT_TRUE(kz::test::answerAlert("Ok"));
    EXPECT_EQ(kz::test::pendingAlerts(), 0u);
    showNativeAlert("Plain");
    EXPECT_EQ(kz::test::alertButtons().size(), 1u);
    EXPECT_TRUE(kz::test::answerAlertAt(0));
}

TEST_F(NativeAlertTest, TwoButtonAlertsPassWhichWasPressed)
{
    std::vector<bool> answers;
    RootViewController* controller = RootViewController::sharedController();
    // An empty second label gives a one-button alert.
    controller->showAlertWithMessage("Sure?", "Go", "", [&](bool yes) { answers.push_back(yes); });
    EXPECT_EQ(kz::test::alertButtons(), std::vector<std::string>{"Go"});
    kz::test::answerAlert("Go");
    controller->showAlertWithMessage("Sure?", "Go", "Stay", [&](bool yes) { answers.push_back(yes); });
    // With two buttons the second label comes first, and pressing "Go" passes true.
    EXPECT_EQ(kz::test::alertButtons(), (std::vector<std::string>{"Stay", "Go"}));
    kz::test::answerAlert("Stay");
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));

    controller->showConfirmWithMessage("Delete?", nullptr);
    EXPECT_EQ(kz::test::alertButtons(), (std::vector<std::string>{localize("No", ""), localize("Yes", "")}));
    EXPECT_TRUE(kz::test::answerAlert(localize("Yes", "")));
}

TEST_F(NativeAlertTest, ActionSheetsPassTheIndexAndCancelPassesNothing)
{
    std::vector<int> chosen;
    RootViewController* controller = RootViewController::sharedController();
    controller->showActionSheetWithMessage("Pick", {"A", "B", "C"}, [&](int index) { chosen.push_back(index); });
    // A localized Cancel is added after the choices; choosing B passes index 1, and cancelling
    // calls nothing.
    EXPECT_EQ(kz::test::alertButtons(), (std::vector<std::string>{"A", "B", "C", localize("Cancel", "")}));
    kz::test::answerAlert("B");
    controller->showActionSheetWithMessage("Pick", {"A", "B", "C"}, [&](int index) { chosen.push_back(index); });
    kz::test::answerAlert(localize("Cancel", ""));
    EXPECT_EQ(chosen, std::vector<int>{1});
}

TEST_F(NativeAlertTest, APresenterShowsAlertsOnTheNextFrameOneAfterAnother)
{
    std::vector<std::string> shown;
    AlertQueue::getInstance()->setPresenter([&](const NativeAlert& alert) -> std::unique_ptr<ShownAlert> {
        shown.push_back(alert.message);
        // Returning null means the alert could not be shown; its callback never runs.
        if (alert.message == "unshowable") return nullptr;
        return std::make_unique<PendingAlert>(0);
    });
    std::vector<std::string> answered;
    showNativeAlertWithCallback("first", "Ok", [&] {
        answered.push_back("first");
        showNativeAlertWithCallback("from the callback", "Ok", [&] { answered.push_back("from the callback"); });
    });
    showNativeAlertWithCallback("unshowable", "Ok", [&] { answered.push_back("unshowable"); });
    // Nothing is shown until a frame runs.
    EXPECT_TRUE(shown.empty());
    step(4);
    // "unshowable" was queued before the first callback ran, so it is shown before the callback's
    // own alert.
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "unshowable", "from the callback"}));
    EXPECT_EQ(answered, (std::vector<std::string>{"first", "from the callback"}));
    EXPECT_EQ(kz::test::pendingAlerts(), 0u);
}

// An alert nobody answers no longer holds the game: a quit request takes it down unanswered, its
// button's action never runs, nothing else is shown, and the request is left for the main loop.
TEST_F(NativeAlertTest, AQuitRequestEndsAnAlertNobodyAnswers)
{
    for (const char* how : kQuitRequests) {
        SCOPED_TRACE(how);
        // A fresh events subsystem for each kind of request.
        QuitRequests quit;
        ASSERT_TRUE(quit.hearsSignals());
        bool dismissed = false;
        int shown = 0;
        AlertQueue::getInstance()->setPresenter([&](const NativeAlert&) -> std::unique_ptr<ShownAlert> {
            ++shown;
            return unansweredUntilQuit(how, &dismissed);
        });
        int retries = 0;
        showNativeAlertWithCallback("The game's files could not be prepared", "Ok", [&] { ++retries; });
        showNativeAlert("queued behind it");
        // Over three frames only the first alert is shown, because the quit request stops the
        // queue.
        step(3);
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(dismissed);
        EXPECT_EQ(retries, 0);
        // The request is still pending for the main loop.
        EXPECT_TRUE(AlertQueue::quitRequested());
        // Clears the alert still queued behind the dismissed one.
        kz::test::dismissAllAlerts();
    }
}

// A second copy of the game tells the user so; when nobody answers, a quit request ends it.
TEST_F(NativeAlertTest, ASecondCopysMessageEndsOnAQuitRequest)
{
    for (const char* how : kQuitRequests) {
        SCOPED_TRACE(how);
        QuitRequests quit;
        ASSERT_TRUE(quit.hearsSignals());
        bool dismissed = false;
        std::string message;
        // The call returns only once the alert is gone, so the flag is already set when it comes
        // back.
        AppController::reportAlreadyRunning("process 42", [&](const NativeAlert& alert) {
            message = alert.message;
            return unansweredUntilQuit(how, &dismissed);
        });
        EXPECT_TRUE(dismissed);
        EXPECT_NE(message.find("KoruZud is already running (process 42)"), std::string::npos) << message;
    }
}

}  // namespace
