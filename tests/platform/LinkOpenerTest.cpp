/*
 * Tests desktop link opening. Pure checks accept only well-formed web, mail and app-scheme links.
 * The DesktopLinks fixture swaps in a fake xdg-open that logs its arguments, plus XDG folders
 * where scheme handlers can be registered. The tests check that links reach the opener as one
 * unaltered argument, that refused links never reach it, and that app links need a registered
 * handler. They also check that choosing between an app and its store page happens in the
 * background.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/PlatformServices.h"
#include "platform/desktop/LinkOpener.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(LinkOpener, AppSchemesStartWithALetterAndUseOnlySchemeCharacters)
{
    // A scheme must start with an ASCII letter and contain only letters, digits, '+', '-' and '.'.
    // An empty string, a leading digit, sign or dash, spaces, slashes, colons, semicolons and
    // non-ASCII bytes are all refused.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"kzapp", true},    {"com.koruzud.paint", true},
        {"a+b-c.d9", true}, {"Z", true},
        {"", false},        {"9app", false},
        {"+app", false},    {"app name", false},
        {"app/x", false},   {"app:", false},
        {"app;rm", false},  {"\xC3\xA9t\xC3\xA9", false},
        {"-n", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidAppScheme(c.first), c.second) << c.first;
    }
}

TEST(LinkOpener, OnlyWellFormedWebMailAndAppLinksMayBeOpened)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.com/app/id123?mt=8", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/", true},
        {"mailto:help@example.com?subject=Tint%20Vale%201.0(1)", true},
        {"com.koruzud.paint://app", true},
        {"kzapp://app", true},
        {"", false},
        {"http://", false},
        {"https:///etc/passwd", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nsecond", false},
        {"https://example.com/\x7f", false},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/file", false},
        {"--help", false},
        {"kzapp://elsewhere", false},
        {"9app://app", false},
        {"://app", false},
        {"/usr/bin/xterm", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isOpenableLink(c.first), c.second) << c.first;
    }
}

// A temporary home for the desktop's link tools: a fake opener that records its arguments, and
// XDG folders in which scheme handlers can be registered.
class DesktopLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "config");
        fs::create_directories(root_ / "data" / "applications");
        log_ = root_ / "opened.txt";
        // The fake opener appends its argument count and then each argument on its own line, which
        // openerRuns parses back.
        installTool("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> \"" + log_.string() + "\"\n");

        // The fake tools' folder comes first on PATH, so they shadow any installed ones.
        environment_.set("PATH", (root_ / "bin").string() + ":" + kz_test::environmentOr("PATH", "/usr/bin:/bin"));
        environment_.set("XDG_CONFIG_HOME", (root_ / "config").string());
        environment_.set("XDG_DATA_HOME", (root_ / "data").string());
        environment_.set("XDG_DATA_DIRS", (root_ / "data").string());
        environment_.set("XDG_CONFIG_DIRS", (root_ / "config").string());
        // Clearing the desktop variables keeps the host session's desktop from choosing how the
        // xdg tools behave.
        environment_.unset("XDG_CURRENT_DESKTOP");
        environment_.unset("DE");
    }

    // Waits for background openers so none is still writing into the temporary folder when it goes
    // away.
    void TearDown() override { waitForLinkOpeners(); }

    fs::path file(const std::string& name) const { return root_ / name; }

    // Puts a program of the test's own in place of a desktop tool.
    void installTool(const std::string& name, const std::string& script)
    {
        std::ofstream(root_ / "bin" / name) << script;
        // The script must be executable to be run in place of the tool.
        chmod((root_ / "bin" / name).c_str(), 0755);
    }

    void registerHandler(const std::string& scheme)
    {
        std::ofstream desktop(root_ / "data" / "applications" / (scheme + ".desktop"));
        // A desktop entry that declares itself a handler for the scheme.
        desktop << "[Desktop Entry]\nType=Application\nName=" << scheme << "\nExec=true %u\n"
                << "MimeType=x-scheme-handler/" << scheme << ";\n";
        // Opened for appending, so several registrations accumulate in the same list.
        std::ofstream list(root_ / "config" / "mimeapps.list", std::ios::app);
        list << "[Default Applications]\nx-scheme-handler/" << scheme << "=" << scheme << ".desktop\n";
    }

    // Each opener run as (argument count, arguments...).
    std::vector<std::vector<std::string>> openerRuns()
    {
        waitForLinkOpeners();
        std::vector<std::vector<std::string>> runs;
        std::ifstream in(log_);
        std::string line;
        while (std::getline(in, line)) {
            // The first line of each record is its argument count; a cut-short record yields only
            // the arguments present.
            const int count = std::stoi(line);
            std::vector<std::string> arguments;
            for (int i = 0; i < count && std::getline(in, line); ++i) {
                arguments.push_back(line);
            }
            runs.push_back(arguments);
        }
        return runs;
    }

private:
    kz_test::TempFolder root_;
    fs::path log_;
    kz_test::ScopedEnvironment environment_;
};

TEST_F(DesktopLinks, TheOpenerGetsTheLinkAsOneArgumentWithoutAShell)
{
    // The link is full of shell syntax; if it passed through a shell, commands would run or the
    // link would be split.
    const std::string link = "https://example.com/a;touch${IFS}pwned?q='x'&r=$(id)`id`";
    EXPECT_TRUE(openLink(link));
    EXPECT_TRUE(openLink("mailto:help@example.com?subject=Hi%20there"));
    // The openers run side by side, so their records may come in either order.
    auto runs = openerRuns();
    // After sorting, the https run comes before the mailto run, because 'h' sorts before 'm'.
    std::sort(runs.begin(), runs.end());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], std::vector<std::string>{link});
    EXPECT_EQ(runs[1], std::vector<std::string>{"mailto:help@example.com?subject=Hi%20there"});
}

TEST_F(DesktopLinks, RefusedLinksNeverReachTheOpener)
{
    for (const std::string link : {"file:///etc/passwd", "https://a b", "-x", "javascript:x"}) {
        EXPECT_FALSE(openLink(link)) << link;
    }
    EXPECT_TRUE(openerRuns().empty());
}

TEST_F(DesktopLinks, AppLinksOpenOnlyWithARegisteredHandler)
{
    // No handler is registered yet, so the app link is refused too.
    EXPECT_FALSE(hasSchemeHandler("kzpaint"));
    EXPECT_FALSE(openLink("kzpaint://app"));
    registerHandler("kzpaint");
    EXPECT_TRUE(hasSchemeHandler("kzpaint"));
    EXPECT_FALSE(hasSchemeHandler("kzother"));
    // A name that is not a valid scheme never counts as having a handler.
    EXPECT_FALSE(hasSchemeHandler("bad scheme"));
    EXPECT_TRUE(openLink("kzpaint://app"));
    const auto runs = openerRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], std::vector<std::string>{"kzpaint://app"});
}

TEST_F(DesktopLinks, AnInstalledAppOpensItselfOtherwiseItsStorePageOpens)
{
    EXPECT_FALSE(canOpenApp("com.koruzud.paint"));
    // No handler exists yet, so this call falls back to the store page.
    openAppOrStore("com.koruzud.paint", "https://store.example.com/app/paint");
    waitForLinkOpeners();  // the choice is made in the background, before the handler exists
    registerHandler("com.koruzud.paint");
    EXPECT_TRUE(canOpenApp("com.koruzud.paint"));
    openAppOrStore("com.koruzud.paint", "https://store.example.com/app/paint");
    // A scheme that is not one, from damaged shelf data, falls back to the store page too.
    openAppOrStore("x; rm -rf /", "https://store.example.com/app/other");
    // The fallback link is itself refused, so this call opens nothing. That leaves three runs in
    // all.
    openAppOrStore("also bad", "file:///etc/passwd");
    auto runs = openerRuns();
    std::sort(runs.begin(), runs.end());
    // Sorted, the app link comes first and the two store pages follow in the order "other",
    // "paint".
    EXPECT_EQ(runs, (std::vector<std::vector<std::string>>{{"com.koruzud.paint://app"},
                                                           {"https://store.example.com/app/other"},
                                                           {"https://store.example.com/app/paint"}}));
}

// Whether the app is installed is known only once xdg-mime has answered, which may take seconds on
// a busy desktop: the choice between app and store page is made in the background.
TEST_F(DesktopLinks, OpeningAnAppOrItsStorePageDoesNotWaitForTheDesktop)
{
    const std::string go = file("go").string();
    const std::string answered = file("answered").string();
    // The fake xdg-mime waits up to 100 × 0.05 s for the go file. It then marks that it answered
    // and prints no handler.
    installTool("xdg-mime", "#!/bin/sh\nfor i in $(seq 100); do [ -e \"" + go + "\" ] && break; sleep 0.05; done\n" +
                                "touch \"" + answered + "\"\n");
    openAppOrStore("com.koruzud.paint", "https://store.example.com/app/paint");
    // Checked right after the call returns: the caller did not block on xdg-mime.
    EXPECT_FALSE(fs::exists(answered)) << "the caller waited for xdg-mime";
    std::ofstream(file("go")) << "";
    // xdg-mime reported no handler, so the store page was opened.
    EXPECT_EQ(openerRuns(), (std::vector<std::vector<std::string>>{{"https://store.example.com/app/paint"}}));
    EXPECT_TRUE(fs::exists(answered));
}

TEST_F(DesktopLinks, AMissingOpenerIsAFailure)
{
    // With neither xdg-open nor xdg-mime on the path, both opening and the handler query fail.
    setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(openLink("https://example.com"));
    EXPECT_FALSE(hasSchemeHandler("kzpaint"));
}

}  // namespace
