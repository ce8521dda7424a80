#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Localization.h"
#include "common/PlatformServices.h"
#include "platform/desktop/RootViewController.h"
#include "support/AlertAnswering.h"
#include "support/TestHarness.h"

namespace {

class NativeAlertTest : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        kz::test::dismissAllAlerts();
    }
    void TearDown() override
    {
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
    EXPECT_FALSE(kz::test::answerAlert("Other"));
    EXPECT_TRUE(kz::test::answerAlert("Retry"));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(kz::test::pendingAlerts(), 0u);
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
    controller->showAlertWithMessage("Sure?", "Go", "", [&](bool yes) { answers.push_back(yes); });
    EXPECT_EQ(kz::test::alertButtons(), std::vector<std::string>{"Go"});
    kz::test::answerAlert("Go");
    controller->showAlertWithMessage("Sure?", "Go", "Stay", [&](bool yes) { answers.push_back(yes); });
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
    EXPECT_EQ(kz::test::alertButtons(), (std::vector<std::string>{"A", "B", "C", localize("Cancel", "")}));
    kz::test::answerAlert("B");
    controller->showActionSheetWithMessage("Pick", {"A", "B", "C"}, [&](int index) { chosen.push_back(index); });
    kz::test::answerAlert(localize("Cancel", ""));
    EXPECT_EQ(chosen, std::vector<int>{1});
}

TEST_F(NativeAlertTest, APresenterShowsAlertsOnTheNextFrameOneAfterAnother)
{
    std::vector<std::string> shown;
    AlertQueue::getInstance()->setPresenter([&](const NativeAlert& alert) {
        shown.push_back(alert.message);
        return alert.message == "unshowable" ? -1 : 0;
    });
    std::vector<std::string> answered;
    showNativeAlertWithCallback("first", "Ok", [&] {
        answered.push_back("first");
        showNativeAlertWithCallback("from the callback", "Ok", [&] { answered.push_back("from the callback"); });
    });
    showNativeAlertWithCallback("unshowable", "Ok", [&] { answered.push_back("unshowable"); });
    EXPECT_TRUE(shown.empty());
    step(4);
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "unshowable", "from the callback"}));
    EXPECT_EQ(answered, (std::vector<std::string>{"first", "from the callback"}));
    EXPECT_EQ(kz::test::pendingAlerts(), 0u);
}

}  // namespace
