/*
 * Tests two desktop platform services. Backup exclusion puts a cache directory tag in a folder,
 * sets the user.xdg.robots.backup attribute on a file, and reports failure through its result. The
 * app version string joins the short version and build number, or is empty when either part is
 * missing.
 */
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "common/PlatformServices.h"
#include "platform/desktop/AppVersion.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class BackupExclusion : public ::testing::Test {
protected:
    kz_test::TempFolder root_;
};

TEST_F(BackupExclusion, AFolderGetsACacheDirectoryTag)
{
    const fs::path folder = root_ / "compressable";
    fs::create_directory(folder);
    // The trailing slash must still be taken as the folder itself.
    EXPECT_TRUE(excludeFromBackup(folder.string() + "/"));
    std::ifstream tag(folder / "CACHEDIR.TAG");
    std::string firstLine;
    std::getline(tag, firstLine);
    // The tag file must begin with the fixed signature line of the cache directory tagging
    // convention.
    EXPECT_EQ(firstLine, "Signature: 8a477f597d28d172789f06886806bc55");
    // Tagging again is harmless.
    EXPECT_TRUE(excludeFromBackup(folder.string()));
}

TEST_F(BackupExclusion, AFileGetsTheBackupAttribute)
{
    const fs::path file = root_ / "compressed.zip";
    std::ofstream(file) << "x";
    // Probes whether the file system keeps user attributes at all; ENOTSUP means it does not, so
    // the test is skipped rather than failed.
    if (setxattr(file.c_str(), "user.probe", "1", 1, 0) != 0 && errno == ENOTSUP) {
        GTEST_SKIP() << "this file system keeps no user attributes";
    }
    EXPECT_TRUE(excludeFromBackup(file.string()));
    char value[16] = {};
    // Five is the length of "false", which is stored without a terminating zero.
    ASSERT_EQ(getxattr(file.c_str(), "user.xdg.robots.backup", value, sizeof value), 5);
    EXPECT_STREQ(value, "false");
    // Setting the attribute must leave the file's contents untouched.
    EXPECT_EQ(kz_test::readFile(file), "x");
    EXPECT_TRUE(excludeFromBackup(file.string()));
}

TEST_F(BackupExclusion, FailuresAreReportedByTheResult)
{
    EXPECT_FALSE(excludeFromBackup((root_ / "missing").string()));
    // Root ignores folder permissions, so the locked-folder case only means something for other
    // users.
    if (geteuid() != 0) {
        const fs::path locked = root_ / "locked";
        fs::create_directory(locked);
        // Without write permission the tag file cannot be created inside the folder.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(excludeFromBackup(locked.string()));
        // Restores full permissions so the temporary folder can be removed afterwards.
        fs::permissions(locked, fs::perms::owner_all);
    }
}

TEST(AppVersion, ShortVersionThenBuildNumberOrNothing)
{
    EXPECT_EQ(composeAppVersionString("1.4", "27"), "1.4(27)");
    // When either part is empty, the whole string is empty rather than a half-formed "1.4()".
    EXPECT_EQ(composeAppVersionString("1.4", ""), "");
    EXPECT_EQ(composeAppVersionString("", "27"), "");
    EXPECT_EQ(getAppVersionString(), std::string(KZ_VERSION) + "(" + KZ_BUILD_NUMBER + ")");
}

}  // namespace
