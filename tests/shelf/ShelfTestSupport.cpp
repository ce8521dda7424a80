/*
 * Test helpers for the shelf: one local HTTPS server shared by the whole test program, a per-test
 * fake desktop and a scenario written into the server's served folder. SetUp places xdg-mime and
 * xdg-open shell scripts at the front of PATH, so the shelf's questions about installed apps and
 * its opened links land in files that the helpers read back. serveScenario must run before
 * colourBanners or replaceImage, because both rewrite shelf.json from the stored scenario and
 * badge. loadShelf and askDesktopAgain step frames until the shelf reports it is done, each with a
 * frame cap.
 */
#include "shelf/ShelfTestSupport.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "base/CCUserDefault.h"
#include "common/Localization.h"
#include "engine/network/NetworkTestSupport.h"
#include "network/HttpClient.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "platform/desktop/LinkOpener.h"
#include "shelf/MD5.h"
#include "shelf/Shelf.h"
#include "shelf/ShelfData.h"
#include "support/TestTextures.h"

namespace fs = std::filesystem;

namespace shelf_test {

LocalHttpsServer& server()
{
    // A function-local static, so the server starts at the first call and every test after that
    // reuses it.
    static LocalHttpsServer instance("tests/shelf/shelf_server.py");
    return instance;
}

namespace {

std::string www(const std::string& name) { return server().scratchDir() + "/www/" + name; }

// The same side always gives the same bytes and so the same MD5. Only a different side gives a new
// digest in the list.
std::string pngBytes(int side)
{
    const std::string path = server().scratchDir() + "/scratch.png";
    kz_test::writeWhitePNG(path, side, side);
    return kz_test::readFile(path);
}

// Only double quotes and backslashes get a backslash in front; for example a"b becomes "a\"b",
// with the outer quotes added.
std::string jsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string iconOf(const ScenarioApp& app) { return app.icon.empty() ? app.bundleId + "-icon.png" : app.icon; }

std::string bannerOf(const ScenarioApp& app) { return app.banner.empty() ? app.bundleId + "-banner.png" : app.banner; }

// The test's desktop tools; DESKTOP stands for the folder of their files.
const char* const kDesktopMime = R"(#!/bin/sh
scheme="${3#x-scheme-handler/}"
echo "ask $scheme" >> "DESKTOP/questions"
read delay < "DESKTOP/delay"
[ "$delay" = 0 ] || sleep "$delay"
if grep -qxF "$scheme" "DESKTOP/installed"; then echo "$scheme.desktop"; fi
echo "done $scheme" >> "DESKTOP/questions"
)";
// Appends its first argument as one line to "opened"; openedLinks reads those lines back.
const char* const kDesktopOpen = R"(#!/bin/sh
printf '%s\n' "$1" >> "DESKTOP/opened"
)";

// Replaces every DESKTOP with the folder path; 7 is the length of "DESKTOP". The search resumes
// after the inserted path, so a path that itself contains DESKTOP is not replaced again.
std::string inFolder(std::string script, const std::string& folder)
{
    for (size_t at = script.find("DESKTOP"); at != std::string::npos; at = script.find("DESKTOP", at + folder.size())) {
        script.replace(at, 7, folder);
    }
    return script;
}

}  // namespace

void ShelfTest::SetUp()
{
    EngineTest::SetUp();
    ASSERT_TRUE(server().running()) << server().error();
    // Drops any Shelf left by an earlier test, so each test starts with a new instance.
    Shelf::destroyInstance();

    // A desktop of the test's own: xdg-mime knows the apps listed in "installed", takes as many
    // seconds per question as "delay" says and notes each question in "questions" as it starts
    // and as it ends; xdg-open writes what it is given to "opened".
    fs::create_directories(desktop / "bin");
    // No apps installed and no delay at first. "questions" is not created here; desktopQuestions
    // then finds no file and returns no lines.
    kz_test::writeFile(desktop / "installed", "");
    kz_test::writeFile(desktop / "delay", "0\n");
    kz_test::writeFile(desktop / "bin" / "xdg-mime", inFolder(kDesktopMime, desktop.path()));
    kz_test::writeFile(desktop / "bin" / "xdg-open", inFolder(kDesktopOpen, desktop.path()));
    // The scripts must be executable to be found and run through PATH.
    chmod((desktop / "bin" / "xdg-mime").c_str(), 0755);
    chmod((desktop / "bin" / "xdg-open").c_str(), 0755);
    // Prepended so these scripts shadow any system xdg-mime and xdg-open; "/usr/bin:/bin" is used
    // when PATH has no value.
    environment.set("PATH", (desktop / "bin").string() + ":" + kz_test::environmentOr("PATH", "/usr/bin:/bin"));

    // Clears the served files, faults and request log so nothing from an earlier test is served or
    // counted.
    fs::remove_all(server().scratchDir() + "/www");
    fs::create_directories(server().scratchDir() + "/www");
    fs::remove(server().scratchDir() + "/faults.json");
    fs::remove(server().scratchDir() + "/requests.log");
    pointAtServer(serverAddress(), server().caFile());
}

void ShelfTest::TearDown()
{
    // Waits for the opener processes first, so none are still running when the shelf and the HTTP
    // client singletons are destroyed.
    waitForLinkOpeners();
    Shelf::destroyInstance();
    cocos2d::network::HttpClient::destroyInstance();
    EngineTest::TearDown();
}

std::string ShelfTest::serverAddress() const { return "https://127.0.0.1:" + std::to_string(server().port()); }

void ShelfTest::pointAtServer(const std::string& address, const std::string& caFile)
{
    auto* settings = cocos2d::UserDefault::getInstance();
    settings->setStringForKey(ShelfData::kServiceAddressKey, address);
    settings->setStringForKey(ShelfData::kCertificateAuthorityKey, caFile);
}

void ShelfTest::serveScenario(const std::vector<ScenarioApp>& apps, const std::string& badge, int imageSide)
{
    // Kept so later rewrites of shelf.json (colourBanners, replaceImage) list the same apps and
    // badge.
    scenario = apps;
    scenarioBadge = badge;
    // One PNG is written for the badge and for every icon and banner, so files of one scenario
    // share a digest.
    const std::string png = pngBytes(imageSide);
    kz_test::writeFile(www(badge), png);
    for (const auto& app : apps) {
        kz_test::writeFile(www(iconOf(app)), png);
        kz_test::writeFile(www(bannerOf(app)), png);
    }
    writeList(apps, badge);
}

void ShelfTest::colourBanners(const cocos2d::Color3B& colour)
{
    constexpr int kSide = 16;
    std::vector<unsigned char> pixels;
    // A 16 by 16 image of four bytes per pixel, alpha always 255.
    for (int i = 0; i < kSide * kSide; ++i) pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, 255});
    cocos2d::Image image;
    image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), kSide, kSide, 8, true);
    // false keeps the alpha channel; each banner is overwritten under its own name, custom names
    // included, then the list is rewritten for the new digests.
    for (const auto& app : scenario) image.saveToFile(www(bannerOf(app)), false);
    writeList(scenario, scenarioBadge);
}

void ShelfTest::replaceImage(const std::string& name, int side)
{
    kz_test::writeFile(www(name), pngBytes(side));
    writeList(scenario, scenarioBadge);
}

void ShelfTest::writeList(const std::vector<ScenarioApp>& apps, const std::string& badge)
{
    // A std::map, so the "md5" object comes out sorted by name and a file used twice, such as a
    // shared icon, appears once.
    std::map<std::string, std::string> md5;
    auto remember = [&md5](const std::string& name) {
        // Only files present in the served folder get a digest; a name with no file is left out of
        // "md5".
        if (fs::is_regular_file(www(name))) md5[name] = MD5::hexDigestOf(kz_test::readFile(www(name)));
    };
    std::ostringstream list;
    list << "{\"badge\": " << jsonString(badge) << ", \"apps\": [";
    remember(badge);
    for (size_t i = 0; i < apps.size(); ++i) {
        const auto& app = apps[i];
        list << (i ? ", " : "") << "{\"bundleId\": " << jsonString(app.bundleId) << ", \"score\": " << app.score
             << ", \"title\": " << jsonString("Title " + app.bundleId)
             << ", \"description\": \"A short description\", \"featured_title\": \"Featured title\""
             << ", \"featured_description\": \"A featured description\", \"icon\": " << jsonString(iconOf(app))
             << ", \"banner\": " << jsonString(bannerOf(app))
             << ", \"url\": " << jsonString("https://store.example/" + app.bundleId) << ", \"countries\": [";
        // An app with no countries gets "countries": [].
        for (size_t c = 0; c < app.countries.size(); ++c) {
            list << (c ? ", " : "") << jsonString(app.countries[c]);
        }
        list << "]}";
        remember(iconOf(app));
        remember(bannerOf(app));
    }
    list << "], \"md5\": {";
    bool first = true;
    for (const auto& entry : md5) {
        list << (first ? "" : ", ") << jsonString(entry.first) << ": " << jsonString(entry.second);
        first = false;
    }
    list << "}}";
    kz_test::writeFile(www("shelf.json"), list.str());
}

// Writes the bytes unchanged; shelf.json is not rewritten, so any md5 entry for that name keeps
// the digest it had.
void ShelfTest::serveRaw(const std::string& name, const std::string& bytes) { kz_test::writeFile(www(name), bytes); }

void ShelfTest::setFaults(const std::string& json) { kz_test::writeFile(server().scratchDir() + "/faults.json", json); }

void ShelfTest::setInstalled(const std::vector<std::string>& bundleIds)
{
    std::string list;
    // One id per line; the mime script matches whole lines exactly (grep -qxF). An empty vector
    // leaves no app installed.
    for (const auto& id : bundleIds) list += id + "\n";
    kz_test::writeFile(desktop / "installed", list);
}

void ShelfTest::setAnswerDelay(int seconds) { kz_test::writeFile(desktop / "delay", std::to_string(seconds) + "\n"); }

std::vector<std::string> ShelfTest::desktopQuestions() const
{
    std::vector<std::string> lines;
    std::ifstream in(desktop / "questions");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int ShelfTest::questionsAsked() const
{
    const auto lines = desktopQuestions();
    // Counts only lines starting with "ask ", that is questions begun, answered or not.
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("ask ", 0) == 0; }));
}

bool ShelfTest::desktopIsAnswering() const
{
    // Each question writes an "ask" line and, once answered, a "done" line. With 3 asks and 2
    // dones, 6 > 5, so one is still out; when all are answered the two counts are equal.
    return 2 * questionsAsked() > static_cast<int>(desktopQuestions().size());
}

void ShelfTest::askDesktopAgain()
{
    ShelfData* data = Shelf::getInstance()->getShelfData();
    data->recheckInstalledApps();
    // Steps at most 30 frames; a timeout is recorded as a failure but the test goes on.
    EXPECT_TRUE(network_test::stepUntil([data] { return !data->isCheckingInstalledApps(); }, 30));
}

bool ShelfTest::loadShelf()
{
    // A fresh instance, so nothing loaded by an earlier call or test is reused.
    Shelf::destroyInstance();
    Shelf* shelf = Shelf::getInstance();
    bool notified = false;
    const auto previous = shelf->getShelfData()->onLoaded;
    // Wraps any callback already set so it still runs, and notes that the load finished.
    shelf->getShelfData()->onLoaded = [&notified, previous] {
        notified = true;
        if (previous) previous();
    };
    shelf->loadData();

    ShelfData* data = shelf->getShelfData();
    // A load that fails ends without calling onLoaded; isLoading turning false stops the wait
    // then, and the function returns false.
    const bool finished = network_test::stepUntil([&] { return notified || !data->isLoading(); }, 30);
    EXPECT_TRUE(finished) << "the shelf's load neither ended nor stopped";
    // Restored before returning, because the wrapper holds a reference to the local `notified`,
    // which is gone after the return.
    shelf->getShelfData()->onLoaded = previous;
    return notified;
}

std::vector<std::string> ShelfTest::takeRequests()
{
    const std::string log = server().scratchDir() + "/requests.log";
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    in.close();
    // The log is deleted after reading, so the next call sees only later requests.
    fs::remove(log);
    return lines;
}

std::vector<std::string> ShelfTest::writableFiles() const
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(writable.path())) {
        const std::string relative = fs::relative(entry.path(), writable.path()).string();
        // Skips paths that start with "UserDefault" (the settings file); the list is sorted so
        // tests can compare it directly.
        if (entry.is_regular_file() && relative.rfind("UserDefault", 0) != 0) files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ShelfTest::cachePath(const std::string& name) const
{
    // The name is appended to the writable path and kCacheFolder with no separator added between
    // them.
    return writable.path() + ShelfData::kCacheFolder + name;
}

std::vector<std::string> ShelfTest::openedLinks()
{
    // Waits for the openers first so all their lines are in "opened" before it is read.
    waitForLinkOpeners();
    std::vector<std::string> links;
    std::ifstream in(desktop / "opened");
    for (std::string line; std::getline(in, line);) links.push_back(line);
    return links;
}

void ShelfSceneTest::SetUp()
{
    ShelfTest::SetUp();
    cocos2d::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(KZ_BUNDLE_DIR) + "/");
    // "hd" is searched first, then the resource root itself.
    cocos2d::FileUtils::getInstance()->setSearchPaths({"hd", ""});
    clearLocalizationCaches();
}

}  // namespace shelf_test
