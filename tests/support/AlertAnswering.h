#pragma once
// Native alerts in tests: nothing is shown; an alert waits in the queue until the test answers
// it by pressing one of its buttons.
//
//     showNativeAlertWithCallback("Try again?", "Ok", [&] { ... });
//     ASSERT_EQ(kz::test::pendingAlerts(), 1u);
//     EXPECT_EQ(kz::test::alertMessage(), "Try again?");
//     kz::test::answerAlert("Ok");                         // the button's callback runs

#include <string>
#include <vector>

#include "platform/desktop/AlertQueue.h"

namespace kz {
namespace test {

inline size_t pendingAlerts() { return AlertQueue::getInstance()->size(); }

// The message of the alert on top, empty when none is waiting.
inline std::string alertMessage()
{
    return pendingAlerts() ? AlertQueue::getInstance()->front().message : std::string();
}

// The button titles of the alert on top, in the order they are shown.
inline std::vector<std::string> alertButtons()
{
    std::vector<std::string> titles;
    if (pendingAlerts()) {
        for (const AlertButton& button : AlertQueue::getInstance()->front().buttons) {
            titles.push_back(button.title);
        }
    }
    return titles;
}

// Presses the button with that title on the alert on top; false when there is no such button.
inline bool answerAlert(const std::string& buttonTitle) { return AlertQueue::getInstance()->pressTitled(buttonTitle); }

inline bool answerAlertAt(size_t buttonIndex) { return AlertQueue::getInstance()->press(buttonIndex); }

// Forgets every waiting alert without pressing anything.
inline void dismissAllAlerts() { AlertQueue::getInstance()->clear(); }

}  // namespace test
}  // namespace kz
