/*
 * Checks the property-list reader and writer of the file utilities singleton. XML text or files go
 * in through getValueMapFromData, getValueMapFromFile or getValueVectorFromFile and come out as
 * trees of Value. In the other direction, writeToFile, writeValueMapToFile and
 * writeValueVectorToFile turn Value trees into files. The tests pin the grammar the reader
 * accepts. Malformed, truncated or very deeply nested input must give an empty container. A
 * written file must read back with equal values, and writing those values again must give the same
 * bytes.
 */
#include <gtest/gtest.h>

#include "platform/CCFileUtils.h"
#include "support/TempFolder.h"

using cocos2d::FileUtils;
using cocos2d::Value;
using cocos2d::ValueMap;
using cocos2d::ValueVector;
using kz_test::TempFolder;

namespace {

// Passes an explicit length, so the text needs no terminator and an embedded zero byte, as in one
// bad-input case, is handed over as data. The cast to int assumes inputs far below INT_MAX bytes.
ValueMap readMap(const std::string& xml)
{
    return FileUtils::getInstance()->getValueMapFromData(xml.data(), static_cast<int>(xml.size()));
}

// Declaration and document-type line, prepended only in the first test; the grammar cases show the
// reader works without them.
const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

}  // namespace

TEST(Plist, ReadsEveryValueKind)
{
    // One document holding each supported kind: an escaped ampersand, a self-closing empty string,
    // an integer, a real, both booleans, a mixed array ending in an empty dict, and a dict nested
    // in the root.
    ValueMap map =
        readMap(std::string(kHeader) + "<plist version=\"1.0\"><dict>"
                                       "<key>name</key><string>Ann &amp; Bob</string>"
                                       "<key>empty</key><string/>"
                                       "<key>count</key><integer>12</integer>"
                                       "<key>speed</key><real>-2.25</real>"
                                       "<key>on</key><true/>"
                                       "<key>off</key><false/>"
                                       "<key>list</key><array><integer>1</integer><string>two</string><dict/></array>"
                                       "<key>nested</key><dict><key>deep</key><array/></dict>"
                                       "</dict></plist>");
    // Eight keys go in, so eight must come out. ASSERT stops here because the operator[] lookups
    // below insert default entries and would hide a missing key.
    ASSERT_EQ(map.size(), 8u);
    EXPECT_EQ(map["name"], Value("Ann & Bob"));
    EXPECT_EQ(map["empty"], Value(""));
    EXPECT_EQ(map["count"], Value(12));
    EXPECT_EQ(map["speed"], Value(-2.25));
    EXPECT_EQ(map["on"], Value(true));
    EXPECT_EQ(map["off"], Value(false));
    EXPECT_EQ(map["list"], Value(ValueVector{Value(1), Value("two"), Value(ValueMap())}));
    // An empty array inside the nested dict must read as an empty ValueVector, not as a null
    // Value.
    EXPECT_EQ(map["nested"].asValueMap()["deep"], Value(ValueVector()));
}

TEST(Plist, GrammarRules)
{
    // Each case carries the rule it checks as a label, which SCOPED_TRACE prints when that case
    // fails.
    struct Case {
        const char* label;
        std::string xml;
        ValueMap expected;
    };
    // Worked examples among the cases. In "first dict is the root", the leading array is passed
    // over and the second dict is dropped. In "integer text is read like atoi", "3.7" stops at the
    // dot and gives 3, and "0x10" stops at the x and gives 0.
    const Case cases[] = {
        {"wrapper and declaration are optional", "<dict><key>a</key><integer>1</integer></dict>", {{"a", Value(1)}}},
        {"first dict is the root",
         "<plist><array/><dict><key>a</key><true/></dict><dict><key>b</key><true/></dict></plist>",
         {{"a", Value(true)}}},
        {"date and data are skipped with their key",
         "<dict><key>d</key><date>2020-01-01T00:00:00Z</date><key>b</key><data>AAEC</data><key>k</key><integer>3</"
         "integer></dict>",
         {{"k", Value(3)}}},
        {"unknown elements are skipped", "<dict><key>u</key><colour>red</colour></dict>", {}},
        {"later duplicate key wins",
         "<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>",
         {{"a", Value(2)}}},
        {"value without a key is ignored",
         "<dict><integer>9</integer><key>a</key><false/></dict>",
         {{"a", Value(false)}}},
        {"key without a value is absent",
         "<dict><key>a</key><key>b</key><string>x</string></dict>",
         {{"b", Value("x")}}},
        {"spaces belong to keys and strings",
         "<dict><key> a </key><string>  x </string></dict>",
         {{" a ", Value("  x ")}}},
        {"element names are case sensitive", "<dict><key>a</key><Integer>1</Integer></dict>", {}},
        {"integer text is read like atoi",
         "<dict><key>a</key><integer>3.7</integer><key>b</key><integer>0x10</integer></dict>",
         {{"a", Value(3)}, {"b", Value(0)}}},
        {"real keeps its exponent",
         "<dict><key>r</key><real>1.234567891e-3</real></dict>",
         {{"r", Value(1.234567891e-3)}}},
        {"comments are ignored",
         "<dict><!-- note --><key>a</key><string>x<!-- inside -->y</string></dict>",
         {{"a", Value("xy")}}},
        {"CDATA text is read", "<dict><key>a</key><string><![CDATA[<b>]]></string></dict>", {{"a", Value("<b>")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Compares whole maps, so an extra key left by a skipped element fails the case as surely
        // as a missing one.
        EXPECT_EQ(readMap(c.xml), c.expected);
    }
}

TEST(Plist, BadInputGivesAnEmptyResult)
{
    // 5000 levels of array nesting are built twice, once left open and once properly closed. Both
    // versions must give an empty map.
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<array>";
    std::string closedDeep = deep;
    for (int i = 0; i < 5000; ++i) closedDeep += "</array>";
    // Every input here must give an empty map: nothing at all, non-XML text, a document cut short,
    // a document with no dict, three raw bytes including a zero, and the two deep nestings.
    const std::string cases[] = {
        "",
        "not xml at all",
        "<dict><key>a</key><integer>1</integer>",            // cut short
        "<plist><array><string>x</string></array></plist>",  // no dict at all
        std::string("\0\xff\xfe", 3),
        "<dict><key>a</key>" + deep + "</dict>",
        "<dict><key>a</key>" + closedDeep + "</dict>",  // nested deeper than any real file
    };
    // Prints only the first 40 characters of a failing input, so the 5000-level strings stay
    // readable in the message.
    for (const auto& xml : cases) EXPECT_TRUE(readMap(xml).empty()) << xml.substr(0, 40);
}

TEST(Plist, WrittenFilesReadBackExactly)
{
    TempFolder folder;
    auto* files = FileUtils::getInstance();
    // One value of every kind the writer must round-trip. It includes XML-special characters and
    // non-ASCII text in a string, a float kept apart from the doubles, and an empty dict.
    ValueMap original{
        {"text", Value("<tag> & \"quotes\" ünïcödé")},
        {"int", Value(-12)},
        {"double", Value(0.1)},
        {"tiny", Value(1e-9)},
        {"float", Value(0.8f)},
        {"flag", Value(true)},
        {"list", Value(ValueVector{Value(1), Value(ValueMap{{"k", Value("v")}})})},
        {"empty", Value(ValueMap())},
    };
    std::string path = folder.path() + "out.plist";
    ASSERT_TRUE(files->writeToFile(original, path));
    ValueMap back = files->getValueMapFromFile(path);

    EXPECT_EQ(back["text"], original["text"]);
    EXPECT_EQ(back["int"], original["int"]);
    // The doubles and the float pass through decimal text, so they are compared within a few units
    // in the last place rather than exactly.
    EXPECT_DOUBLE_EQ(back["double"].asDouble(), 0.1);
    EXPECT_DOUBLE_EQ(back["tiny"].asDouble(), 1e-9);
    EXPECT_FLOAT_EQ(back["float"].asFloat(), 0.8f);
    EXPECT_EQ(back["flag"], Value(true));
    EXPECT_EQ(back["list"], original["list"]);
    EXPECT_EQ(back["empty"], Value(ValueMap()));

    // Plain decimals only, so other readers of the dialect get the same numbers.
    std::string xml = kz_test::readFile(path);
    // 1e-9 must be written as plain decimal text, not in exponent form. 0.8f must be written as
    // its short form 0.8, not as the longer digits of the float widened to double.
    EXPECT_NE(xml.find("<real>0.000000001</real>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<real>0.8</real>"), std::string::npos) << xml;

    // Equal data gives an equal file.
    std::string again = folder.path() + "again.plist";
    // Writing the map just read must give a byte-identical file, so output order and number
    // formatting must depend only on the data.
    ASSERT_TRUE(files->writeValueMapToFile(back, again));
    EXPECT_EQ(kz_test::readFile(again), xml);
}

TEST(Plist, VectorRootRoundTrip)
{
    TempFolder folder;
    auto* files = FileUtils::getInstance();
    ValueVector original{Value("a"), Value(2), Value(ValueVector{Value(false)})};
    std::string path = folder.path() + "list.plist";
    ASSERT_TRUE(files->writeValueVectorToFile(original, path));
    EXPECT_EQ(files->getValueVectorFromFile(path), original);
    // getValueVectorFromFile needs an array at the root. A dict root gives an empty result even
    // when the dict holds an array, while a bare array without the plist wrapper is accepted.
    EXPECT_TRUE(files->getValueVectorFromFile(folder.write("map.plist", "<dict/>")).empty());
    EXPECT_TRUE(
        files->getValueVectorFromFile(folder.write("inner.plist", "<dict><key>a</key><array><true/></array></dict>"))
            .empty());
    EXPECT_EQ(files->getValueVectorFromFile(folder.write("bare.plist", "<array><true/></array>")),
              ValueVector{Value(true)});
}

TEST(Plist, MissingFileGivesAnEmptyResult)
{
    // A missing absolute path and a relative name that can't be found both give an empty map
    // rather than an error.
    EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromFile("/nonexistent/file.plist").empty());
    EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromFile("missing-relative.plist").empty());
}
