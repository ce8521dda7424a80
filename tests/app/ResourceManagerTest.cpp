/*
 * Drives ResourceManager through whole unpack runs against a bundle folder and a writable folder
 * of each test's own. Each test writes a list and an archive with the fixture helpers. It then
 * runs uncompress, waits for the worker and steps one frame so hand-offs reach a
 * RecordingDelegate. Finally it checks the unpacked tree, the stored version key, the progress
 * rates and any failure alert. The last two tests call the list parser and the name check
 * directly.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "ResourceBundleFixture.h"
#include "app/ResourceList.h"
#include "app/ResourceManager.h"
#include "base/CCUserDefault.h"
#include "common/Localization.h"
#include "platform/CCFileUtils.h"
#include "support/AlertAnswering.h"
#include "support/TempFolder.h"
#include "support/TemporaryWritableFolder.h"
#include "support/TestHarness.h"

namespace fs = std::filesystem;
using kz_test::ArchiveEntry;

namespace {

// Order matches kThreeNames. The mp3 is noise, so the archive cannot shrink it, and click.wav is a
// long run of one byte.
const std::vector<ArchiveEntry> kThreeFiles = {
    {"readme.txt", "hello"},
    {"sounds/click.wav", std::string(3000, 'c')},
    {"sounds/pack1/sound1.mp3", kz_test::noiseBytes(20000, 1)},
};
const std::vector<std::string> kThreeNames = {"readme.txt", "sounds/click.wav", "sounds/pack1/sound1.mp3"};

std::string storedVersion()
{
    return cocos2d::UserDefault::getInstance()->getStringForKey(ResourceManager::kVersionKey, "");
}

void storeVersion(const std::string& version)
{
    cocos2d::UserDefault::getInstance()->setStringForKey(ResourceManager::kVersionKey, version);
}

// A fresh writable folder and a bundle folder of the test's own, with the language files for the
// alerts' texts.
class ResourceUnpacking : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        writable = std::make_unique<kz_test::TemporaryWritableFolder>();
        EngineTest::SetUp();
        cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
        savedSearchPaths = files->getSearchPaths();
        // The bundle comes first so its compressable folder is found. The source resources folder
        // supplies the language files that localize reads.
        files->setSearchPaths({bundle.path(), std::string(KZ_SOURCE_DIR) + "/resources/"});
        clearLocalizationCaches();
        kz::test::dismissAllAlerts();
    }

    void TearDown() override
    {
        // Puts back the default worker starter, which a test may have replaced.
        ResourceManager::setThreadStarterForTesting(nullptr);
        kz::test::dismissAllAlerts();
        EngineTest::TearDown();
        cocos2d::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        writable.reset();
    }

    // One whole run, its hand-offs delivered.
    void run(ResourceManager& manager)
    {
        // The worker's hand-offs arrive only on a frame step, so waiting alone would leave the
        // delegate untouched.
        manager.uncompress();
        manager.waitForWorker();
        step(1);
    }

    std::string target() const { return writable->path() + "compressable/"; }

    void expectThreeFilesUnpacked()
    {
        EXPECT_EQ(
            kz_test::filesBelow(target()),
            (std::vector<std::string>{"CACHEDIR.TAG", "readme.txt", "sounds/click.wav", "sounds/pack1/sound1.mp3"}));
        for (const ArchiveEntry& entry : kThreeFiles) {
            EXPECT_EQ(kz_test::readFile(target() + entry.name), entry.bytes) << entry.name;
        }
    }

    // A run that must fail: the alert shows `textKey`, the version stays as it was.
    void expectFailure(ResourceManager& manager, kz_test::RecordingDelegate& delegate, const char* textKey)
    {
        // Nothing reaches the delegate until the alert is answered. The single Ok answer then
        // brings exactly one onResourcesFailed.
        EXPECT_EQ(manager.getState(), UNCOMPRESSING_FAILED);
        ASSERT_EQ(kz::test::pendingAlerts(), 1u);
        EXPECT_EQ(kz::test::alertMessage(), localize(textKey));
        EXPECT_EQ(kz::test::alertButtons(), std::vector<std::string>{localize("Ok")});
        EXPECT_EQ(delegate.ready, 0);
        EXPECT_EQ(delegate.failed, 0);
        ASSERT_TRUE(kz::test::answerAlert(localize("Ok")));
        EXPECT_EQ(delegate.failed, 1);
    }

    kz_test::TempFolder bundle;
    std::unique_ptr<kz_test::TemporaryWritableFolder> writable;
    std::vector<std::string> savedSearchPaths;
};

TEST_F(ResourceUnpacking, FirstRunUnpacksEverythingThenStoresTheVersion)
{
    kz_test::writeResourceBundle(bundle.path(), "7", kThreeNames, kThreeFiles);
    kz_test::RecordingDelegate delegate;
    ResourceManager manager(&delegate);
    run(manager);

    expectThreeFilesUnpacked();
    EXPECT_EQ(storedVersion(), "7");
    EXPECT_EQ(manager.getState(), UNCOMPRESSING_FINISHED);
    // Progress is reported before each file, as files done over files to do: 0/3, 1/3, 2/3. The
    // full 1.0 never arrives as a rate.
    EXPECT_EQ(delegate.rates, (std::vector<float>{0.0f, 1.0f / 3.0f, 2.0f / 3.0f}));
    EXPECT_EQ(delegate.ready, 1);
    EXPECT_EQ(kz::test::pendingAlerts(), 0u);

    // A finished manager does not run again.
    run(manager);
    EXPECT_EQ(delegate.ready, 1);
}

TEST_F(ResourceUnpacking, SameVersionUnpacksOnlyWhatIsMissing)
{
    kz_test::writeResourceBundle(bundle.path(), "7", kThreeNames, kThreeFiles);
    {
        kz_test::RecordingDelegate delegate;
        ResourceManager first(&delegate);
        run(first);
    }
    // Changes a file after the version is stored, to show a same-version run leaves existing files
    // as they are.
    kz_test::writeFile(target() + "readme.txt", "changed here");

    kz_test::RecordingDelegate untouched;
    ResourceManager second(&untouched);
    run(second);
    // Nothing is missing, so no progress is reported, yet ready still fires once.
    EXPECT_TRUE(untouched.rates.empty());
    EXPECT_EQ(untouched.ready, 1);
    EXPECT_EQ(kz_test::readFile(target() + "readme.txt"), "changed here");

    fs::remove(target() + "sounds/click.wav");
    kz_test::RecordingDelegate restoring;
    ResourceManager third(&restoring);
    run(third);
    // Only click.wav is missing, so there is one file to do and a single rate of 0/1.
    EXPECT_EQ(restoring.rates, std::vector<float>{0.0f});
    EXPECT_EQ(kz_test::readFile(target() + "sounds/click.wav"), kThreeFiles[1].bytes);
    EXPECT_EQ(storedVersion(), "7");
}

TEST_F(ResourceUnpacking, NewVersionEmptiesTheFolderAndUnpacksEverything)
{
    kz_test::writeResourceBundle(bundle.path(), "7", kThreeNames, kThreeFiles);
    storeVersion("6");
    // keep.txt lies outside compressable and must survive. sounds/old.wav is not in the new list
    // and must be gone after the run.
    kz_test::writeFile(writable->path() + "keep.txt", "outside");
    fs::create_directories(target() + "sounds");
    kz_test::writeFile(target() + "sounds/old.wav", "old");
    kz_test::writeFile(target() + "readme.txt", "old");

    kz_test::RecordingDelegate delegate;
    ResourceManager manager(&delegate);
    run(manager);
    expectThreeFilesUnpacked();
    EXPECT_EQ(delegate.rates.size(), 3u);
    EXPECT_EQ(storedVersion(), "7");
    EXPECT_EQ(kz_test::readFile(writable->path() + "keep.txt"), "outside");
}

// An update that fails part-way, then the old archive again (the update rolled back): the files
// the failed run wrote are not taken for the old version's.
TEST_F(ResourceUnpacking, AFailedNewVersionIsFollowedByAFullRunOfTheOldOne)
{
    const std::vector<ArchiveEntry> newFiles = {{"readme.txt", "new"}, {"sounds/click.wav", "new click"}};
    kz_test::writeResourceBundle(bundle.path(), "6", kThreeNames, kThreeFiles);
    {
        kz_test::RecordingDelegate delegate;
        ResourceManager manager(&delegate);
        run(manager);
        ASSERT_EQ(storedVersion(), "6");
    }
    // Version 7 lists a file its archive lacks: the run fails after writing the first two.
    kz_test::writeResourceBundle(bundle.path(), "7", {"readme.txt", "sounds/click.wav", "absent.wav"}, newFiles);
    {
        kz_test::RecordingDelegate delegate;
        ResourceManager manager(&delegate);
        run(manager);
        expectFailure(manager, delegate, "RES_IOERR");
        EXPECT_EQ(kz_test::readFile(target() + "readme.txt"), "new");
        // The failed run clears the stored version rather than leaving "6". The next run of
        // version 6 therefore unpacks everything and overwrites the "new" readme.
        EXPECT_EQ(storedVersion(), "");
    }
    kz_test::writeResourceBundle(bundle.path(), "6", kThreeNames, kThreeFiles);
    kz_test::RecordingDelegate delegate;
    ResourceManager manager(&delegate);
    run(manager);
    expectThreeFilesUnpacked();
    EXPECT_EQ(storedVersion(), "6");
}

TEST_F(ResourceUnpacking, NothingToUnpackIsASuccess)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& bundle)> prepare;
    };
    const std::vector<Case> cases = {
        {"no list", [](const std::string&) {}},
        {"no archive",
         [](const std::string& folder) {
             fs::create_directories(folder + "compressable");
             kz_test::writeFile(folder + "compressable/compressed.txt", "Version: 7\nreadme.txt\n");
         }},
        {"no version line",
         [](const std::string& folder) { kz_test::writeResourceBundle(folder, "", kThreeNames, kThreeFiles); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a bundle without a compressable folder.
        fs::remove_all(bundle.path() + "compressable");
        c.prepare(bundle.path());
        kz_test::RecordingDelegate delegate;
        ResourceManager manager(&delegate);
        run(manager);
        EXPECT_EQ(delegate.ready, 1);
        EXPECT_TRUE(delegate.rates.empty());
        EXPECT_EQ(manager.getState(), UNCOMPRESSING_FINISHED);
        EXPECT_FALSE(fs::exists(target() + "readme.txt"));
        // With nothing unpacked, no version is stored, so a later real list still counts as new.
        EXPECT_EQ(storedVersion(), "");
    }
}

TEST_F(ResourceUnpacking, UnsafeNamesFailTheRunAndWriteNothing)
{
    for (const std::string& name :
         {std::string("../x"), std::string("/tmp/kz-abs"), std::string("a\\b"),
          std::string("a\x01"
                      "b"),
          std::string("a/../../x"), std::string("./x"), std::string("a//b"), std::string("")}) {
        // Names hold control bytes, so the trace prints them in a readable form.
        SCOPED_TRACE(printableEntryName(name));
        // A plain readme.txt is listed before the bad name. Finding no files afterwards shows the
        // names are checked before anything is written.
        kz_test::writeResourceBundle(bundle.path(), "7", {"readme.txt", name},
                                     {{"readme.txt", "hello"}, {name, "evil"}});
        kz_test::RecordingDelegate delegate;
        ResourceManager manager(&delegate);
        run(manager);
        expectFailure(manager, delegate, "RES_IOERR");
        std::vector<std::string> written = kz_test::filesBelow(writable->path());
        written.erase(std::remove(written.begin(), written.end(), "UserDefault.xml"), written.end());
        // gtest streams the message only on failure, when written is not empty, so front() has an
        // element.
        EXPECT_TRUE(written.empty()) << written.front();
        EXPECT_FALSE(fs::exists("/tmp/kz-abs"));
        // fs::path of a folder ending in "/" first drops the empty last part, so this is the
        // folder holding the writable folder. With the written check above, that covers landing
        // spots one and two levels above compressable.
        EXPECT_FALSE(fs::exists(fs::path(writable->path()).parent_path().parent_path() / "x"));
        EXPECT_EQ(storedVersion(), "");
    }
}

TEST_F(ResourceUnpacking, AMissingEntryFailsEveryRetry)
{
    kz_test::writeResourceBundle(bundle.path(), "7", {"readme.txt", "absent.wav"}, {{"readme.txt", "hello"}});
    kz_test::RecordingDelegate delegate;
    ResourceManager manager(&delegate);
    run(manager);
    expectFailure(manager, delegate, "RES_IOERR");
    // A failed manager can run again. The fresh failure raises a new alert, and one is pending
    // because the first was answered.
    run(manager);
    ASSERT_EQ(kz::test::pendingAlerts(), 1u);
    EXPECT_EQ(kz::test::alertMessage(), localize("RES_IOERR"));
    EXPECT_EQ(storedVersion(), "");
    EXPECT_FALSE(fs::exists(target() + "absent.wav"));
}

TEST_F(ResourceUnpacking, ADamagedEntryIsAnErrorAndLeavesNoFile)
{
    const std::string bytes = kz_test::noiseBytes(50000, 3);
    kz_test::writeResourceBundle(bundle.path(), "7", {"readme.txt", "sounds/damaged.wav"},
                                 {{"readme.txt", "hello"}, {"sounds/damaged.wav", bytes, true}});
    // Flip one byte inside the stored data: the entry still reads, but its CRC no longer matches.
    const std::string archivePath = bundle.path() + "compressable/compressed.zip";
    std::string archive = kz_test::readFile(archivePath);
    // A 64-byte slice of the noise finds the stored bytes in the archive. XOR with 0x5a changes
    // that one byte, so the length stays the same and only the CRC check can catch it.
    const size_t at = archive.find(bytes.substr(1000, 64));
    ASSERT_NE(at, std::string::npos);
    archive[at] = static_cast<char>(archive[at] ^ 0x5a);
    kz_test::writeFile(archivePath, archive);

    kz_test::RecordingDelegate delegate;
    ResourceManager manager(&delegate);
    run(manager);
    expectFailure(manager, delegate, "RES_IOERR");
    // The damaged file is gone. Unlike a finished run, no CACHEDIR.TAG is expected.
    EXPECT_EQ(kz_test::filesBelow(target()), std::vector<std::string>{"readme.txt"});
    EXPECT_EQ(storedVersion(), "");
}

TEST_F(ResourceUnpacking, AWorkerThatCannotStartFailsThroughTheAlert)
{
    kz_test::writeResourceBundle(bundle.path(), "7", kThreeNames, kThreeFiles);
    // A starter that returns nullptr stands for a thread that could not start.
    ResourceManager::setThreadStarterForTesting([](std::function<void()>) { return nullptr; });
    kz_test::RecordingDelegate delegate;
    ResourceManager manager(&delegate);
    run(manager);
    expectFailure(manager, delegate, "RES_IOERR");

    // The same manager then retries with the default starter. ready becomes 1 while failed stays
    // at the 1 from the first run.
    ResourceManager::setThreadStarterForTesting(nullptr);
    run(manager);
    expectThreeFilesUnpacked();
    EXPECT_EQ(delegate.ready, 1);
}

TEST_F(ResourceUnpacking, RefusesToEmptyAFolderOutsideTheApplicationsOwn)
{
    kz_test::writeResourceBundle(bundle.path(), "7", kThreeNames, kThreeFiles);
    // The root is never the application's folder: nothing is emptied or written there.
    cocos2d::FileUtils::getInstance()->setWritablePath("/");
    kz_test::RecordingDelegate delegate;
    ResourceManager manager(&delegate);
    run(manager);
    // Restored before the checks, so the alert handling and TearDown use the test's folder.
    cocos2d::FileUtils::getInstance()->setWritablePath(writable->path());
    expectFailure(manager, delegate, "RES_IOERR");
    EXPECT_FALSE(fs::exists("/compressable"));
}

struct ListCase {
    const char* text;
    const char* version;
    std::vector<std::string> names;
};

TEST(ResourceListFile, FindsTheVersionLineAndTheNamesAfterIt)
{
    // The version is taken from the first line holding "Version: " with a non-empty value, even
    // mid-line. Only lines after it become names. A trailing "\r" stays on names but not on the
    // version, blank lines become empty names, and a last line without a newline still counts.
    // With no version line there are no names.
    const std::vector<ListCase> cases = {
        {"Version: 7\na\nb/c\n", "7", {"a", "b/c"}},
        {"junk\nrelease Version: 8\na", "8", {"a"}},
        {"Version: \nVersion: 9\na\n", "9", {"a"}},
        {"Version: 3\r\na\r\n", "3", {"a\r"}},
        {"no version here\na\n", "", {}},
        {"", "", {}},
        {"Version: 1\n\na\n", "1", {"", "a"}},
    };
    for (const ListCase& c : cases) {
        const ResourceList list = parseResourceList(c.text);
        EXPECT_EQ(list.version, c.version) << c.text;
        EXPECT_EQ(list.names, c.names) << c.text;
    }
}

TEST(ResourceListFile, OnlyPlainRelativeNamesAreSafe)
{
    // Dots inside a name are allowed. Empty, "." and ".." parts, a leading or trailing slash,
    // backslashes, tab, CR and DEL are not.
    for (const char* name : {"a", "sounds/click.wav", "sounds/pack1/sound1.mp3", "a..b", ".hidden"}) {
        EXPECT_TRUE(isSafeEntryName(name)) << name;
    }
    for (const char* name :
         {"", "/abs", "../x", "a/../b", "a/..", "./a", "a/./b", "a//b", "a/", "a\\b", "a\tb", "a\rb", "a\x7f"}) {
        EXPECT_FALSE(isSafeEntryName(name)) << printableEntryName(name);
    }
}

}  // namespace
