// The data service against the local shelf service over real HTTPS.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/CCUserDefault.h"
#include "shelf/Shelf.h"
#include "shelf/ShelfData.h"
#include "shelf/ShelfTestSupport.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using shelf_test::ScenarioApp;
using shelf_test::server;

namespace {

// Scores are 10, 30 and 20; the tests expect the apps listed by score, highest first: beta, gamma,
// alpha.
const std::vector<ScenarioApp> kThreeApps = {{"com.maker.alpha", 10}, {"com.maker.beta", 30}, {"com.maker.gamma", 20}};

class ShelfDataServiceTest : public shelf_test::ShelfTest {
protected:
    // Shelf is reached through getInstance, so each loadShelf updates this same data object.
    ShelfData* data() { return Shelf::getInstance()->getShelfData(); }

    std::vector<std::string> bundleIds()
    {
        std::vector<std::string> ids;
        for (const auto& app : data()->apps) ids.push_back(app.bundleId);
        return ids;
    }

    // Matches whole "GET path" entries in the request log, so an entry with another method or a
    // query string does not count.
    static bool requested(const std::vector<std::string>& log, const std::string& path)
    {
        return std::find(log.begin(), log.end(), "GET " + path) != log.end();
    }

    static int orderOf(const std::string& bundleId)
    {
        // Returns -1 when no order is stored for the id; bundle ids are used directly as
        // UserDefault keys.
        return cocos2d::UserDefault::getInstance()->getIntegerForKey(bundleId.c_str(), -1);
    }

    // Only the cache folder may ever receive shelf files.
    void expectNothingOutsideTheCache()
    {
        for (const auto& file : writableFiles()) {
            // rfind from position 0 checks only for a prefix, so every writable file must lie
            // under kCacheFolder.
            EXPECT_EQ(file.rfind(ShelfData::kCacheFolder, 0), 0u) << file;
        }
    }
};

TEST_F(ShelfDataServiceTest, FirstRunFetchesEverythingAndASecondRunOnlyTheMetadata)
{
    serveScenario(kThreeApps);
    ASSERT_TRUE(loadShelf());
    EXPECT_TRUE(data()->isReady());
    const auto first = takeRequests();
    EXPECT_EQ(first.front(), "GET /shelf/v3/ios/metadata.en.json");
    // 2 + 1 + 2*3 = 9 requests: the metadata and the list, the badge, then an icon and a banner
    // for each of the three apps.
    EXPECT_EQ(first.size(), 2u + 1u + 2u * kThreeApps.size()) << "metadata, list, badge, icons and banners";
    EXPECT_TRUE(requested(first, "/files/shelf.json"));
    EXPECT_TRUE(requested(first, "/files/badge.png"));
    EXPECT_EQ(bundleIds(), (std::vector<std::string>{"com.maker.beta", "com.maker.gamma", "com.maker.alpha"}));
    // The top-scored app gets order 15. Alpha gets the same 15 in the next test once its score
    // rises to 50.
    EXPECT_EQ(orderOf("com.maker.beta"), 15);
    EXPECT_TRUE(fs::is_regular_file(cachePath("com.maker.beta-banner.png")));
    expectNothingOutsideTheCache();

    // The same list again: the stored order is kept, and only the metadata is asked for.
    cocos2d::UserDefault::getInstance()->setIntegerForKey("com.maker.alpha", 40);
    ASSERT_TRUE(loadShelf());
    EXPECT_TRUE(data()->isReady());
    // Only the metadata is requested, because neither the list nor any image has changed.
    EXPECT_EQ(takeRequests(), std::vector<std::string>{"GET /shelf/v3/ios/metadata.en.json"});
    EXPECT_EQ(bundleIds().front(), "com.maker.alpha");
}

TEST_F(ShelfDataServiceTest, ANewListIsFetchedAndResetsTheOrderWhileUnchangedImagesStay)
{
    serveScenario(kThreeApps);
    ASSERT_TRUE(loadShelf());
    cocos2d::UserDefault::getInstance()->setIntegerForKey("com.maker.alpha", 40);
    takeRequests();

    auto apps = kThreeApps;
    // Changing one score changes the list file. The list is therefore fetched again and the stored
    // orders are rebuilt from the scores, so alpha's 40 drops back to 15.
    apps[0].score = 50;
    serveScenario(apps);
    ASSERT_TRUE(loadShelf());
    EXPECT_TRUE(data()->isReady());
    // No image is requested, since every cached image still matches the new list.
    EXPECT_EQ(takeRequests(),
              (std::vector<std::string>{"GET /shelf/v3/ios/metadata.en.json", "GET /files/shelf.json"}));
    EXPECT_EQ(orderOf("com.maker.alpha"), 15) << "reset from the new scores";
    EXPECT_EQ(bundleIds().front(), "com.maker.alpha");
}

TEST_F(ShelfDataServiceTest, AChangedImageIsTheOnlyImageFetchedAgain)
{
    serveScenario(kThreeApps);
    ASSERT_TRUE(loadShelf());
    takeRequests();
    replaceImage("com.maker.gamma-icon.png", 12);
    ASSERT_TRUE(loadShelf());
    EXPECT_TRUE(data()->isReady());
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"GET /shelf/v3/ios/metadata.en.json", "GET /files/shelf.json",
                                                        "GET /files/com.maker.gamma-icon.png"}));
}

TEST_F(ShelfDataServiceTest, AFailedDownloadStopsTheQueueUntilTheNextRun)
{
    serveScenario(kThreeApps);
    setFaults(R"({"status": {"/files/com.maker.gamma-icon.png": 404}})");
    // loadShelf returns false when a download fails and the rest of the queue is left; here the
    // 404 is the last request made.
    EXPECT_FALSE(loadShelf()) << "the queue is not worked through";
    EXPECT_FALSE(data()->isReady());
    const auto log = takeRequests();
    EXPECT_EQ(log.back(), "GET /files/com.maker.gamma-icon.png");
    // Alpha's icon is queued after gamma's, so it is not requested in this run.
    EXPECT_FALSE(requested(log, "/files/com.maker.alpha-icon.png")) << "later files wait for the next run";

    setFaults("{}");
    ASSERT_TRUE(loadShelf());
    EXPECT_TRUE(data()->isReady());
    EXPECT_TRUE(requested(takeRequests(), "/files/com.maker.alpha-icon.png"));
}

TEST_F(ShelfDataServiceTest, WrongBytesLeaveTheDataNotReadyAndAreFetchedAgainNextRun)
{
    serveScenario(kThreeApps);
    setFaults(R"({"body": {"/files/com.maker.beta-banner.png": "not the banner"}})");
    // A body that fails its MD5 check does not stop the queue: loadShelf still returns true, and
    // only readiness is lost.
    EXPECT_TRUE(loadShelf()) << "the queue goes on past a mismatch";
    EXPECT_FALSE(data()->isReady());
    takeRequests();

    setFaults("{}");
    ASSERT_TRUE(loadShelf());
    EXPECT_TRUE(data()->isReady());
    // The next run fetches just the banner that failed, and the list is not asked for again.
    EXPECT_EQ(takeRequests(),
              (std::vector<std::string>{"GET /shelf/v3/ios/metadata.en.json", "GET /files/com.maker.beta-banner.png"}));
}

TEST_F(ShelfDataServiceTest, ListsNotMatchingTheAnnouncedMd5AreDeleted)
{
    serveScenario(kThreeApps);
    // An md5 that cannot match the list makes the downloaded list get deleted. The load then ends
    // before any image, including the badge, is requested.
    setFaults(R"({"metadata": {"md5": "0123456789abcdef0123456789abcdef"}})");
    EXPECT_FALSE(loadShelf());
    EXPECT_FALSE(data()->isReady());
    EXPECT_FALSE(fs::exists(cachePath("shelf.json")));
    EXPECT_FALSE(requested(takeRequests(), "/files/badge.png"));
}

TEST_F(ShelfDataServiceTest, UntrustedOrUnsafeConnectionsWriteNothing)
{
    serveScenario(kThreeApps);
    const std::string port = std::to_string(server().port());
    struct Case {
        std::string what;
        std::string address;
        std::string caFile;
        std::string faults;
    };
    // Each case makes the configuration or a reply lead away from a verified HTTPS server: a
    // missing address, a certificate from another authority, a host the certificate does not
    // cover, plain HTTP, a file URL, or a redirect to one of these. Every case must fail to load
    // and leave no writable file.
    const std::vector<Case> cases = {
        {"no address set", "", server().caFile(), "{}"},
        {"certificate from an unknown authority", serverAddress(), server().otherCaFile(), "{}"},
        {"certificate for another host", "https://localhost:" + port, server().caFile(), "{}"},
        {"plain http service", "http://127.0.0.1:" + port, server().caFile(), "{}"},
        {"list root over http", serverAddress(), server().caFile(),
         R"({"metadata": {"root": "http://127.0.0.1:)" + port + R"(/files"}})"},
        {"list root as a file", serverAddress(), server().caFile(), R"({"metadata": {"root": "file:///etc"}})"},
        {"list address over http", serverAddress(), server().caFile(),
         R"({"metadata": {"data": "http://127.0.0.1:)" + port + R"(/files/shelf.json"}})"},
        {"list redirected to http", serverAddress(), server().caFile(),
         R"({"redirect": {"/files/shelf.json": "http://127.0.0.1:)" + port + R"(/files/shelf.json"}})"},
        {"metadata redirected to a file", serverAddress(), server().caFile(),
         R"({"redirect": {"/shelf/v3/ios/metadata.en.json": "file:///etc/hostname"}})"},
    };
    for (const auto& c : cases) {
        // Each case sets its own address, CA file and faults, so no case depends on the one before
        // it.
        pointAtServer(c.address, c.caFile);
        setFaults(c.faults);
        EXPECT_FALSE(loadShelf()) << c.what;
        EXPECT_FALSE(data()->isReady()) << c.what;
        EXPECT_EQ(writableFiles(), std::vector<std::string>{}) << c.what;
    }
}

TEST_F(ShelfDataServiceTest, BadRepliesEndTheLoadQuietly)
{
    serveScenario(kThreeApps);
    const std::string metadata = "/shelf/v3/ios/metadata.en.json";
    // Each fault damages only the metadata reply. The log must show that single request, so the
    // load ends before the list is fetched. The last case pads the body with 20000 spaces before
    // an empty object.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty body", R"({"body": {")" + metadata + R"(": ""}})"},
        {"not JSON", R"({"body": {")" + metadata + R"(": "{\"root\": "}})"},
        {"not an object", R"({"body": {")" + metadata + R"(": "[1, 2]"}})"},
        {"no md5", R"({"metadata": {"md5": null}})"},
        {"root not a string", R"({"metadata": {"root": 5}})"},
        {"invalid UTF-8", R"({"body": {")" + metadata + R"(": "{\"root\": \"https://a\\udc80\", \"md5\": \"x\"}"}})"},
        {"status 500", R"({"status": {")" + metadata + R"(": 500}})"},
        {"metadata too long", R"({"body": {")" + metadata + R"(": ")" + std::string(20000, ' ') + R"({}"}})"},
    };
    for (const auto& c : cases) {
        setFaults(c.second);
        EXPECT_FALSE(loadShelf()) << c.first;
        EXPECT_EQ(takeRequests(), std::vector<std::string>{"GET " + metadata}) << c.first;
    }
}

TEST_F(ShelfDataServiceTest, UnsafeNamesAndIdentifiersAreRefusedAndNothingLeavesTheCache)
{
    // pack0level0 is a key already stored in UserDefault. Listing it as an app checks that a
    // listed entry cannot overwrite that setting through its stored order.
    const std::string gameKey = "pack0level0";
    cocos2d::UserDefault::getInstance()->setIntegerForKey(gameKey.c_str(), 1);
    std::vector<ScenarioApp> apps = kThreeApps;
    apps.push_back({gameKey, 99});                                       // a settings key
    apps.push_back({"com.maker.escape", 99, {}, "../UserDefault.xml"});  // icon out of the cache
    apps.push_back({"com.maker.list", 99, {}, "", "shelf.json"});        // banner over the list
    apps.push_back({"com.maker.dots", 99, {}, "..", ""});                // the parent folder
    serveScenario(apps);
    ASSERT_TRUE(loadShelf());
    EXPECT_TRUE(data()->isReady());
    // All four extra entries are dropped, while the three valid apps still load and the data
    // become ready.
    EXPECT_EQ(bundleIds(), (std::vector<std::string>{"com.maker.beta", "com.maker.gamma", "com.maker.alpha"}));
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getIntegerForKey(gameKey.c_str(), -1), 1);
    expectNothingOutsideTheCache();
    takeRequests();

    // A badge name that leads out of the cache refuses the whole load, unlike bad app entries,
    // which are only dropped.
    serveScenario(kThreeApps, "../badge.png");
    EXPECT_FALSE(loadShelf()) << "a bad badge name ends the load";
    EXPECT_FALSE(data()->isReady());
    expectNothingOutsideTheCache();
}

TEST_F(ShelfDataServiceTest, OversizedOrNonPngImagesAreNotAccepted)
{
    // A file that is not a PNG, listed with its true MD5: downloaded, but never counted as valid.
    serveScenario(kThreeApps);
    serveRaw("com.maker.beta-icon.png", "GIF89a, not a PNG at all");
    replaceImage("com.maker.gamma-icon.png", 8);
    EXPECT_TRUE(loadShelf());
    EXPECT_FALSE(data()->isReady());
    takeRequests();

    // A file over the size limit fails its download; nothing of it is kept, the earlier copy stays.
    serveRaw("com.maker.alpha-icon.png", std::string(5 * 1024 * 1024, 'x'));
    replaceImage("com.maker.beta-icon.png", 8);
    // A download that is too large counts as a failed download, so loadShelf returns false, unlike
    // the non-PNG case above.
    EXPECT_FALSE(loadShelf());
    EXPECT_FALSE(data()->isReady());
    EXPECT_TRUE(requested(takeRequests(), "/files/com.maker.alpha-icon.png"));
    EXPECT_LT(fs::file_size(cachePath("com.maker.alpha-icon.png")), 1024u);
    EXPECT_FALSE(fs::exists(cachePath("com.maker.alpha-icon.png.tmp")));
    expectNothingOutsideTheCache();
}

TEST_F(ShelfDataServiceTest, PartialDownloadsAndFilesNoLongerListedAreRemoved)
{
    serveScenario(kThreeApps);
    ASSERT_TRUE(loadShelf());
    // Left by a run that quit during downloads.
    kz_test::writeFile(cachePath("com.maker.beta-icon.png.tmp"), "half an icon");
    kz_test::writeFile(cachePath("shelf.json.tmp"), "{\"apps\": [");
    // Leaving gamma out of the list must also delete gamma's icon and banner.
    serveScenario({kThreeApps[0], kThreeApps[1]});
    ASSERT_TRUE(loadShelf());
    EXPECT_TRUE(data()->isReady());
    const std::string cache = ShelfData::kCacheFolder;
    // In alphabetical order, this list holds neither .tmp file nor any gamma file.
    EXPECT_EQ(writableFiles(),
              (std::vector<std::string>{cache + "badge.png", cache + "com.maker.alpha-banner.png",
                                        cache + "com.maker.alpha-icon.png", cache + "com.maker.beta-banner.png",
                                        cache + "com.maker.beta-icon.png", cache + "shelf.json"}));
}

TEST_F(ShelfDataServiceTest, AnEmptyListIsReadyWithNoApps)
{
    // An empty list is still a complete load, so readiness does not depend on there being any app.
    serveScenario({});
    ASSERT_TRUE(loadShelf());
    EXPECT_TRUE(data()->isReady());
    EXPECT_TRUE(data()->apps.empty());
}

}  // namespace
