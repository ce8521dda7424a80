/*
 * Checks the helpers that screen shelf input. They decide which names may become cache files,
 * which bundle ids are accepted and which addresses may be fetched. They also decide how a
 * language code enters the request path, how text is cut to a byte limit without splitting a UTF-8
 * character, and which image files count as acceptable PNGs.
 */
#include "shelf/ShelfInputChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "support/TestTextures.h"

namespace {

TEST(ShelfInputChecks, FileNamesAreOneSafePathComponent)
{
    // Both checks share these cases. A name must be one path component that is not empty and has
    // no leading dot, no slash or backslash, no space, no non-ASCII byte and no .tmp suffix. An
    // upper-case extension is allowed, and a 129-byte name fails.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"icon.png", true},
        {"App_2-banner.PNG", true},
        {"", false},
        {".", false},
        {"..", false},
        {".hidden.png", false},
        {"../UserDefault.xml", false},
        {"a/b.png", false},
        {"/etc/passwd", false},
        {"a\\b.png", false},
        {"icon.png.tmp", false},
        {"na me.png", false},
        {"ico\xc3\xa9.png", false},
        {std::string(129, 'a'), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isSafeShelfFileName(c.first), c.second) << c.first;
        EXPECT_EQ(isSafeShelfImageName(c.first), c.second) << c.first;
    }
    EXPECT_TRUE(isSafeShelfFileName("shelf.json"));
    // The two checks differ here: shelf.json is accepted as a file name but not as an image name.
    EXPECT_FALSE(isSafeShelfImageName("shelf.json"));
}

TEST(ShelfInputChecks, BundleIdentifiersMustBeReverseDnsNames)
{
    // An id is made of dot-separated labels that must not be empty or start with a digit. Names
    // without a dot, such as the settings keys here, are refused, as are slashes, colons and this
    // 165-character id.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"com.maker.app", true},
        {"org.some-maker.App2", true},
        {"pack0level0", false},
        {"RateUsDialogue_Score", false},
        {"store_front_cc", false},
        {"com..app", false},
        {".com.app", false},
        {"com.app.", false},
        {"1com.app", false},
        {"com.app/../x", false},
        {"com.app://x", false},
        {"", false},
        {"com.a" + std::string(160, 'b'), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isReverseDnsIdentifier(c.first), c.second) << c.first;
    }
}

TEST(ShelfInputChecks, OnlyHttpsAddressesAreFetched)
{
    // The scheme is compared without regard to case, a host must follow it, and an address
    // containing a space is refused.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://127.0.0.1:8443/files", true},
        {"HTTPS://shelf.example/x", true},
        {"http://shelf.example/", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///etc", false},
        {"https://host/a b", false},
        {"ftp://host/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isHttpsAddress(c.first), c.second) << c.first;
    }
}

TEST(ShelfInputChecks, LanguageCodesEnterThePathOnlyWhenPlain)
{
    // Plain codes pass lower-cased: a language of two or three letters with at most one script or
    // region part. Anything else becomes en, including a one-letter code, a trailing hyphen, a
    // path, a three-part tag and an empty string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"en", "en"}, {"pt-BR", "pt-br"}, {"zh-Hans", "zh-hans"}, {"fil", "fil"},       {"../x", "en"},
        {"e", "en"},  {"en-", "en"},      {"en/../../x", "en"},   {"zh-Hans-CN", "en"}, {"", "en"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shelfRequestLanguage(c.first), c.second) << c.first;
    }
}

TEST(ShelfInputChecks, TextsAreCutOnCharacterBoundaries)
{
    EXPECT_EQ(cutUtf8("short", 10), "short");
    EXPECT_EQ(cutUtf8("abcdef", 3), "abc");
    // "é" is two bytes: a cut inside it drops the whole character.
    EXPECT_EQ(cutUtf8("ab\xc3\xa9z", 3), "ab");
    EXPECT_EQ(cutUtf8("ab\xc3\xa9z", 4), "ab\xc3\xa9");
    // Each character here takes three bytes, so a limit of 5 keeps only the first.
    EXPECT_EQ(cutUtf8("\xe2\x82\xac\xe2\x82\xac", 5), "\xe2\x82\xac");
}

TEST(ShelfInputChecks, OnlyPngsOfBoundedSizeAreDecoded)
{
    kz_test::TempFolder folder;
    ASSERT_TRUE(kz_test::writeWhitePNG(folder.path() + "small.png", 16, 8));
    // This image is 65 pixels wide, one over the limit of 64 used below.
    ASSERT_TRUE(kz_test::writeWhitePNG(folder.path() + "wide.png", 65, 4));
    // Long enough to read a header from, but it does not start with the PNG signature.
    folder.write("text.png", "<html>not a picture</html>, long enough to read a header from");
    // Holds only the start of a PNG signature, too short for a header.
    folder.write("short.png", "\x89PNG");
    EXPECT_TRUE(isAcceptablePng(folder.path() + "small.png", 64));
    EXPECT_FALSE(isAcceptablePng(folder.path() + "wide.png", 64));
    EXPECT_FALSE(isAcceptablePng(folder.path() + "text.png", 64));
    EXPECT_FALSE(isAcceptablePng(folder.path() + "short.png", 64));
    // A missing file is simply refused.
    EXPECT_FALSE(isAcceptablePng(folder.path() + "missing.png", 64));
}

}  // namespace
