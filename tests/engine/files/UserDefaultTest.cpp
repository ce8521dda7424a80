/*
 * Exercises the persistent settings singleton. It keeps key/value text in an XML file in the
 * writable folder of FileUtils and reads that file back on the next getInstance. The fixture
 * resets both singletons around each test and points the writable path at a per-test temporary
 * folder, so destroying and re-getting UserDefault acts as a game restart. The tests cover typed
 * getters over stored text, escaping of arbitrary keys and values, and reading an older
 * one-element-per-key layout. They also cover setting a damaged file aside while keeping its
 * complete entries, saves that fail on a full disk, and writes from several threads.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <thread>

#include "base/CCUserDefault.h"
#include "platform/CCFileUtils.h"
#include "support/FailingDisk.h"
#include "support/TempFolder.h"

using cocos2d::FileUtils;
using cocos2d::UserDefault;
using kz_test::TempFolder;

namespace {

// Each test gets its own writable folder and a fresh settings object reading from it.
class UserDefaultTest : public ::testing::Test {
protected:
    // Order matters here. UserDefault is dropped first, so the next getInstance builds a new one
    // against a fresh FileUtils whose writable path is already the temporary folder.
    void SetUp() override
    {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setWritablePath(folder.path());
    }
    // Destroys both singletons again so neither keeps state or a path into this test's folder for
    // the next test.
    void TearDown() override
    {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }

    // Forgets everything in memory, as a restart of the game would.
    UserDefault* restart()
    {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }

    // Returns names relative to the folder. The expected vectors in the tests are in sorted byte
    // order (uppercase before lowercase), so the comparisons rely on listFiles returning that
    // order.
    std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& path : FileUtils::getInstance()->listFiles(folder.path())) {
            // Strips the folder prefix, so a full path becomes e.g. "UserDefault.xml".
            names.push_back(path.substr(folder.path().size()));
        }
        return names;
    }

    TempFolder folder;
};

}  // namespace

TEST_F(UserDefaultTest, FreshFileIsCreatedInTheWritableFolder)
{
    // Merely getting the instance must create the file, before any value is set.
    UserDefault::getInstance();
    EXPECT_EQ(UserDefault::getXMLFilePath(), folder.path() + "UserDefault.xml");
    EXPECT_TRUE(UserDefault::isXMLFileExist());
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"UserDefault.xml"}));
}

TEST_F(UserDefaultTest, TemporaryFilesOfAnInterruptedSaveAreCleanedUp)
{
    UserDefault::getInstance()->setIntegerForKey("kept", 4);
    // A half-written temporary save whose name starts with the settings file's name must be
    // removed on the next start. A .tmp file with a different prefix must be left alone.
    folder.write("UserDefault.xml.tmp.999.0", "<?xml version=\"1.0\"?><userDefaultRoot><ent");
    folder.write("other.tmp.1.0", "not ours");
    EXPECT_EQ(restart()->getIntegerForKey("kept"), 4);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"UserDefault.xml", "other.tmp.1.0"}));
}

TEST_F(UserDefaultTest, ValuesSurviveARestart)
{
    auto* settings = UserDefault::getInstance();
    settings->setBoolForKey("music", true);
    settings->setIntegerForKey("pack0level3", 2);
    settings->setFloatForKey("volume", 0.8f);
    settings->setDoubleForKey("tiny", 1e-7);
    // The ampersand checks that values are escaped when saved and unescaped when read.
    settings->setStringForKey("name", "Ann & Bob");

    settings = restart();
    EXPECT_TRUE(settings->getBoolForKey("music"));
    EXPECT_EQ(settings->getIntegerForKey("pack0level3"), 2);
    // Exact equality: 0.8f and 1e-7 must be written with enough digits to read back bit for bit.
    EXPECT_EQ(settings->getFloatForKey("volume"), 0.8f);
    EXPECT_EQ(settings->getDoubleForKey("tiny"), 1e-7);
    EXPECT_EQ(settings->getStringForKey("name"), "Ann & Bob");
}

TEST_F(UserDefaultTest, MissingKeysGiveTheDefaults)
{
    auto* settings = UserDefault::getInstance();
    EXPECT_FALSE(settings->getBoolForKey("none"));
    EXPECT_TRUE(settings->getBoolForKey("none", true));
    EXPECT_EQ(settings->getIntegerForKey("none"), 0);
    EXPECT_EQ(settings->getIntegerForKey("none", 7), 7);
    EXPECT_EQ(settings->getFloatForKey("none", 1.5f), 1.5f);
    EXPECT_EQ(settings->getDoubleForKey("none", 2.5), 2.5);
    EXPECT_EQ(settings->getStringForKey("none"), "");
    EXPECT_EQ(settings->getStringForKey("none", "en"), "en");
    // A null key reads as the default, and setting a null key must do nothing.
    EXPECT_EQ(settings->getIntegerForKey(nullptr, 3), 3);
    settings->setIntegerForKey(nullptr, 1);  // ignored, no crash
}

TEST_F(UserDefaultTest, ValuesAreTextReadAsAnyType)
{
    auto* settings = UserDefault::getInstance();
    settings->setStringForKey("number", "42");
    settings->setIntegerForKey("flag", 1);
    settings->setStringForKey("yes", "true");
    EXPECT_EQ(settings->getIntegerForKey("number"), 42);
    EXPECT_EQ(settings->getDoubleForKey("number"), 42.0);
    // The stored text is "1", not "true", so the getter gives false. The key exists, so the
    // default of true is not used.
    EXPECT_FALSE(settings->getBoolForKey("flag", true));  // only the text "true" is true
    EXPECT_TRUE(settings->getBoolForKey("yes"));
    EXPECT_EQ(settings->getStringForKey("flag"), "1");
}

TEST_F(UserDefaultTest, AnyKeyAndValueComesBackExactly)
{
    // Keys and values that stress XML and text handling: spaces, markup characters, quotes, line
    // breaks, tabs, padding, non-ASCII text, the empty string, the file's own element names, and
    // control characters.
    const std::string awkward[] = {
        "with space",
        "1starts-with-digit",
        "<tag>",
        "a&b",
        "quote\"s 'and' apostrophes",
        "new\nline",
        "carriage\r\nreturn",
        "\ttab",
        "  padded  ",
        "ünïcödé ключ 鍵",
        "",
        "entry",
        "userDefaultRoot",
        "\x01\x1f\x7f",
    };
    auto* settings = UserDefault::getInstance();
    // Key and value each get a prefix, so the empty-string case still has a non-empty key. The
    // restart forces every pair through the file.
    for (const auto& text : awkward) settings->setStringForKey(("key " + text).c_str(), "value " + text);
    settings = restart();
    for (const auto& text : awkward) {
        EXPECT_EQ(settings->getStringForKey(("key " + text).c_str()), "value " + text) << text;
    }
}

TEST_F(UserDefaultTest, DeletedValuesStayDeleted)
{
    auto* settings = UserDefault::getInstance();
    settings->setIntegerForKey("a", 1);
    settings->setIntegerForKey("b", 2);
    settings->deleteValueForKey("a");
    // Deleting a key that was never set must be harmless.
    settings->deleteValueForKey("never-set");
    settings = restart();
    EXPECT_EQ(settings->getIntegerForKey("a", -1), -1);
    EXPECT_EQ(settings->getIntegerForKey("b"), 2);
}

TEST_F(UserDefaultTest, OlderElementPerKeyLayoutIsRead)
{
    // In this layout each setting is its own element. The empty element must read as missing, so
    // its getter returns the default.
    folder.write("UserDefault.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n"
                                    "    <highScore>1200</highScore>\n    <musicOn>true</musicOn>\n"
                                    "    <playerName>Ann &amp; Bob</playerName>\n    <empty/>\n</userDefaultRoot>\n");
    auto* settings = UserDefault::getInstance();
    EXPECT_EQ(settings->getIntegerForKey("highScore"), 1200);
    EXPECT_TRUE(settings->getBoolForKey("musicOn"));
    EXPECT_EQ(settings->getStringForKey("playerName"), "Ann & Bob");
    EXPECT_EQ(settings->getStringForKey("empty", "default"), "default");

    // Saving moves them to the current layout without losing any.
    settings->setIntegerForKey("highScore", 1300);
    settings = restart();
    EXPECT_EQ(settings->getIntegerForKey("highScore"), 1300);
    EXPECT_EQ(settings->getStringForKey("playerName"), "Ann & Bob");
}

// Fifteen pictures finished, in the file's own layout.
std::string fifteenEntries()
{
    // Ends after the fifteenth entry with no closing root tag, so a file made of this alone is
    // already truncated.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n";
    for (int level = 0; level < 15; ++level) {
        xml += "    <entry key=\"pack0level" + std::to_string(level) + "\" value=\"1\"/>\n";
    }
    return xml;
}

TEST_F(UserDefaultTest, DamagedFileIsSetAsideAndItsCompleteEntriesAreKept)
{
    // Each case pairs damaged contents with the entries expected to survive. The fifteen generated
    // entries are added to that map inside the loop when the contents start with them.
    const struct {
        const char* what;
        std::string contents;
        std::map<std::string, std::string> kept;
    } cases[] = {
        {"cut inside an entry", fifteenEntries() + "    <entry key=\"pack0level15\" va", {}},
        {"cut after the last entry", fifteenEntries(), {}},
        {"a garbled entry in the middle",
         "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"a\" value=\"1\"/><entry key=\"b\" value=\"2\" x/>"
         "<entry key=\"c\" value=\"&lt;3&amp;\"/></userDefaultRoot",
         {{"a", "1"}, {"c", "<3&"}}},
        {"the older layout cut short",
         "<?xml version=\"1.0\"?>\n<userDefaultRoot>\n<highScore>1200</highScore>\n<musicOn>tr",
         {{"highScore", "1200"}}},
        {"a quoted '>' inside a cut entry",
         "<userDefaultRoot><entry key=\"a\" value=\"1\"/><entry key=\"b>",
         {{"a", "1"}}},
        {"not XML at all", "\x89PNG garbage", {}},
        {"empty", "", {}},
    };
    // In the garbled case, entry b has a stray attribute and the root is never closed. Entries a
    // and c are kept, with c unescaped to "<3&".
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        // Each case starts from an empty folder, so files left by the previous case don't count
        // toward the two entries expected.
        FileUtils::getInstance()->removeDirectory(folder.path());
        FileUtils::getInstance()->createDirectory(folder.path());
        folder.write("UserDefault.xml", testCase.contents);
        std::map<std::string, std::string> kept = testCase.kept;
        // rfind at position 0 is a starts-with test; it matches the first two cases.
        if (testCase.contents.rfind(fifteenEntries(), 0) == 0) {
            for (int level = 0; level < 15; ++level) kept["pack0level" + std::to_string(level)] = "1";
        }

        auto* settings = restart();
        auto entries = folderEntries();
        // Exactly two files must exist after the restart: a new settings file and the damaged one
        // set aside. The set-aside copy must keep the original bytes unchanged.
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0], "UserDefault.xml");
        EXPECT_EQ(entries[1].rfind("UserDefault.xml.damaged-", 0), 0u) << entries[1];
        EXPECT_EQ(kz_test::readFile(folder.path() + entries[1]), testCase.contents);

        // What was kept is in the new file, and nothing else.
        settings = restart();
        for (const auto& entry : kept)
            EXPECT_EQ(settings->getStringForKey(entry.first.c_str()), entry.second) << entry.first;
        // Entry b was garbled, pack0level15 was cut inside and musicOn was cut mid-value. None of
        // these may be recovered from its partial entry.
        EXPECT_EQ(settings->getStringForKey("b", "absent"), "absent");
        EXPECT_EQ(settings->getStringForKey("pack0level15", "absent"), "absent");
        EXPECT_EQ(settings->getStringForKey("musicOn", "absent"), "absent");
        // A second restart must not set the repaired file aside again.
        EXPECT_EQ(folderEntries().size(), 2u);

        // The game goes on saving into the new file.
        settings->setIntegerForKey("z", 5);
        // Setting a value saves it, so the value is on disk by the time of the restart.
        EXPECT_EQ(restart()->getIntegerForKey("z"), 5);
    }
}

TEST_F(UserDefaultTest, FailedSaveKeepsTheFileOnDiskWholeAndFlushRetries)
{
    auto* settings = UserDefault::getInstance();
    settings->setStringForKey("progress", "saved");
    std::string before = kz_test::readFile(UserDefault::getXMLFilePath());

    {
        kz_test::FailingDisk full(before.size() + 10);
        // This set triggers a save while full is in scope, and that save is expected to fail.
        settings->setStringForKey("big", std::string(4096, 'x'));
    }

    // The failed save must leave the old file byte for byte and no temporary file behind.
    EXPECT_EQ(kz_test::readFile(UserDefault::getXMLFilePath()), before);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"UserDefault.xml"}));
    EXPECT_EQ(settings->getStringForKey("big").size(), 4096u);  // still there in memory

    // flush retries the save with the disk working again, and the restart shows the save reached
    // the file.
    settings->flush();
    settings = restart();
    EXPECT_EQ(settings->getStringForKey("progress"), "saved");
    EXPECT_EQ(settings->getStringForKey("big").size(), 4096u);
}

TEST_F(UserDefaultTest, ChangesAFailedSaveMissedGoWithTheNextSave)
{
    auto* settings = UserDefault::getInstance();
    {
        kz_test::FailingDisk full;
        settings->setIntegerForKey("pack2level5", 1);
        settings->setIntegerForKey("pack2level6", 1);
    }
    // Neither change reached the file while saves were failing.
    EXPECT_EQ(kz_test::readFile(UserDefault::getXMLFilePath()).find("pack2level"), std::string::npos);
    // This save runs with the disk working and must also carry the two keys whose saves failed.
    settings->setIntegerForKey("pack2level7", 1);
    // On disk now, without a restart that could flush for us.
    const std::string onDisk = kz_test::readFile(UserDefault::getXMLFilePath());
    for (const char* key : {"pack2level5", "pack2level6", "pack2level7"})
        EXPECT_NE(onDisk.find(key), std::string::npos) << key;
}

TEST_F(UserDefaultTest, ConcurrentWritersLoseNothing)
{
    auto* settings = UserDefault::getInstance();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Four threads each set and immediately read 25 distinct keys through the shared instance.
        threads.emplace_back([settings, t] {
            for (int i = 0; i < 25; ++i) {
                std::string key = "t" + std::to_string(t) + "k" + std::to_string(i);
                settings->setIntegerForKey(key.c_str(), i);
                EXPECT_EQ(settings->getIntegerForKey(key.c_str()), i);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    settings = restart();
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 25; ++i) {
            std::string key = "t" + std::to_string(t) + "k" + std::to_string(i);
            // A default of -1 tells a lost key apart from a stored value of 0.
            EXPECT_EQ(settings->getIntegerForKey(key.c_str(), -1), i) << key;
        }
    }
    // Concurrent saves must leave no temporary files behind.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"UserDefault.xml"}));
}
