/*
 * Tests the string helpers: replaceAll, the trim functions, ASCII case mapping, split on one
 * character, longToString and printf-style string_format. Bytes 128 to 255 are left alone by
 * trimming and case mapping, so multi-byte UTF-8 text passes through intact. string_format returns
 * an empty string when formatting fails.
 */
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/StringUtils.h"

namespace {

struct ReplaceCase {
    std::string text, from, to, expected;
};

TEST(StringUtils, ReplaceAllReplacesEveryOccurrenceAndNeverRescansTheInsertedText)
{
    // "aa" with a → aa gives "aaaa", so the inserted text is skipped rather than searched again.
    // An empty pattern leaves the text unchanged.
    const std::vector<ReplaceCase> cases = {
        {"a b  c", " ", "%20", "a%20b%20%20c"},
        {"aa", "a", "aa", "aaaa"},
        {"abcabc", "abc", "", ""},
        {"nothing here", "x", "y", "nothing here"},
        {"unchanged", "", "boom", "unchanged"},
        {"", "a", "b", ""},
    };
    for (const ReplaceCase& c : cases) {
        EXPECT_EQ(replaceAll(c.text, c.from, c.to), c.expected) << c.text << " / " << c.from;
    }
}

TEST(StringUtils, TrimRemovesOnlyAsciiWhiteSpace)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  inner  spaces \r\n", "inner  spaces"},
        {"    ", ""},
        {"", ""},
        {"\t\v\fx\f\v\t", "x"},
        // A multi-byte character whose last byte is 0xA0 (no-break space in Latin-1).
        {"x\xC3\xA0", "x\xC3\xA0"},
        {"\xC2\x85word\xC2\x85", "\xC2\x85word\xC2\x85"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trim(c.first), c.second) << c.first;
    }
    EXPECT_EQ(trimLeft("  a  "), "a  ");
    EXPECT_EQ(trimRight("  a  "), "  a");
}

TEST(StringUtils, CaseMappingChangesOnlyAsciiLetters)
{
    EXPECT_EQ(toUpper("stra\xC3\x9F"
                      "e 1z"),
              "STRA\xC3\x9F"
              "E 1Z");
    EXPECT_EQ(toLower("\xC3\x84"
                      "BC-Z"),
              "\xC3\x84"
              "bc-z");
    std::string allBytes;
    // Every byte with the high bit set must come back unchanged from both mappings.
    for (int byte = 128; byte < 256; ++byte) {
        allBytes.push_back(static_cast<char>(byte));
    }
    EXPECT_EQ(toUpper(allBytes), allBytes);
    EXPECT_EQ(toLower(allBytes), allBytes);
}

TEST(StringUtils, SplitKeepsInnerEmptyPiecesButNoTrailingOne)
{
    // A trailing separator adds no empty piece, so "," gives one empty string and "" gives none.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"", {}}, {"a,b", {"a", "b"}}, {"a,,b", {"a", "", "b"}}, {",a", {"", "a"}}, {"a,", {"a"}}, {",", {""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(split(c.first, ','), c.second) << c.first;
    }
}

TEST(StringUtils, NumbersAndFormatting)
{
    EXPECT_EQ(longToString(0), "0");
    EXPECT_EQ(longToString(-42), "-42");
    // LLONG_MIN cannot be negated within long long, yet it must print as 19 digits plus the sign,
    // 20 characters in all.
    EXPECT_EQ(longToString(LLONG_MIN), "-9223372036854775808");
    EXPECT_EQ(longToString(LLONG_MIN).size(), 20u);
    EXPECT_EQ(string_format("pack%ilevel%i.ccbi", 3, 12), "pack3level12.ccbi");
    EXPECT_EQ(string_format("%i", 7), "7");
    const std::string longText(5000, 'x');
    // Output of 5002 characters must come back whole.
    EXPECT_EQ(string_format("<%s>", longText.c_str()), "<" + longText + ">");
}

TEST(StringUtils, FormattingFailureGivesAnEmptyString)
{
    // A wide character the C locale cannot encode makes snprintf fail.
    EXPECT_EQ(string_format("before %ls after", L"\u00e9"), "");
}

}  // namespace
