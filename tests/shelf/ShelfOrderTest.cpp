// The display order and the list filters of the data service.
#include <gtest/gtest.h>

#include "base/CCUserDefault.h"
#include "engine/network/NetworkTestSupport.h"
#include "shelf/Shelf.h"
#include "shelf/ShelfData.h"
#include "shelf/ShelfTestSupport.h"

using shelf_test::ScenarioApp;

namespace {

class ShelfOrderTest : public shelf_test::ShelfTest {
protected:
    // Fetched each time, since loadShelf replaces the Shelf instance.
    ShelfData* data() { return Shelf::getInstance()->getShelfData(); }

    // "id:order" for every app of the list, in list order.
    std::vector<std::string> orders()
    {
        std::vector<std::string> result;
        for (const auto& app : data()->apps) result.push_back(app.bundleId + ":" + std::to_string(app.order));
        return result;
    }

    // Only the id and order are set; tests that fill the list directly use it and skip a load.
    static ShelfApp app(const std::string& bundleId, int order)
    {
        ShelfApp a;
        a.bundleId = bundleId;
        a.order = order;
        return a;
    }
};

TEST_F(ShelfOrderTest, TheWorkedExampleOfResetAndRotation)
{
    // z installed keeps its score of 50. Each app not installed starts at half its score: 30→15,
    // 20→10, 10→5, and the list is sorted by order, highest first.
    setInstalled({"com.maker.z"});
    serveScenario({{"com.maker.w", 10}, {"com.maker.x", 30}, {"com.maker.y", 20}, {"com.maker.z", 50}});
    ASSERT_TRUE(loadShelf());
    EXPECT_EQ(orders(),
              (std::vector<std::string>{"com.maker.x:15", "com.maker.y:10", "com.maker.w:5", "com.maker.z:50"}));
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getIntegerForKey("com.maker.z", -1), 50);

    // An empty id moves back the first app: x drops by max(1, 1 * (3 - 1)) = 2 to 13. The other
    // two apps not installed gain the step of 1; the installed z stays at 50.
    data()->updateOrder("", 1);
    EXPECT_EQ(orders(),
              (std::vector<std::string>{"com.maker.x:13", "com.maker.y:11", "com.maker.w:6", "com.maker.z:50"}));
    // x drops by 2 again to 11 and y gains 1 to 12, so y now leads.
    data()->updateOrder("", 1);
    EXPECT_EQ(orders(),
              (std::vector<std::string>{"com.maker.y:12", "com.maker.x:11", "com.maker.w:7", "com.maker.z:50"}));
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getIntegerForKey("com.maker.y", -1), 12);

    // A featured tap this visit: the closing rotation changes nothing.
    data()->featuredRotated = true;
    // With featuredRotated set, y keeps 12 and stays first.
    data()->updateOrder("", 1);
    EXPECT_EQ(orders().front(), "com.maker.y:12");
}

TEST_F(ShelfOrderTest, ATapMovesTheAppBackByStepTimesTheOthers)
{
    setInstalled({"com.maker.z"});
    serveScenario({{"com.maker.w", 10}, {"com.maker.x", 30}, {"com.maker.y", 20}, {"com.maker.z", 50}});
    ASSERT_TRUE(loadShelf());
    // w at 5 drops by max(3, 3 * 2) = 6; the -1 this gives is clamped to 0. x and y each gain the
    // step, 3.
    data()->updateOrder("com.maker.w", 3);
    EXPECT_EQ(orders(),
              (std::vector<std::string>{"com.maker.x:18", "com.maker.y:13", "com.maker.w:0", "com.maker.z:50"}));
}

TEST_F(ShelfOrderTest, TheMoveGrowsWithTheNumberOfAppsNotInstalled)
{
    // The tapped app starts at 100 among three others; step 3 moves it by max(3, 3 * (n - 1)).
    struct Case {
        int notInstalled;
        std::vector<std::string> installed;
        int expected;
    };
    // With the tapped app installed, n = 0: max(3, -3) = 3, giving 97. With only the tapped app
    // not installed: max(3, 0) = 3, giving 97. With none installed: max(3, 9) = 9, giving 91.
    // notInstalled is only printed.
    const std::vector<Case> cases = {
        {0, {"com.maker.t", "com.maker.a", "com.maker.b", "com.maker.c"}, 97},
        {1, {"com.maker.a", "com.maker.b", "com.maker.c"}, 97},
        {4, {}, 91},
    };
    for (const auto& c : cases) {
        setInstalled(c.installed);
        data()->apps = {app("com.maker.t", 100), app("com.maker.a", 10), app("com.maker.b", 10),
                        app("com.maker.c", 10)};
        // Fetches the answers for this case's installed set before the tap.
        askDesktopAgain();
        data()->updateOrder("com.maker.t", 3);
        for (const auto& a : data()->apps) {
            if (a.bundleId == "com.maker.t") {
                EXPECT_EQ(a.order, c.expected) << c.notInstalled << " not installed";
            }
        }
    }
}

TEST_F(ShelfOrderTest, OrdersNeverOverflowOrGoBelowZero)
{
    data()->apps = {app("com.maker.top", 2147483647), app("com.maker.low", 1)};
    // A gain of 2147483647 on top would overflow; it stays at the maximum. low at 1 would go far
    // below zero and is clamped to 0.
    data()->updateOrder("com.maker.low", 2147483647);
    EXPECT_EQ(orders(), (std::vector<std::string>{"com.maker.top:2147483647", "com.maker.low:0"}));
}

TEST_F(ShelfOrderTest, OwnAppAndOtherCountriesAreLeftOut)
{
    // The first entry never appears in any case. com.maker.us lists "us" and "CA"; it shows only
    // for the store front "US", not for "us", "" or "FR".
    serveScenario({{"com.koruzud.tintvale", 90}, {"com.maker.us", 30, {"us", "CA"}}, {"com.maker.all", 20}});
    struct Case {
        std::string storeFront;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"", {"com.maker.all"}},
        {"US", {"com.maker.us", "com.maker.all"}},
        {"us", {"com.maker.all"}},
        {"FR", {"com.maker.all"}},
    };
    for (const auto& c : cases) {
        Shelf::getInstance()->setStoreFrontCountry(c.storeFront);
        ASSERT_TRUE(loadShelf()) << c.storeFront;
        std::vector<std::string> ids;
        for (const auto& a : data()->apps) ids.push_back(a.bundleId);
        EXPECT_EQ(ids, c.expected) << "store front \"" << c.storeFront << "\"";
    }
}

// The desktop is asked once per app; its answers are kept until the game comes back to the
// foreground, and the badge's next show sees the change.
TEST_F(ShelfOrderTest, AnAppInstalledWhileAwayResetsTheOrderWhenTheBadgeIsAboutToShow)
{
    serveScenario({{"com.maker.a", 10}, {"com.maker.b", 20}});
    ASSERT_TRUE(loadShelf());
    // After the load a is at 5 and b at 10. b drops by max(3, 3 * 1) = 3 to 7, and a gains 3 to 8.
    data()->updateOrder("com.maker.b", 3);
    EXPECT_EQ(orders(), (std::vector<std::string>{"com.maker.a:8", "com.maker.b:7"}));
    data()->refreshInstalledApps();
    EXPECT_EQ(orders(), (std::vector<std::string>{"com.maker.a:8", "com.maker.b:7"})) << "nothing changed";
    setInstalled({"com.maker.b"});
    data()->refreshInstalledApps();
    // The desktop's earlier answers are still used, so b counts as not installed yet.
    EXPECT_EQ(orders(), (std::vector<std::string>{"com.maker.a:8", "com.maker.b:7"})) << "not asked again yet";
    EXPECT_EQ(questionsAsked(), 2) << "one question per app, however often the order is read";

    // Two more questions, one per app.
    askDesktopAgain();
    EXPECT_EQ(questionsAsked(), 4);
    data()->refreshInstalledApps();
    // The newly installed b resets the order: b takes its score of 20, and a goes back to half of
    // 10, 5, losing the 3 it gained.
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getIntegerForKey("shelf_installed_apps", 0), 1);
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getIntegerForKey("com.maker.b", -1), 20) << "installed: its score";
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getIntegerForKey("com.maker.a", -1), 5);
}

// A desktop that takes a second per question: the frames go on while it answers, and the list
// comes out in the order of the worked example, where it answers at once.
TEST_F(ShelfOrderTest, ASlowDesktopHoldsUpNoFrameAndGivesTheSameOrder)
{
    setInstalled({"com.maker.z"});
    // Each of the four questions takes one second, so the load spans several seconds of frames.
    setAnswerDelay(1);
    serveScenario({{"com.maker.w", 10}, {"com.maker.x", 30}, {"com.maker.y", 20}, {"com.maker.z", 50}});
    Shelf::getInstance()->loadData();
    int framesWhileAnswering = 0;
    // Steps at most 60 frames and counts each frame in which some question has no answer yet.
    const bool loaded = network_test::stepUntil(
        [&] {
            if (desktopIsAnswering()) ++framesWhileAnswering;
            return data()->isLoaded();
        },
        60);
    ASSERT_TRUE(loaded);
    EXPECT_GE(framesWhileAnswering, 20) << "frames drawn while a question was out";
    EXPECT_EQ(questionsAsked(), 4);
    EXPECT_EQ(orders(),
              (std::vector<std::string>{"com.maker.x:15", "com.maker.y:10", "com.maker.w:5", "com.maker.z:50"}));
}

}  // namespace
