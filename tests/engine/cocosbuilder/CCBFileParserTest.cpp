/*
 * Checks the scene-file parser and writer against each other and against byte fixtures assembled
 * by hand. Hand-built files are parsed field by field, the writer must reproduce one of them
 * exactly, and a rich document built in code must come back equal after a write and a parse.
 * Malformed input is made by splicing bytes into a fixture, cutting it short or nesting nodes
 * deeply; each must make parse return false with a non-empty message. Committed fuzz seeds must
 * parse, and regression inputs need only get through the parser.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "CCBDescriptions.h"
#include "CCBFixtures.h"
#include "cocosbuilder/CCBFileParser.h"
#include "cocosbuilder/CCBWriter.h"

using namespace cocosbuilder;
using ccbtest::nodeWithEveryPropertyType;
using ccbtest::value;

namespace {

// Uses EXPECT rather than ASSERT, so a failed parse still returns the partly filled document and
// the test carries on; the parser's message is attached to the failure.
CCBDocument parseOrFail(const std::vector<uint8_t>& bytes)
{
    CCBDocument document;
    std::string error;
    EXPECT_TRUE(CCBFileParser::parse(bytes.data(), bytes.size(), document, error)) << error;
    return document;
}

// Counterpart for input that must be refused: parse must return false and leave a message, which
// is returned so callers can search it for a phrase.
std::string parseError(const std::vector<uint8_t>& bytes)
{
    CCBDocument document;
    std::string error;
    EXPECT_FALSE(CCBFileParser::parse(bytes.data(), bytes.size(), document, error));
    EXPECT_FALSE(error.empty());
    return error;
}

// Builds a document that touches every part the round trip compares: two sequences, with 3 chained
// to 7 and set to autoplay, callback and sound keys, a root bound to a script controller only when
// jsControlled is set, a child with every property type plus an extra property, keyframes on both
// sequences, and further nesting.
CCBDocument richDocument(bool jsControlled)
{
    CCBDocument document;
    document.jsControlled = jsControlled;
    document.autoPlaySequenceId = 3;
    CCBSequenceDesc intro;
    intro.duration = 2.5f;
    intro.name = "Intro";
    intro.sequenceId = 3;
    intro.chainedSequenceId = 7;
    intro.callbackKeys = {{1.0f, "onHalfway", 1}, {2.5f, "onDone", 2}};
    intro.soundKeys = {{0.25f, "pop.wav", 1.0f, -0.5f, 0.8f}};
    CCBSequenceDesc idle;
    idle.duration = 0.0f;
    idle.name = "Idle";
    idle.sequenceId = 7;
    document.sequences = {intro, idle};

    document.root = CCBNodeDesc("GameScene");
    document.root.assignToDocumentRoot("self");
    document.root.jsController = jsControlled ? "GameController" : "";
    CCBNodeDesc& child = document.root.addChild(nodeWithEveryPropertyType());
    child.assignToOwner("everything");
    // Copies the first regular property into the extra list, so extra properties also go through
    // the writer and the parser.
    child.extraProperties.push_back(child.properties.front());

    // Keys of every keyable type, with every easing.
    uint32_t easing = 0;
    // Each call hands out the next easing value and wraps at kEasingTypeCount, so the sixteen keys
    // below walk through the easings in turn.
    auto nextEasing = [&easing] { return static_cast<EasingType>(easing++ % kEasingTypeCount); };
    // Two passes give every animated property a key at time 0 and at time 1. Some keys also pass a
    // trailing float, so keys written with it and without it are both checked.
    for (int i = 0; i < 2; ++i) {
        float t = static_cast<float>(i);
        child.addKeyframe(3, "position", PropertyType::POSITION, t, value({t, 2 * t}), nextEasing(), 2.0f);
        child.addKeyframe(3, "scale", PropertyType::SCALE_LOCK, t, value({1.5f, t}), nextEasing(), 0.3f);
        child.addKeyframe(3, "rotation", PropertyType::DEGREES, t, value({90.0f * t}), nextEasing(), 3.0f);
        child.addKeyframe(3, "skew", PropertyType::FLOAT_XY, t, value({t, -t}), nextEasing());
        child.addKeyframe(3, "visible", PropertyType::CHECK, t, value({}, {i}), nextEasing());
        child.addKeyframe(3, "opacity", PropertyType::BYTE, t, value({}, {255 * i}), nextEasing());
        // Colour and sprite-frame keys go on sequence 7 and the rest on sequence 3, so timelines
        // for more than one sequence are stored.
        child.addKeyframe(7, "color", PropertyType::COLOR3, t, value({}, {1, 2, 3 + i}), nextEasing(), 0.45f);
        child.addKeyframe(7, "displayFrame", PropertyType::SPRITEFRAME, t, value({}, {}, {"", "f.png"}), nextEasing());
    }
    // Three sprites tagged 0, 1 and 2, each with one plain child, add two more levels under the
    // child.
    for (int depth = 0; depth < 3; ++depth) {
        CCBNodeDesc leaf("CCSprite");
        leaf.setTag(depth);
        child.addChild(leaf).addChild(CCBNodeDesc("CCNode"));
    }
    return document;
}

}  // namespace

TEST(CCBFileParser, ReadsAHandBuiltFileFieldByField)
{
    CCBDocument document = parseOrFail(ccbfixtures::layerWithSprite());
    EXPECT_FALSE(document.jsControlled);
    EXPECT_TRUE(document.sequences.empty());
    EXPECT_EQ(document.autoPlaySequenceId, -1);

    const CCBNodeDesc& root = document.root;
    EXPECT_EQ(root.className, "CCLayer");
    // The root is not bound to any member, which reads back as assign type 0. The sprite is bound
    // to the document root and reads back as 1.
    EXPECT_EQ(root.memberAssignType, 0u);
    ASSERT_EQ(root.properties.size(), 1u);
    EXPECT_EQ(root.properties[0].type, PropertyType::SIZE);
    EXPECT_EQ(root.properties[0].name, "contentSize");
    // The trailing integer is the size unit. It matches setContentSize with SizeType::PERCENT in
    // the writer test below, which must produce these same bytes.
    EXPECT_EQ(root.properties[0].value, value({100.0f, 100.0f}, {1}));
    ASSERT_EQ(root.children.size(), 1u);

    const CCBNodeDesc& sprite = root.children[0];
    EXPECT_EQ(sprite.className, "CCSprite");
    EXPECT_EQ(sprite.memberAssignType, 1u);
    EXPECT_EQ(sprite.memberAssignName, "mySprite");
    ASSERT_EQ(sprite.properties.size(), 3u);
    EXPECT_EQ(sprite.properties[0].value, value({160.0f, 12.5f}, {0}));
    EXPECT_EQ(sprite.properties[1].type, PropertyType::SPRITEFRAME);
    EXPECT_EQ(sprite.properties[1].value, value({}, {}, {"", "hero.png"}));
    EXPECT_EQ(sprite.properties[2].name, "tag");
    EXPECT_EQ(sprite.properties[2].value, value({}, {42}));
    EXPECT_TRUE(sprite.children.empty());
}

TEST(CCBFileParser, ReadsAHandBuiltTimelineWithCallbackKeys)
{
    // The fading fixture adds one sequence, one callback key, a two-key opacity timeline and a
    // fourth base property, opacity.
    CCBDocument document = parseOrFail(ccbfixtures::layerWithFadingSprite());
    ASSERT_EQ(document.sequences.size(), 1u);
    const CCBSequenceDesc& sequence = document.sequences[0];
    EXPECT_EQ(sequence.name, "Default Timeline");
    EXPECT_EQ(sequence.duration, 1.5f);
    // -1 marks a sequence that is chained to nothing.
    EXPECT_EQ(sequence.chainedSequenceId, -1);
    ASSERT_EQ(sequence.callbackKeys.size(), 1u);
    EXPECT_EQ(sequence.callbackKeys[0].selector, "onIntroDone");
    EXPECT_EQ(sequence.callbackKeys[0].targetType, 1u);
    EXPECT_EQ(document.autoPlaySequenceId, 0);

    const CCBNodeDesc& sprite = document.root.children.at(0);
    ASSERT_EQ(sprite.timelines.size(), 1u);
    const CCBAnimatedPropertyDesc& opacity = sprite.timelines[0].properties.at(0);
    EXPECT_EQ(opacity.name, "opacity");
    EXPECT_EQ(opacity.type, PropertyType::BYTE);
    ASSERT_EQ(opacity.keyframes.size(), 2u);
    EXPECT_EQ(opacity.keyframes[0].value, value({}, {255}));
    EXPECT_EQ(opacity.keyframes[1].time, 1.5f);
    EXPECT_EQ(opacity.keyframes[1].value, value({}, {0}));
    // The animated opacity also has a base value, so the sprite holds four plain properties beside
    // its timeline.
    EXPECT_EQ(sprite.properties.size(), 4u);
}

TEST(CCBWriter, WritesTheHandBuiltFileByteForByte)
{
    CCBNodeDesc root("CCLayer");
    root.setContentSize(100, 100, SizeType::PERCENT);
    CCBNodeDesc& sprite = root.addChild(CCBNodeDesc("CCSprite"));
    sprite.assignToDocumentRoot("mySprite");
    sprite.setPosition(160, 12.5f);
    sprite.setSpriteFrame("", "hero.png");
    sprite.setTag(42);
    // Builds the same scene through the description helpers. The writer's output must equal the
    // hand-assembled fixture byte for byte, so the writer and the format layout agree exactly.
    EXPECT_EQ(CCBWriter::write(root), ccbfixtures::layerWithSprite());
}

TEST(CCBWriter, EveryPropertyTypeKeyAndSequenceSurvivesARoundTrip)
{
    // Both values of the script flag are tried, because the root's jsController is set only when
    // the flag is on.
    for (bool jsControlled : {false, true}) {
        CCBDocument original = richDocument(jsControlled);
        CCBDocument back = parseOrFail(CCBWriter::write(original));
        // Compares the whole document, including the sequences, the autoplay id and the flag, not
        // only the node tree.
        EXPECT_TRUE(back == original) << "script flag " << jsControlled;
    }
}

TEST(CCBWriter, RejectsDescriptionsTheFormatCannotHold)
{
    struct Case {
        const char* what;
        std::function<void(CCBNodeDesc&)> spoil;
    };
    // Each case puts onto a sprite child one value the format cannot encode. A 70000-character
    // string is longer than the 65535 that a two-byte length, as appendString writes it, can hold.
    const Case cases[] = {
        {"missing field", [](CCBNodeDesc& n) { n.addProperty(PropertyType::POSITION, "position", value({1.0f})); }},
        {"byte out of range", [](CCBNodeDesc& n) { n.addProperty(PropertyType::BYTE, "opacity", value({}, {256})); }},
        {"negative uint",
         [](CCBNodeDesc& n) {
             n.addProperty(PropertyType::BLEND_MODE, "b", value({}, {-1, 1}));
         }},
        {"NUL in a string", [](CCBNodeDesc& n) { n.addString("s", std::string("a\0b", 3)); }},
        {"string too long", [](CCBNodeDesc& n) { n.addString("s", std::string(70000, 'x')); }},
        {"key on a size",
         [](CCBNodeDesc& n) {
             n.addKeyframe(0, "contentSize", PropertyType::SIZE, 0.0f, value({1.0f, 1.0f}, {0}));
         }},
        {"unknown easing",
         [](CCBNodeDesc& n) {
             n.addKeyframe(0, "rotation", PropertyType::DEGREES, 0.0f, value({1.0f})).easingType = 14;
         }},
        {"unknown assignment", [](CCBNodeDesc& n) { n.memberAssignType = 3; }},
    };
    for (const Case& c : cases) {
        CCBNodeDesc root("CCNode");
        c.spoil(root.addChild(CCBNodeDesc("CCSprite")));
        // The writer must refuse by throwing std::invalid_argument; if it does not, the case name
        // is printed.
        EXPECT_THROW(CCBWriter::write(root), std::invalid_argument) << c.what;
    }
}

TEST(CCBFileParser, RejectsMalformedHeadersCountsAndIndices)
{
    struct Case {
        const char* what;
        size_t offset;    // where the change goes in the hand-built file
        size_t replaced;  // bytes removed there
        std::vector<uint8_t> inserted;
        const char* expectedError;
    };
    // Each case replaces `replaced` bytes at `offset` in layerWithSprite with `inserted`, and the
    // resulting parse error must contain `expectedError`.
    const Case cases[] = {
        {"wrong magic", 0, 1, {'c'}, "magic"},
        {"version 4", 4, 1, {0x14}, "version"},
        {"string count beyond the data", 6, 1, {0x00, 0xbe, 0x04}, "exceeds"},
        {"class name index out of range", 0x5c, 1, {0x58}, "string index"},
        {"member name index out of range", 0x6e, 1, {0x68}, "string index"},
        {"property type 28", 0x72, 1, {0x70, 0x01}, "unknown property type"},
        {"child count beyond the data", 0x6b, 1, {0x00, 0xbe, 0x04}, "exceeds"},
        {"count wider than 32 bits", 0x6b, 1, {0x00, 0x00, 0x00, 0x00, 0x01, 0xff, 0xff, 0xff, 0xff}, "range"},
        {"endless zero bits", 0x6b, 1, std::vector<uint8_t>(64, 0x00), "too long"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = ccbfixtures::layerWithSprite();
        // Erasing and then inserting at the same offset swaps the span. The casts are there
        // because iterator arithmetic takes a signed difference.
        bytes.erase(bytes.begin() + static_cast<long>(c.offset),
                    bytes.begin() + static_cast<long>(c.offset + c.replaced));
        bytes.insert(bytes.begin() + static_cast<long>(c.offset), c.inserted.begin(), c.inserted.end());
        EXPECT_NE(parseError(bytes).find(c.expectedError), std::string::npos) << c.what;
    }
}

TEST(CCBFileParser, EveryTruncationFailsCleanly)
{
    for (const std::vector<uint8_t>& file : {ccbfixtures::layerWithSprite(), ccbfixtures::layerWithFadingSprite()}) {
        // Every strict prefix, from the empty buffer up to one byte short of the whole file, must
        // be refused with a message; parseError checks both conditions.
        for (size_t length = 0; length < file.size(); ++length) {
            std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(length));
            parseError(cut);
        }
    }
}

TEST(CCBFileParser, NestingIsLimited)
{
    // Builds a straight chain: the root plus `depth` nested CCNodes, each the only child of the
    // one above it.
    auto chain = [](int depth) {
        CCBNodeDesc root("CCNode");
        CCBNodeDesc* node = &root;
        for (int i = 0; i < depth; ++i) {
            node = &node->addChild(CCBNodeDesc("CCNode"));
        }
        return CCBWriter::write(root);
    };
    // A chain of exactly kMaxNodeDepth must still parse. One level more must fail with a message
    // about nesting.
    parseOrFail(chain(CCBFileParser::kMaxNodeDepth));
    EXPECT_NE(parseError(chain(CCBFileParser::kMaxNodeDepth + 1)).find("nested"), std::string::npos);

    // A long run of nodes that each open one child, written by hand (the writer is not meant
    // for such depths): refused at the limit, without exhausting the stack first.
    std::vector<uint8_t> deep = {0x69, 0x62, 0x63, 0x63, 0x0c, 0x00, 0x02, 0x00, 0x06,
                                 'C',  'C',  'N',  'o',  'd',  'e',  0x01, 0x02};
    // Each appended group opens one more level. 100000 of them far exceed kMaxNodeDepth, so the
    // nesting error is the one that must be reported.
    for (int i = 0; i < 100000; ++i) {
        ccbfixtures::append(deep, {0x01, 0x01, 0x01, 0x01, 0x01, 0x02});
    }
    EXPECT_NE(parseError(deep).find("nested"), std::string::npos);
}

TEST(CCBFileParser, CommittedFuzzInputsAreHandled)
{
    namespace fs = std::filesystem;
    // The inputs are found from KZ_SOURCE_DIR, so the test does not depend on its working
    // directory.
    const fs::path fuzzDir = fs::path(KZ_SOURCE_DIR) / "fuzz";
    auto readFile = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    int seeds = 0;
    // Every file in the corpus must parse successfully. directory_iterator throws if the corpus
    // directory is absent, which fails the test.
    for (const auto& entry : fs::directory_iterator(fuzzDir / "corpus" / "ccbi")) {
        parseOrFail(readFile(entry.path()));
        ++seeds;
    }
    // Keeps an empty corpus from letting the loop pass without checking anything.
    EXPECT_GT(seeds, 0);
    // Inputs that once broke the parser: any outcome but a fault is fine.
    if (fs::is_directory(fuzzDir / "regressions" / "ccbi")) {
        for (const auto& entry : fs::directory_iterator(fuzzDir / "regressions" / "ccbi")) {
            std::vector<uint8_t> bytes = readFile(entry.path());
            CCBDocument document;
            std::string error;
            // The result and the message are ignored; the check is only that parse returns.
            CCBFileParser::parse(bytes.data(), bytes.size(), document, error);
        }
    }
}
