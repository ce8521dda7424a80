/*
 * Checks that openURL returns false while no opener is set. Once setURLOpener installs one, each
 * link reaches the opener unchanged, escapes, spaces and punctuation included, and openURL returns
 * the opener's answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CCApplication.h"

namespace {

class BareApplication : public cocos2d::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(ApplicationLinks, TheLinkGoesWholeToThePlatformsOpener)
{
    BareApplication application;
    EXPECT_FALSE(application.openURL("https://example.com/"));

    std::vector<std::string> opened;
    bool answer = true;
    application.setURLOpener([&](const std::string& link) {
        opened.push_back(link);
        return answer;
    });
    // Going through getInstance shows the opener belongs to the application constructed above.
    EXPECT_TRUE(cocos2d::Application::getInstance()->openURL("mailto:a@example.com?subject=A%20b;"));
    // The opener captures answer by reference, so its next call returns false.
    answer = false;
    EXPECT_FALSE(application.openURL("https://example.com/a b"));
    EXPECT_EQ(opened, (std::vector<std::string>{"mailto:a@example.com?subject=A%20b;", "https://example.com/a b"}));
}

}  // namespace
