// The shelf when the game ends: its transfers end with the Director, and the menu that carried
// the badge leaves no trace in it when it goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/network/NetworkTestSupport.h"
#include "menu/MainMenuScene.h"
#include "shelf/Shelf.h"
#include "shelf/ShelfData.h"
#include "shelf/ShelfTestSupport.h"
#include "ui/UIButton.h"

namespace {

// The threads of this process, by their kernel ids.
std::set<std::string> threadsNow()
{
    std::set<std::string> threads;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        threads.insert(entry.path().filename().string());
    }
    return threads;
}

class ShelfAtQuitTest : public shelf_test::ShelfSceneTest {};

TEST_F(ShelfAtQuitTest, QuittingWhileTheShelfDownloadsEndsItsThreadsBeforeTheDirectorGoes)
{
    serveScenario({{"com.maker.alpha", 10}});
    setFaults(R"({"delay": {"/files/badge.png": 20}})");
    const std::set<std::string> before = threadsNow();
    AppDelegate::endTheNetworkWithTheDirector();
    Shelf::getInstance()->loadData();
    // The partial file is made as the download starts; the server holds back its answer.
    const std::string partial = cachePath("badge.png") + ".tmp";
    ASSERT_TRUE(network_test::stepUntil([&] { return std::filesystem::exists(partial); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    const auto started = std::chrono::steady_clock::now();
    stop();  // the window closed
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10))
        << "transfers in flight are abandoned, not awaited";
    std::vector<std::string> left;
    const std::set<std::string> after = threadsNow();
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(left));
    EXPECT_TRUE(left.empty()) << left.size() << " thread(s) started by the shelf outlived the Director";
    EXPECT_FALSE(std::filesystem::exists(partial)) << "the abandoned download leaves no partial file";
}

TEST_F(ShelfAtQuitTest, TheShelfForgetsTheMenuThatCarriedItsBadgeWhenTheMenuGoes)
{
    serveScenario({{"com.maker.alpha", 10}, {"com.maker.beta", 30}}, "badge.png", 24);
    ASSERT_TRUE(loadShelf());
    cocos2d::Scene* menuScene = MainMenuScene::createScene();
    ASSERT_NE(menuScene, nullptr);
    Shelf::getInstance()->attachToScene(menuScene);
    runScene(menuScene);
    ASSERT_NE(Shelf::getInstance()->getBadge(), nullptr) << "ready data make a badge on the menu";

    director()->replaceScene(cocos2d::Scene::create());
    step(2);
    EXPECT_EQ(Shelf::getInstance()->getBadge(), nullptr) << "the badge went with its menu";

    // A show now has no menu to put a badge on.
    Shelf::getInstance()->showAnimated(false, Shelf::emptyCallback);
    step(70);
    EXPECT_EQ(Shelf::getInstance()->getBadge(), nullptr);
}

}  // namespace
