/*
 * Tests local notifications kept as a JSON schedule in the writable folder. Scheduling appends an
 * entry with a fire time relative to now. Cancelling removes every entry with the identifier, and
 * an empty schedule leaves no file. A schedule that cannot be read, or whose fields have the wrong
 * types, is renamed with a .damaged suffix and read as empty, and later scheduling starts a new
 * file.
 */
#include <ctime>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/PlatformServices.h"
#include "platform/desktop/LocalNotifications.h"
#include "support/TempFolder.h"
#include "support/TemporaryWritableFolder.h"

namespace fs = std::filesystem;

namespace {

class LocalNotificationsTest : public ::testing::Test {
protected:
    // Identifiers in schedule order, duplicates included.
    static std::vector<int> identifiers()
    {
        std::vector<int> ids;
        for (const LocalNotification& notification : LocalNotifications::scheduled()) {
            ids.push_back(notification.identifier);
        }
        return ids;
    }

    fs::path inFolder(const std::string& name) const { return fs::path(writable_.path()) / name; }

    kz_test::TemporaryWritableFolder writable_;
};

TEST_F(LocalNotificationsTest, ScheduledNotificationsAreKeptInTheWritableFolder)
{
    // The fire time must fall between now plus the delay, measured before and after the call.
    const int64_t before = std::time(nullptr);
    // The arguments are the body, the delay in seconds (three days here), the identifier and an
    // empty title.
    scheduleLocalNotification("Come back and paint!", 3 * 86400, 1, "");
    const int64_t after = std::time(nullptr);
    ASSERT_TRUE(fs::exists(inFolder("local-notifications.json")));
    const std::vector<LocalNotification> scheduled = LocalNotifications::scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].body, "Come back and paint!");
    EXPECT_EQ(scheduled[0].title, "");
    // With no action given, the entry's action is "Open".
    EXPECT_EQ(scheduled[0].action, "Open");
    EXPECT_EQ(scheduled[0].identifier, 1);
    EXPECT_GE(scheduled[0].fireTime, before + 3 * 86400);
    EXPECT_LE(scheduled[0].fireTime, after + 3 * 86400);
}

TEST_F(LocalNotificationsTest, CancellingRemovesEveryNotificationWithTheIdentifier)
{
    // Cancelling on an empty schedule is harmless and leaves no file behind.
    cancelLocalNotification(1);
    EXPECT_TRUE(identifiers().empty());
    EXPECT_FALSE(fs::exists(inFolder("local-notifications.json")));

    scheduleLocalNotification("a", 10, 1, "");
    scheduleLocalNotification("b", 10, 1, "");
    scheduleLocalNotification("c", 10, 2, "title");
    // The same identifier may be scheduled more than once.
    EXPECT_EQ(identifiers(), (std::vector<int>{1, 1, 2}));
    cancelLocalNotification(1);
    EXPECT_EQ(identifiers(), (std::vector<int>{2}));
    // An identifier with no entries changes nothing.
    cancelLocalNotification(3);
    EXPECT_EQ(identifiers(), (std::vector<int>{2}));
}

TEST_F(LocalNotificationsTest, ADamagedScheduleIsSetAsideAndReplaced)
{
    // Each case must be refused as a whole, even when part of it would parse.
    const char* const damagedSchedules[] = {
        "{\"not\": \"a list\"}",
        "[{\"userInfo\": {\"ID\": \"x\"}}, 7",
        "\xff\xfe garbage",
        // Well-formed JSON whose fields have the wrong types.
        "[{\"fireDate\": \"soon\", \"userInfo\": {\"ID\": 1}}]",
        "[{\"alertBody\": 5, \"userInfo\": {\"ID\": 1}}]",
        "[{\"userInfo\": {\"ID\": 1}}, {\"userInfo\": [1]}]",
        "[{\"userInfo\": {\"ID\": 1.5}}]",
    };
    for (const char* damaged : damagedSchedules) {
        SCOPED_TRACE(damaged);
        std::ofstream(inFolder("local-notifications.json")) << damaged;
        // Reading the damaged file yields nothing and moves it aside, contents unchanged.
        EXPECT_TRUE(identifiers().empty());
        EXPECT_EQ(kz_test::readFile(inFolder("local-notifications.json.damaged")), damaged);
        EXPECT_FALSE(fs::exists(inFolder("local-notifications.json")));
        // Start-up cancels the reminder; the game then goes on scheduling into a new file.
        cancelLocalNotification(1);
        scheduleLocalNotification("fresh", 5, 4, "");
        EXPECT_EQ(identifiers(), (std::vector<int>{4}));
    }
    // No temporary file is left once all the writes are done.
    EXPECT_FALSE(fs::exists(inFolder("local-notifications.json.tmp")));
}

}  // namespace
