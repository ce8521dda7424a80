/*
 * Exercises FileUtils against a throwaway folder: search-path and resolution lookup, the cache of
 * resolved paths, reading, writing, folder and file operations, path helpers, the writable-path
 * choice and concurrent use. The fixture destroys and recreates the singleton around each test, so
 * no search paths or cached lookups leak from one test to the next. It also points the default
 * resource root at the temporary folder, so relative names resolve there. Expected absolute paths
 * are built by appending directly to root.path(), which the assertions treat as ending in a slash.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "platform/CCFileUtils.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

using cocos2d::Data;
using cocos2d::FileUtils;
using kz_test::TempFolder;

namespace {

// Each test starts from a fresh FileUtils whose resource root is a temporary folder.
class FileUtilsTest : public ::testing::Test {
protected:
    // destroyInstance before getInstance forces a new singleton. Setting the root afterwards makes
    // it the implicit last search path.
    void SetUp() override
    {
        FileUtils::destroyInstance();
        files = FileUtils::getInstance();
        files->setDefaultResourceRootPath(root.path());
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    TempFolder root;
    FileUtils* files = nullptr;
};

// Strips prefix.size() characters from the front of each path. Every path must start with prefix:
// otherwise names are cut at the wrong place, and a path shorter than prefix makes substr throw
// std::out_of_range.
std::vector<std::string> listNames(const std::vector<std::string>& paths, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& path : paths) names.push_back(path.substr(prefix.size()));
    return names;
}

}  // namespace

TEST_F(FileUtilsTest, SearchPathsArePrefixedWithTheRootAndEndInASlash)
{
    // Relative entries get the root in front, every entry gains a trailing slash, and the root
    // itself is appended last. getOriginalSearchPaths keeps the strings exactly as given.
    files->setSearchPaths({"hd", "/abs/dir", "sd/"});
    EXPECT_EQ(files->getSearchPaths(),
              (std::vector<std::string>{root.path() + "hd/", "/abs/dir/", root.path() + "sd/", root.path()}));
    EXPECT_EQ(files->getOriginalSearchPaths(), (std::vector<std::string>{"hd", "/abs/dir", "sd/"}));

    files->addSearchPath("front", true);
    files->addSearchPath("back");
    auto paths = files->getSearchPaths();
    EXPECT_EQ(paths.front(), root.path() + "front/");
    EXPECT_EQ(paths.back(), root.path() + "back/");

    // Moving the root moves the relative paths with it.
    TempFolder other;
    // "front" was relative, so it is rebuilt under the new root.
    files->setDefaultResourceRootPath(other.path());
    EXPECT_EQ(files->getSearchPaths().front(), other.path() + "front/");
}

TEST_F(FileUtilsTest, ResolutionFollowsPathOrderThenResolutionOrder)
{
    root.write("sd/img/a.png", "sd");
    root.write("hd/img/big/a.png", "hd-big");
    root.write("img/only-root.png", "root");
    files->setSearchPaths({"hd", "sd"});
    // Each search path is tried with every resolution before moving on. hd/img/big/a.png wins over
    // sd/img/a.png because hd is listed first, and big/ is tried before the empty resolution that
    // is appended.
    files->setSearchResolutionsOrder({"big"});

    EXPECT_EQ(files->fullPathForFilename("img/a.png"), root.path() + "hd/img/big/a.png");
    // This file is found in the root, which follows hd and sd as the last search path.
    EXPECT_EQ(files->fullPathForFilename("img/only-root.png"), root.path() + "img/only-root.png");
    EXPECT_EQ(files->fullPathForFilename("img/none.png"), "");
    EXPECT_EQ(files->fullPathForFilename(""), "");
    // Absolute names come back unchanged, without checking that the file exists.
    EXPECT_EQ(files->fullPathForFilename("/not/checked.png"), "/not/checked.png");
    EXPECT_EQ(files->getSearchResolutionsOrder(), (std::vector<std::string>{"big/", ""}));
    // Names are case-sensitive, as the file system is.
    EXPECT_EQ(files->fullPathForFilename("IMG/a.png"), "");
}

TEST_F(FileUtilsTest, CacheKeepsAnswersUntilPurgedOrTheSearchListChanges)
{
    std::string later = root.write("later/a.txt", "later");
    files->setSearchPaths({"early", "later"});
    // Only later/a.txt exists at this point, so this answer is what gets cached.
    ASSERT_EQ(files->fullPathForFilename("a.txt"), later);

    // A file appearing in an earlier path is not seen until the cache is purged.
    std::string early = root.write("early/a.txt", "early");
    EXPECT_EQ(files->fullPathForFilename("a.txt"), later);
    files->purgeCachedEntries();
    EXPECT_EQ(files->fullPathForFilename("a.txt"), early);

    // Putting a path in front invalidates what was cached.
    std::string front = root.write("front/a.txt", "front");
    files->addSearchPath("front", true);
    EXPECT_EQ(files->fullPathForFilename("a.txt"), front);

    // Misses are not cached.
    EXPECT_FALSE(files->isFileExist("b.txt"));
    root.write("b.txt", "now");
    EXPECT_TRUE(files->isFileExist("b.txt"));
}

TEST_F(FileUtilsTest, ReadsFilesThroughTheSearchPaths)
{
    // Five bytes with an embedded NUL, so the length must be passed; the C-string constructor
    // would stop at the NUL.
    std::string bytes("a\0b\nc", 5);
    root.write("res/blob.bin", bytes);
    files->addSearchPath("res", true);

    EXPECT_EQ(files->getStringFromFile("blob.bin"), bytes);
    Data data = files->getDataFromFile("blob.bin");
    ASSERT_EQ(data.getSize(), 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.getBytes()), 5), bytes);

    std::vector<char> chars;
    EXPECT_EQ(files->getContents("blob.bin", &chars), FileUtils::Status::OK);
    EXPECT_EQ(std::string(chars.begin(), chars.end()), bytes);

    // A missing relative name gives 0, but a missing absolute name gives -1.
    EXPECT_EQ(files->getFileSize("blob.bin"), 5);
    EXPECT_EQ(files->getFileSize("missing.bin"), 0);
    EXPECT_EQ(files->getFileSize("/missing/absolute"), -1);

    root.write("empty.txt", "");
    // The prefilled buffer shows that getContents clears it when the file is empty.
    std::string text = "stale";
    EXPECT_EQ(files->getContents("empty.txt", &text), FileUtils::Status::OK);
    EXPECT_EQ(text, "");
}

TEST_F(FileUtilsTest, MissingOrUnreadableFilesGiveEmptyResults)
{
    EXPECT_EQ(files->getStringFromFile("missing.txt"), "");
    EXPECT_TRUE(files->getDataFromFile("missing.txt").isNull());
    std::string text;
    EXPECT_EQ(files->getContents("missing.txt", &text), FileUtils::Status::NotExists);
    // A folder is not a file.
    EXPECT_EQ(files->getStringFromFile(root.path()), "");
    EXPECT_EQ(files->getStringFromFile(""), "");
}

TEST_F(FileUtilsTest, WritingReplacesTheFileAndLeavesNoTemporaryFiles)
{
    std::string path = root.path() + "save.txt";
    ASSERT_TRUE(files->writeStringToFile("first", path));
    ASSERT_TRUE(files->writeStringToFile("second", path));
    Data data;
    data.copy(reinterpret_cast<const unsigned char*>("xyz"), 3);
    std::string dataPath = root.path() + "data.bin";
    ASSERT_TRUE(files->writeDataToFile(data, dataPath));

    EXPECT_EQ(kz_test::readFile(path), "second");
    EXPECT_EQ(kz_test::readFile(dataPath), "xyz");
    // Only the two targets are listed, in this order, so neither write left a temporary file
    // beside them.
    EXPECT_EQ(listNames(files->listFiles(root.path()), root.path()),
              (std::vector<std::string>{"data.bin", "save.txt"}));

    // Writing into a missing folder fails rather than creating the folder.
    EXPECT_FALSE(files->writeStringToFile("x", root.path() + "no/such/folder/file.txt"));
    EXPECT_FALSE(files->writeStringToFile("x", ""));
}

TEST_F(FileUtilsTest, FailedWriteKeepsTheOldFile)
{
    std::string path = root.write("progress.txt", "old progress");
    // Make every write past 64 bytes fail, as a full disk would.
    struct rlimit saved;
    // The saved limit is restored right after the write, so later file output, including the test
    // framework's, is not capped.
    getrlimit(RLIMIT_FSIZE, &saved);
    // Ignoring SIGXFSZ makes an oversized write fail with an error instead of ending the process,
    // which is that signal's default action.
    auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &limited);

    // 4096 bytes is far past the 64-byte cap.
    bool written = files->writeStringToFile(std::string(4096, 'n'), path);

    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(kz_test::readFile(path), "old progress");
    // The old contents and a one-file listing show the failed replacement neither touched the
    // target nor left a partial file.
    EXPECT_EQ(listNames(files->listFiles(root.path()), root.path()), (std::vector<std::string>{"progress.txt"}));
}

TEST_F(FileUtilsTest, FoldersAreCreatedListedAndRemoved)
{
    std::string deep = root.path() + "a/b/c";
    // All three missing levels are created in one call.
    EXPECT_TRUE(files->createDirectory(deep));
    EXPECT_TRUE(files->createDirectory(deep + "/"));  // already there
    EXPECT_TRUE(files->isDirectoryExist(deep));
    EXPECT_TRUE(files->isDirectoryExist("a/b"));  // relative: through the search paths
    EXPECT_FALSE(files->isDirectoryExist("a/x"));
    root.write("a/file.txt", "f");

    // Folders are listed with a trailing slash, and the relative name "a" is resolved through the
    // search paths, which end with the root.
    EXPECT_EQ(listNames(files->listFiles("a"), root.path()), (std::vector<std::string>{"a/b/", "a/file.txt"}));
    std::vector<std::string> all;
    // The recursive listing includes nested folders as well as files.
    files->listFilesRecursively(root.path() + "a", &all);
    EXPECT_EQ(listNames(all, root.path()), (std::vector<std::string>{"a/b/", "a/b/c/", "a/file.txt"}));
    EXPECT_TRUE(files->listFiles("no-such-folder").empty());

    std::string blocker = root.write("blocker", "file");
    // A regular file in the way makes folder creation fail.
    EXPECT_FALSE(files->createDirectory(blocker + "/sub"));

    EXPECT_TRUE(files->removeDirectory(root.path() + "a"));
    EXPECT_FALSE(files->isDirectoryExist(root.path() + "a"));
    // Removing a folder that no longer exists fails.
    EXPECT_FALSE(files->removeDirectory(root.path() + "a"));
}

TEST_F(FileUtilsTest, FilesAreRenamedAndRemoved)
{
    root.write("old.txt", "x");
    // The three-argument form takes a folder and two names inside it; the two-argument form takes
    // full paths and fails when the source is missing.
    EXPECT_TRUE(files->renameFile(root.path(), "old.txt", "new.txt"));
    EXPECT_TRUE(files->isFileExist(root.path() + "new.txt"));
    EXPECT_FALSE(files->isFileExist(root.path() + "old.txt"));
    EXPECT_FALSE(files->renameFile(root.path() + "gone.txt", root.path() + "other.txt"));
    EXPECT_TRUE(files->removeFile(root.path() + "new.txt"));
    EXPECT_FALSE(files->removeFile(root.path() + "new.txt"));
}

TEST_F(FileUtilsTest, PathHelpers)
{
    EXPECT_TRUE(files->isAbsolutePath("/a"));
    EXPECT_FALSE(files->isAbsolutePath("a/b"));
    EXPECT_FALSE(files->isAbsolutePath(""));
    // The extension keeps its dot and is lowercased, and dots in folder names are ignored.
    EXPECT_EQ(files->getFileExtension("dir.v2/Image.PNG"), ".png");
    EXPECT_EQ(files->getFileExtension("dir.v2/README"), "");
    // The name is placed in the reference file's folder; with no folder part, it stays bare.
    EXPECT_EQ(files->fullPathFromRelativeFile("sheet.png", "sprites/sheet.plist"), "sprites/sheet.png");
    EXPECT_EQ(files->fullPathFromRelativeFile("sheet.png", "sheet.plist"), "sheet.png");
    EXPECT_TRUE(files->isPopupNotify());
    files->setPopupNotify(false);
    EXPECT_FALSE(files->isPopupNotify());
}

TEST_F(FileUtilsTest, WritablePathComesFromTheEnvironment)
{
    // Restores the variables changed here when the test ends.
    kz_test::ScopedEnvironment environment;
    TempFolder home;
    std::string overridePath = home.path() + "override";
    // Precedence as traced by the three blocks: KORUZUD_WRITABLE_PATH wins and is created if
    // missing, then XDG_DATA_HOME/koruzud, then HOME/.local/share/koruzud.
    environment.set("KORUZUD_WRITABLE_PATH", overridePath);
    // The writable path is chosen when the instance is created, so each environment change needs a
    // new instance.
    FileUtils::destroyInstance();
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), overridePath + "/");
    EXPECT_TRUE(FileUtils::getInstance()->isDirectoryExist(overridePath));

    environment.unset("KORUZUD_WRITABLE_PATH");
    environment.set("XDG_DATA_HOME", home.path() + "xdg");
    FileUtils::destroyInstance();
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), home.path() + "xdg/koruzud/");

    environment.unset("XDG_DATA_HOME");
    environment.set("HOME", home.path() + "user");
    FileUtils::destroyInstance();
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), home.path() + "user/.local/share/koruzud/");

    // An explicit setWritablePath overrides the environment and gains a trailing slash.
    FileUtils::getInstance()->setWritablePath(home.path() + "explicit");
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), home.path() + "explicit/");
}

TEST_F(FileUtilsTest, LookupsAndWritesFromManyThreads)
{
    // Twenty files, f0 to f19, under res, each holding its own index.
    for (int i = 0; i < 20; ++i) root.write("res/f" + std::to_string(i) + ".txt", std::to_string(i));
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                // Thread 0 keeps re-adding res, alternately at the front and the back. Thread 1
                // purges the cache every tenth round. All four threads look up files and rewrite
                // one shared file throughout.
                if (t == 0) files->addSearchPath("res", round % 2 == 0);
                if (t == 1 && round % 10 == 0) files->purgeCachedEntries();
                int i = round % 20;
                if (files->getStringFromFile("res/f" + std::to_string(i) + ".txt") != std::to_string(i)) ++failures;
                if (!files->writeStringToFile(std::to_string(round), root.path() + "shared.txt")) ++failures;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    // Rounds go up to 49, so any whole write is at most two characters; a longer file would mean
    // writes were interleaved.
    EXPECT_EQ(kz_test::readFile(root.path() + "shared.txt").size() <= 2, true);
}
