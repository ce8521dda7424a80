#pragma once
// What the shelf tests share: the local shelf service (one per test program), a fresh writable
// folder per test, a desktop whose installed apps and opened links the test controls, and the
// scenario the service serves.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/ccTypes.h"
#include "engine/network/LocalHttpsServer.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/TemporaryWritableFolder.h"
#include "support/TestHarness.h"

namespace shelf_test {

LocalHttpsServer& server();

// One app of a scenario; its icon and banner are PNGs named after it.
struct ScenarioApp {
    ScenarioApp(std::string id, int score, std::vector<std::string> countries = {}, std::string icon = "",
                std::string banner = "")
        : bundleId(std::move(id)),
          score(score),
          countries(std::move(countries)),
          icon(std::move(icon)),
          banner(std::move(banner))
    {}

    std::string bundleId;
    int score = 0;
    std::vector<std::string> countries;
    std::string icon;    // empty: "<bundleId>-icon.png"
    std::string banner;  // empty: "<bundleId>-banner.png"
};

class ShelfTest : public kz::test::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes shelf.json (with its "md5" object) and every image into the served folder.
    // `imageSide` sets the size of the images, so different sides give different files.
    void serveScenario(const std::vector<ScenarioApp>& apps, const std::string& badge = "badge.png", int imageSide = 8);
    // Gives every banner of the scenario one opaque colour (and the list their new MD5s).
    void colourBanners(const cocos2d::Color3B& colour);
    // Replaces one served image with a PNG of another size (new bytes, new MD5 in the list).
    void replaceImage(const std::string& name, int side);
    void serveRaw(const std::string& name, const std::string& bytes);
    void setFaults(const std::string& json);
    void setInstalled(const std::vector<std::string>& bundleIds);
    // Seconds the desktop takes to answer each question about an app (0 at first).
    void setAnswerDelay(int seconds);
    // What the desktop was asked so far, as "ask SCHEME" when a question starts and "done SCHEME"
    // when it has been answered.
    std::vector<std::string> desktopQuestions() const;
    int questionsAsked() const;
    bool desktopIsAnswering() const;
    // Has the shelf ask the desktop again about its apps, as on coming back to the foreground,
    // and steps until the answers are in.
    void askDesktopAgain();

    // The service address and certificate authority settings; empty leaves one unset.
    void pointAtServer(const std::string& address, const std::string& caFile);
    std::string serverAddress() const;

    // Starts a load with a fresh Shelf and steps until its queue is through or, for a load that
    // fails, until the service has been quiet for a while. True when the queue was worked through.
    bool loadShelf();
    // Requests since the last call (or since the test started), as "GET /path".
    std::vector<std::string> takeRequests();

    // Files of the writable folder (relative paths), the settings file left out.
    std::vector<std::string> writableFiles() const;
    std::string cachePath(const std::string& name) const;

    // Links handed to the desktop's opener so far.
    std::vector<std::string> openedLinks();

    kz_test::TemporaryWritableFolder writable;

private:
    void writeList(const std::vector<ScenarioApp>& apps, const std::string& badge);

    kz_test::TempFolder desktop;
    kz_test::ScopedEnvironment environment;
    std::vector<ScenarioApp> scenario;
    std::string scenarioBadge;
};

// The same, with the bundle's resources on the search path, for the scenes.
class ShelfSceneTest : public ShelfTest {
protected:
    void SetUp() override;
};

}  // namespace shelf_test
