#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/CCFileUtils.h"
#include "platform/desktop/LocalNotifications.h"
#include "platform/desktop/PlatformServices.h"

namespace fs = std::filesystem;

namespace {

class LocalNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kz-notify-XXXXXX";
        root_ = mkdtemp(pattern);
        savedWritablePath_ = cocos2d::FileUtils::getInstance()->getWritablePath();
        cocos2d::FileUtils::getInstance()->setWritablePath(root_.string() + "/");
    }
    void TearDown() override
    {
        cocos2d::FileUtils::getInstance()->setWritablePath(savedWritablePath_);
        fs::remove_all(root_);
    }
    static std::vector<int> identifiers()
    {
        std::vector<int> ids;
        for (const LocalNotification& notification : LocalNotifications::scheduled()) {
            ids.push_back(notification.identifier);
        }
        return ids;
    }

    fs::path root_;
    std::string savedWritablePath_;
};

TEST_F(LocalNotificationsTest, ScheduledNotificationsAreKeptInTheWritableFolder)
{
    const int64_t before = std::time(nullptr);
    scheduleLocalNotification("Come back and paint!", 3 * 86400, 1, "");
    const int64_t after = std::time(nullptr);
    ASSERT_TRUE(fs::exists(root_ / "local-notifications.json"));
    const std::vector<LocalNotification> scheduled = LocalNotifications::scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].body, "Come back and paint!");
    EXPECT_EQ(scheduled[0].title, "");
    EXPECT_EQ(scheduled[0].action, "Open");
    EXPECT_EQ(scheduled[0].identifier, 1);
    EXPECT_GE(scheduled[0].fireTime, before + 3 * 86400);
    EXPECT_LE(scheduled[0].fireTime, after + 3 * 86400);
}

TEST_F(LocalNotificationsTest, CancellingRemovesEveryNotificationWithTheIdentifier)
{
    cancelLocalNotification(1);
    EXPECT_TRUE(identifiers().empty());
    EXPECT_FALSE(fs::exists(root_ / "local-notifications.json"));

    scheduleLocalNotification("a", 10, 1, "");
    scheduleLocalNotification("b", 10, 1, "");
    scheduleLocalNotification("c", 10, 2, "title");
    EXPECT_EQ(identifiers(), (std::vector<int>{1, 1, 2}));
    cancelLocalNotification(1);
    EXPECT_EQ(identifiers(), (std::vector<int>{2}));
    cancelLocalNotification(3);
    EXPECT_EQ(identifiers(), (std::vector<int>{2}));
}

TEST_F(LocalNotificationsTest, ADamagedScheduleReadsAsEmptyAndIsReplaced)
{
    for (const char* damaged : {"{\"not\": \"a list\"}", "[{\"userInfo\": {\"ID\": \"x\"}}, 7", "\xff\xfe garbage"}) {
        std::ofstream(root_ / "local-notifications.json") << damaged;
        EXPECT_TRUE(identifiers().empty()) << damaged;
        scheduleLocalNotification("fresh", 5, 4, "");
        EXPECT_EQ(identifiers(), (std::vector<int>{4})) << damaged;
    }
    EXPECT_FALSE(fs::exists(root_ / "local-notifications.json.tmp"));
}

} // namespace
