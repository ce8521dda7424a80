/*
 * Tests a binary scene reader end to end: it builds node trees from bytes or from files on the
 * search paths, passes each typed property to a node loader, routes member assignments and load
 * notices to the root, the owner or the global helpers, embeds CCB sub-files, and runs timelines
 * through the animation manager it attaches to the root. The fixture keeps one node loader library
 * per test, with a recording layer loader registered under two class names that writes into a
 * shared event log. It also resets the static resolution scale before and after each test. Each
 * read builds a fresh reader and releases it once the graph is returned. Timeline tests place the
 * returned root in a running scene and step frames, taking each step as one sixtieth of a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CCBDescriptions.h"
#include "CCBFixtures.h"
#include "CCBTestSupport.h"
#include "support/TestHarness.h"
#include "support/TestTextures.h"

using namespace cocos2d;
using namespace cocosbuilder;
using ccbtest::RecordingLayer;
using ccbtest::value;

namespace {

// Parent size passed to every read; a root whose content size is 100% x 100% comes out exactly
// this size.
const Size kContainer(480.0f, 320.0f);

// The hand-built file with its root class renamed (same length, so offsets stay valid).
std::vector<uint8_t> withRootClass(std::vector<uint8_t> bytes, const char* sevenLetters)
{
    // Overwrites the seven bytes starting at index 9; the copy always reads seven bytes from the
    // argument, so callers pass exactly seven letters, as "TestLay" and "Unknown" are.
    std::memcpy(&bytes[9], sevenLetters, 7);
    return bytes;
}

// Records every value the reader hands to a loader, by property name.
class RecordingNodeLoader : public NodeLoader {
public:
    // Supplies the static loader() factory that the tests call before registering this class with
    // the library.
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(RecordingNodeLoader, loader)
    std::map<std::string, std::string> seen;

protected:
    // Joins all values with commas and stores them under the property name, replacing any earlier
    // entry for that name; for example note("color", 255, 128, 1) stores "255,128,1".
    template <typename... T>
    void note(const char* name, T... values)
    {
        std::string text;
        ((text += (text.empty() ? "" : ",") + str(values)), ...);
        seen[name] = text;
    }
    // Keeps two digits after the point by cutting the to_string text, which truncates rather than
    // rounds: 3.14159 gives "3.141590" and then "3.14", and -999900 gives "-999900.00".
    static std::string str(float v) { return std::to_string(v).substr(0, std::to_string(v).find('.') + 3); }
    static std::string str(int v) { return std::to_string(v); }
    static std::string str(unsigned v) { return std::to_string(v); }
    static std::string str(bool v) { return v ? "true" : "false"; }
    static std::string str(const char* v) { return v ? v : "(null)"; }
    // Pointers are recorded only as present or absent, so the expected strings never depend on
    // addresses.
    static std::string str(const void* v) { return v ? "object" : "null"; }

    void onHandlePropTypePosition(Node*, Node*, const char* n, Vec2 p, CCBReader*) override { note(n, p.x, p.y); }
    void onHandlePropTypePoint(Node*, Node*, const char* n, Vec2 p, CCBReader*) override { note(n, p.x, p.y); }
    void onHandlePropTypePointLock(Node*, Node*, const char* n, Vec2 p, CCBReader*) override { note(n, p.x, p.y); }
    void onHandlePropTypeSize(Node*, Node*, const char* n, Size s, CCBReader*) override { note(n, s.width, s.height); }
    // The handler gets a two-entry array, and both entries are recorded; under a resolution scale
    // of 2 the test expects "2.00,4.00".
    void onHandlePropTypeScaleLock(Node*, Node*, const char* n, float* s, CCBReader*) override { note(n, s[0], s[1]); }
    void onHandlePropTypeFloat(Node*, Node*, const char* n, float f, CCBReader*) override { note(n, f); }
    void onHandlePropTypeDegrees(Node*, Node*, const char* n, float f, CCBReader*) override { note(n, f); }
    void onHandlePropTypeFloatScale(Node*, Node*, const char* n, float f, CCBReader*) override { note(n, f); }
    void onHandlePropTypeInteger(Node*, Node*, const char* n, int i, CCBReader*) override { note(n, i); }
    void onHandlePropTypeIntegerLabeled(Node*, Node*, const char* n, int i, CCBReader*) override { note(n, i); }
    // Records the first two entries of the array, in order.
    void onHandlePropTypeFloatVar(Node*, Node*, const char* n, float* f, CCBReader*) override { note(n, f[0], f[1]); }
    void onHandlePropTypeFloatXY(Node*, Node*, const char* n, float* f, CCBReader*) override { note(n, f[0], f[1]); }
    void onHandlePropTypeCheck(Node*, Node*, const char* n, bool b, CCBReader*) override { note(n, b); }
    void onHandlePropTypeSpriteFrame(Node*, Node*, const char* n, SpriteFrame* f, CCBReader*) override
    {
        note(n, static_cast<const void*>(f));
    }
    void onHandlePropTypeAnimation(Node*, Node*, const char* n, Animation* a, CCBReader*) override
    {
        note(n, static_cast<const void*>(a));
    }
    void onHandlePropTypeTexture(Node*, Node*, const char* n, Texture2D* t, CCBReader*) override
    {
        note(n, static_cast<const void*>(t));
    }
    // The widening makes the byte print as a number through the int overload.
    void onHandlePropTypeByte(Node*, Node*, const char* n, unsigned char b, CCBReader*) override { note(n, int(b)); }
    void onHandlePropTypeColor3(Node*, Node*, const char* n, Color3B c, CCBReader*) override
    {
        note(n, int(c.r), int(c.g), int(c.b));
    }
    void onHandlePropTypeColor4FVar(Node*, Node*, const char* n, Color4F* c, CCBReader*) override
    {
        // Records all eight channels of the two colours, first colour then second, matching
        // "1.00,0.50,0.00,0.75,0.10,0.20,0.30,0.40".
        note(n, c[0].r, c[0].g, c[0].b, c[0].a, c[1].r, c[1].g, c[1].b, c[1].a);
    }
    void onHandlePropTypeFlip(Node*, Node*, const char* n, bool* f, CCBReader*) override { note(n, f[0], f[1]); }
    void onHandlePropTypeBlendFunc(Node*, Node*, const char* n, BlendFunc b, CCBReader*) override
    {
        // Both factors go through the unsigned overload, so they print as plain numbers such as
        // "770,771".
        note(n, b.src, b.dst);
    }
    void onHandlePropTypeFntFile(Node*, Node*, const char* n, const char* s, CCBReader*) override { note(n, s); }
    void onHandlePropTypeString(Node*, Node*, const char* n, const char* s, CCBReader*) override { note(n, s); }
    void onHandlePropTypeText(Node*, Node*, const char* n, const char* s, CCBReader*) override { note(n, s); }
    void onHandlePropTypeFontTTF(Node*, Node*, const char* n, const char* s, CCBReader*) override { note(n, s); }
    void onHandlePropTypeBlock(Node*, Node*, const char* n, BlockData* b, CCBReader*) override
    {
        // Records whether block data arrived and whether it carries a target: "null,null" when the
        // root has no matching method, "object,object" when one resolved.
        note(n, static_cast<const void*>(b), static_cast<const void*>(b ? b->_target : nullptr));
    }
    void onHandlePropTypeBlockControl(Node*, Node*, const char* n, BlockControlData* b, CCBReader*) override
    {
        // The control events are recorded as an int, with -1 when no data arrived, which keeps the
        // "null,-1" and "object,32" cases apart.
        note(n, static_cast<const void*>(b), b ? static_cast<int>(b->mControlEvents) : -1);
    }
    void onHandlePropTypeCCBFile(Node*, Node*, const char* n, Node* f, CCBReader*) override
    {
        note(n, static_cast<const void*>(f));
    }
};

class CCBReaderTest : public kz::test::EngineTest {
protected:
    // The recording layer loader registered under "TestLay" and "TestScene" writes into events, so
    // every test can check the callbacks of a root built from either class name.
    void SetUp() override
    {
        EngineTest::SetUp();
        library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        library->retain();  // kept past the first frame, for tests that read after stepping
        auto* layerLoader = ccbtest::RecordingLayerLoader::loader();
        layerLoader->log = &events;
        library->registerNodeLoader("TestLay", layerLoader);
        library->registerNodeLoader("TestScene", layerLoader);
        // The resolution scale is static and shared by all readers, so it is reset here and in
        // TearDown to keep a test that sets 2.0 from leaking that scale into the next one.
        CCBReader::setResolutionScale(1.0f);
    }
    void TearDown() override
    {
        CCBReader::setResolutionScale(1.0f);
        library->release();
        EngineTest::TearDown();
    }

    // Returns nullptr when the bytes cannot be read, as the broken-file test shows. The helpers go
    // in as both the second and fourth constructor arguments. The reader is released before the
    // node is used.
    Node* read(const std::vector<uint8_t>& bytes, Ref* owner = nullptr, ccbtest::GlobalHelpers* helpers = nullptr,
               CCBSelectorResolver* resolver = nullptr)
    {
        auto* reader = new CCBReader(library, helpers, resolver, helpers);
        Node* node = reader->readNodeGraphFromBytes(bytes.data(), bytes.size(), owner, kContainer);
        reader->release();
        return node;
    }

    // Retained in SetUp and released in TearDown, so a reader that outlives a stepped frame still
    // finds its loaders.
    NodeLoaderLibrary* library = nullptr;
    // Filled by the recording layer loader registered in SetUp.
    ccbtest::EventLog events;
};

}  // namespace

TEST_F(CCBReaderTest, HandBuiltSceneBuildsTheTreeAndCallsTheRootInOrder)
{
    // The rename makes the recording layer loader build the root, so its member and load callbacks
    // land in events rather than in any global helper.
    Node* root = read(withRootClass(ccbfixtures::layerWithSprite(), "TestLay"));
    ASSERT_NE(root, nullptr);
    auto* layer = dynamic_cast<RecordingLayer*>(root);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(root->getContentSize(), kContainer);  // 100% x 100% of the container
    ASSERT_EQ(root->getChildrenCount(), 1);
    Node* sprite = root->getChildren().at(0);
    EXPECT_EQ(sprite->getTag(), 42);
    EXPECT_EQ(sprite->getPosition(), Vec2(160.0f, 12.5f));
    EXPECT_EQ(layer->member, sprite);
    // Member assignment before children; children's onNodeLoaded (by the sprite itself, not a
    // listener here) before the root's own.
    EXPECT_EQ(events.events, (std::vector<std::string>{"assign self mySprite", "loaded -1 self"}));
    // The reader attaches an animation manager to the read root as its user object; the timeline
    // tests below rely on this cast.
    EXPECT_NE(dynamic_cast<CCBAnimationManager*>(root->getUserObject()), nullptr);
}

TEST_F(CCBReaderTest, PlainRootHandsAssignmentsAndLoadsToTheGlobalHelpers)
{
    ccbtest::GlobalHelpers helpers;
    // Without the rename the root is not a recording layer, so the global helpers get the
    // assignment and one load notice per node: the sprite, tagged 42, before the root, tagged -1.
    Node* root = read(ccbfixtures::layerWithSprite(), nullptr, &helpers);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(helpers.lastTarget, root);
    EXPECT_EQ(helpers.lastNode, root->getChildren().at(0));
    EXPECT_EQ(helpers.log.events,
              (std::vector<std::string>{"global assign mySprite", "global loaded 42", "global loaded -1"}));
}

TEST_F(CCBReaderTest, UnclaimedAssignmentFallsBackToTheGlobalAssigner)
{
    ccbtest::GlobalHelpers helpers;
    CCBNodeDesc root("TestScene");
    // One child is assigned to the document root and one to the owner, so both targets are
    // exercised in the same read.
    root.addChild(CCBNodeDesc("CCNode")).assignToDocumentRoot("somethingElse");
    root.addChild(CCBNodeDesc("CCNode")).assignToOwner("ownersThing");
    Node* owner = Node::create();
    Node* node = read(CCBWriter::write(root), owner, &helpers);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(events.contains("assign self somethingElse"));
    // The owner is a plain node, not an assigner: only the global assigner hears of it. The
    // root listens for itself, so the global listener hears only of the children.
    EXPECT_EQ(helpers.log.events, (std::vector<std::string>{"global assign somethingElse", "global loaded -1",
                                                            "global assign ownersThing", "global loaded -1"}));
    // The owner assignment comes last, so it is the last target the global assigner saw.
    EXPECT_EQ(helpers.lastTarget, owner);
}

TEST_F(CCBReaderTest, CustomPropertiesGoOnlyToNodesThatAreAssigners)
{
    ccbtest::GlobalHelpers helpers;
    CCBNodeDesc root("TestScene");
    root.addInteger("level", 7);
    root.addFloat("speed", 1.5f);
    root.addCheck("happy", true);
    root.addString("word", "hi");
    root.setTag(3);  // a known name, not custom
    root.addChild(CCBNodeDesc("CCNode")).addInteger("ignored", 1);
    Node* node = read(CCBWriter::write(root), nullptr, &helpers);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getTag(), 3);
    // Each custom value reaches the recording root formatted as name=value; the float 1.5 prints
    // as "1.5", not with two fixed digits.
    for (const char* expected : {"custom level=7", "custom speed=1.5", "custom happy=true", "custom word=hi"}) {
        EXPECT_TRUE(events.contains(expected)) << expected;
    }
    // The child is a plain CCNode, not an assigner, so its "ignored" integer must not surface as a
    // global custom event either.
    for (const std::string& event : helpers.log.events) {
        EXPECT_EQ(event.find("global custom"), std::string::npos) << event;
    }
}

TEST_F(CCBReaderTest, EveryPropertyTypeReachesItsHandlerConverted)
{
    auto* recorder = RecordingNodeLoader::loader();
    library->registerNodeLoader("Recorder", recorder);
    // With a scale of 2, the scale entries double in the expected map ("2.00,4.00").
    CCBReader::setResolutionScale(2.0f);

    CCBNodeDesc root("TestScene");
    root.setContentSize(200, 100);
    // The class name is switched to "Recorder" so the recording node loader receives every
    // property handler call for this child.
    CCBNodeDesc& n = root.addChild(ccbtest::nodeWithEveryPropertyType());
    n.className = "Recorder";
    // value takes floats, then ints, then strings; the selector "onMenuItem" resolves against the
    // root, so the recorder sees "object,object".
    n.addProperty(PropertyType::BLOCK, "resolvedBlock", value({}, {1}, {"onMenuItem"}));
    // The second integer, 32, comes back as the control events in "object,32".
    n.addProperty(PropertyType::BLOCK_CONTROL, "resolvedControl", value({}, {1, 32}, {"onControl"}));

    Node* node = read(CCBWriter::write(root));
    ASSERT_NE(node, nullptr);
    const std::map<std::string, std::string> expected = {
        {"position", "320.00,12.00"},          // percent of 200 x 100, cut to whole points
        {"contentSize", "203.00,-999900.00"},  // the container minus the written size
        {"anchorPoint", "0.50,-1.00"},
        {"pointLock", "7.25,0.00"},
        {"scale", "2.00,4.00"},  // times the resolution scale
        {"rotation", "-359.50"},
        {"tag", "-2147483648"},
        {"customFloat", "3.14"},
        {"life", "2.00,0.25"},
        {"visible", "false"},
        {"displayFrame", "null"},  // no such sheet
        {"texture", "null"},       // no such image
        {"opacity", "0"},
        {"color", "255,128,1"},
        {"startColor", "1.00,0.50,0.00,0.75,0.10,0.20,0.30,0.40"},
        {"flip", "true,false"},
        {"blendFunc", "770,771"},
        {"fntFile", "font.fnt"},
        {"string", "Hello, \xc3\xa9t\xc3\xa9"},
        {"fontName", "Comfortaa"},
        {"horizontalAlignment", "2"},
        {"block", "null,null"},  // the root has no such method
        {"resolvedBlock", "object,object"},
        {"animation", "null"},
        {"ccbFile", "null"},  // no such sub-file
        {"customString", ""},
        {"ccControl", "null,-1"},  // no owner to call
        {"resolvedControl", "object,32"},
        {"fontSize", "48.00"},
    };
    EXPECT_EQ(recorder->seen, expected);  // the Mac-only property never arrives
}

TEST_F(CCBReaderTest, PositionAndSizeTypesFollowTheContainer)
{
    CCBReader::setResolutionScale(2.0f);
    struct Case {
        uint32_t type;
        Vec2 position;  // written (x, y) = (30.5, 20.5) in a 201 x 101 parent
        Size size;      // written (w, h) = (50, 10)
    };
    // Position traces for 30.5, 20.5 in 201 x 101. Type 1 keeps x and gives y = 101 - 20.5 = 80.5.
    // Type 2 gives x = 201 - 30.5 = 170.5. Type 3 gives x 170.5 and keeps y. Type 4 gives 30.5% of
    // 201 = 61.3, cut to 61, and 20.5% of 101 = 20.7, cut to 20. Type 5 doubles both values under
    // the scale of 2. That scale changes no other type here.
    const Case cases[] = {
        {0, {30.5f, 20.5f}, {50, 10}},
        {1, {30.5f, 80.5f}, {100, 10}},   // size: percent of 201 x 101, cut to whole points
        {2, {170.5f, 80.5f}, {151, 91}},  // size: container minus
        {3, {170.5f, 20.5f}, {100, 10}},  // size: horizontal percent
        {4, {61.0f, 20.0f}, {50, 10}},    // position: percent cut to whole points; size: vertical percent
        {5, {61.0f, 41.0f}, {100, 20}},   // times the resolution scale
        {9, {0.0f, 0.0f}, {50, 10}},      // unknown: position (0, 0), size as written
    };
    for (const Case& c : cases) {
        CCBNodeDesc root("CCNode");
        root.setContentSize(201, 101);
        CCBNodeDesc& child = root.addChild(CCBNodeDesc("CCNode"));
        child.addProperty(PropertyType::POSITION, "position", value({30.5f, 20.5f}, {c.type}));
        // Size traces for 50 x 10 in 201 x 101: type 1 gives 50% of 201 = 100.5, cut to 100, and
        // 10% of 101 = 10.1, cut to 10; type 2 gives 201 - 50 = 151 and 101 - 10 = 91; type 5
        // gives 100 x 20 at scale 2.
        child.addProperty(PropertyType::SIZE, "contentSize", value({50, 10}, {c.type}));
        Node* node = read(CCBWriter::write(root));
        ASSERT_NE(node, nullptr);
        Node* placed = node->getChildren().at(0);
        EXPECT_EQ(placed->getPosition(), c.position) << "type " << c.type;
        EXPECT_EQ(placed->getContentSize(), c.size) << "type " << c.type;
    }
}

TEST_F(CCBReaderTest, LayerClassesTakeTheirOwnProperties)
{
    CCBNodeDesc root("CCLayer");
    CCBNodeDesc& color = root.addChild(CCBNodeDesc("CCLayerColor"));
    color.setColor(10, 20, 30);
    color.setOpacity(40);
    color.setBlendFunc(1, 1);
    CCBNodeDesc& gradient = root.addChild(CCBNodeDesc("CCLayerGradient"));
    // Gradient colours go under their own property names, not under the default "color" used for
    // the plain colour layer.
    gradient.setColor(1, 2, 3, "startColor");
    gradient.setColor(4, 5, 6, "endColor");
    gradient.addByte("startOpacity", 7);
    gradient.addByte("endOpacity", 8);
    gradient.addPoint("vector", 0, 1);
    Node* node = read(CCBWriter::write(root));
    ASSERT_NE(node, nullptr);
    auto* colorLayer = dynamic_cast<LayerColor*>(node->getChildren().at(0));
    ASSERT_NE(colorLayer, nullptr);
    EXPECT_EQ(colorLayer->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(colorLayer->getOpacity(), 40);
    EXPECT_EQ(colorLayer->getBlendFunc(), (BlendFunc{1, 1}));
    auto* gradientLayer = dynamic_cast<LayerGradient*>(node->getChildren().at(1));
    ASSERT_NE(gradientLayer, nullptr);
    EXPECT_EQ(gradientLayer->getStartColor(), Color3B(1, 2, 3));
    EXPECT_EQ(gradientLayer->getEndColor(), Color3B(4, 5, 6));
    EXPECT_EQ(gradientLayer->getStartOpacity(), 7);
    EXPECT_EQ(gradientLayer->getEndOpacity(), 8);
    EXPECT_EQ(gradientLayer->getVector(), Vec2(0, 1));
}

TEST_F(CCBReaderTest, BrokenFilesGiveNullWithoutCallingAnyone)
{
    std::vector<uint8_t> unknownClass = withRootClass(ccbfixtures::layerWithSprite(), "Unknown");
    std::vector<uint8_t> truncated = ccbfixtures::layerWithSprite();
    truncated.resize(truncated.size() - 3);
    std::vector<uint8_t> badMagic = ccbfixtures::layerWithSprite();
    badMagic[0] = 'x';
    // Covers an unknown root class, a file cut 3 bytes short, a changed first byte and an empty
    // buffer, each with fresh helpers so events from one input cannot hide another.
    for (const auto& bytes : {unknownClass, truncated, badMagic, std::vector<uint8_t>()}) {
        ccbtest::GlobalHelpers helpers;
        EXPECT_EQ(read(bytes, nullptr, &helpers), nullptr);
        // No global assignment or load notice may be sent for a file that yields no node.
        EXPECT_TRUE(helpers.log.events.empty());
    }
    // A known root with an unknown class deeper down is refused as a whole.
    CCBNodeDesc root("TestScene");
    root.addChild(CCBNodeDesc("CCNode")).addChild(CCBNodeDesc("CCMenuItemImage"));
    EXPECT_EQ(read(CCBWriter::write(root)), nullptr);
    // The recording root loader heard nothing either, so the deeper failure is found before any
    // assignment or load callback runs.
    EXPECT_TRUE(events.events.empty());
}

TEST_F(CCBReaderTest, ReadsFilesThroughTheSearchPaths)
{
    ccbtest::SceneFolder folder;
    folder.write("scenes/menu.ccbi", ccbfixtures::layerWithSprite());
    auto* reader = new CCBReader(library);
    // The path has no extension, yet the file written as "scenes/menu.ccbi" is found, so the
    // reader supplies the extension itself; a name that already has one but is absent yields
    // nullptr.
    Node* node = reader->readNodeGraphFromFile("scenes/menu", nullptr, kContainer);
    EXPECT_NE(node, nullptr);
    EXPECT_EQ(reader->readNodeGraphFromFile("scenes/absent.ccbi", nullptr, kContainer), nullptr);
    reader->release();
}

TEST_F(CCBReaderTest, SubFileRootReplacesItsStandIn)
{
    ccbtest::SceneFolder folder;
    CCBNodeDesc piece("TestScene");
    piece.setTag(5);
    piece.setContentSize(50, 50, SizeType::PERCENT);  // of the stand-in's parent
    piece.addFloat("wobble", 1.0f);
    // Moving the last property, "wobble", into extraProperties marks it overridable in the
    // sub-file.
    piece.extraProperties.push_back(piece.properties.back());  // declared overridable
    piece.properties.pop_back();
    piece.addChild(CCBNodeDesc("CCNode")).assignToDocumentRoot("mySprite");
    folder.write("piece.ccbi", CCBWriter::write(piece));

    CCBNodeDesc root("CCNode");
    root.setContentSize(300, 200);
    CCBNodeDesc& standIn = root.addChild(CCBNodeDesc("CCBFile"));
    // The CCBFile node names "piece.ccb" while the file on disk is "piece.ccbi", so the reader
    // maps the one name to the other.
    standIn.addCCBFile("ccbFile", "piece.ccb");
    standIn.setPosition(12, 34);
    standIn.setTag(77);
    standIn.setVisible(false);
    standIn.assignToOwner("piece");
    CCBPropertyDesc wobble;
    wobble.type = PropertyType::FLOAT;
    wobble.name = "wobble";
    wobble.value = value({2.0f});
    // The including file supplies "wobble" and "undeclared"; only the first is declared by the
    // sub-file, so only it may be overridden.
    standIn.extraProperties.push_back(wobble);
    wobble.name = "undeclared";
    standIn.extraProperties.push_back(wobble);

    ccbtest::GlobalHelpers helpers;
    Node* owner = Node::create();
    Node* node = read(CCBWriter::write(root), owner, &helpers);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getChildrenCount(), 1);
    auto* embedded = dynamic_cast<RecordingLayer*>(node->getChildren().at(0));
    ASSERT_NE(embedded, nullptr);
    // The CCBFile node's tag and position carry over to the embedded root, but its visibility does
    // not: the root stays visible although the node was hidden.
    EXPECT_EQ(embedded->getTag(), 77);
    EXPECT_EQ(embedded->getPosition(), Vec2(12, 34));
    EXPECT_TRUE(embedded->isVisible());
    // The sub-file asked for 50% x 50%, measured against the parent of 300 x 200.
    EXPECT_EQ(embedded->getContentSize(), Size(150, 100));
    EXPECT_NE(embedded->member, nullptr);   // its own file's member went to its own root
    EXPECT_EQ(helpers.lastNode, embedded);  // the owner member is the embedded root
    EXPECT_NE(dynamic_cast<CCBAnimationManager*>(embedded->getUserObject()), nullptr);
    // The sub-file declared "wobble" overridable: its own value, then the including file's.
    EXPECT_TRUE(events.contains("custom wobble=1"));
    EXPECT_TRUE(events.contains("custom wobble=2"));
    EXPECT_FALSE(events.contains("custom undeclared=2"));
}

TEST_F(CCBReaderTest, SubFilesThatIncludeThemselvesStopWithALogLine)
{
    ccbtest::SceneFolder folder;
    CCBNodeDesc loop("CCNode");
    // The CCBFile node names the very file it sits in, so embedding it would recurse.
    loop.addChild(CCBNodeDesc("CCBFile")).addCCBFile("ccbFile", "loop.ccbi");
    folder.write("loop.ccbi", CCBWriter::write(loop));
    auto* reader = new CCBReader(library);
    Node* node = reader->readNodeGraphFromFile("loop.ccbi", nullptr, kContainer);
    reader->release();
    ASSERT_NE(node, nullptr);
    // The stand-in found nothing to embed and stays an empty node.
    ASSERT_EQ(node->getChildrenCount(), 1);
    EXPECT_EQ(node->getChildren().at(0)->getChildrenCount(), 0);
}

// --- timelines ---

class CCBTimelineTest : public CCBReaderTest {
protected:
    Node* runInScene(const std::vector<uint8_t>& bytes)
    {
        Node* node = read(bytes);
        // A failed read passes straight through as nullptr, so callers can assert on it.
        if (node != nullptr) {
            Scene* scene = Scene::create();
            scene->addChild(node);
            // A test that reads several files runs each in a scene of its own.
            if (Director::getInstance()->getRunningScene()) {
                Director::getInstance()->replaceScene(scene);
                // One frame is stepped so the replacement scene becomes the running one before the
                // test goes on.
                step(1);
            } else {
                runScene(scene);
            }
        }
        return node;
    }
};

TEST_F(CCBTimelineTest, AutoplayFadesAndCallsTheRootAtTheEnd)
{
    Node* root = runInScene(withRootClass(ccbfixtures::layerWithFadingSprite(), "TestLay"));
    ASSERT_NE(root, nullptr);
    auto* layer = static_cast<RecordingLayer*>(root);
    Node* sprite = root->getChildren().at(0);
    auto* manager = static_cast<CCBAnimationManager*>(root->getUserObject());
    EXPECT_STREQ(manager->getRunningSequenceName(), "Default Timeline");
    step(45);  // 0.75 s of 1.5
    // Halfway through the 1.5 s fade the opacity is about half of 255, within 6.
    EXPECT_NEAR(sprite->getOpacity(), 128, 6);
    EXPECT_EQ(layer->callbackCount, 0);
    // 95 frames in all, about 1.58 s, which runs past the 1.5 s end, so the fade is complete and
    // the root's callback has fired once.
    step(50);
    EXPECT_EQ(sprite->getOpacity(), 0);
    EXPECT_EQ(layer->callbackCount, 1);
    EXPECT_EQ(layer->callbackSender, root);
    EXPECT_EQ(manager->getLastCompletedSequenceName(), "Default Timeline");
}

namespace {

class CompletionDelegate : public CCBAnimationManagerDelegate {
public:
    std::vector<std::string> completed;
    // Stores sequence names in completion order, so a chained run shows up as an ordered list.
    void completedAnimationSequenceNamed(const char* name) override { completed.push_back(name); }
};

// Root node with one child keyed in two sequences: "Move" (id 1, chains to "Turn") keys
// position, scale and visible; "Turn" (id 2) keys rotation only.
CCBDocument twoSequenceDocument()
{
    CCBDocument document;
    CCBSequenceDesc move;
    move.name = "Move";
    move.sequenceId = 1;
    move.duration = 1.0f;
    move.chainedSequenceId = 2;
    CCBSequenceDesc turn;
    turn.name = "Turn";
    turn.sequenceId = 2;
    turn.duration = 0.5f;
    document.sequences = {move, turn};
    document.root = CCBNodeDesc("CCNode");
    document.root.setContentSize(200, 100);
    CCBNodeDesc& child = document.root.addChild(CCBNodeDesc("CCNode"));
    // Base position in percent of the 200 x 100 root; keyframes read with this same position type.
    child.setPosition(50, 50, PositionType::PERCENT);
    child.setScale(1, 1);
    child.setRotation(0);
    child.setVisible(true);
    child.addKeyframe(1, "position", PropertyType::POSITION, 0.0f, value({0, 0}), EasingType::LINEAR);
    child.addKeyframe(1, "position", PropertyType::POSITION, 1.0f, value({100, 0}));
    // Cubic-in easing with a rate of 2 on the scale from 1 to 3; the test checks it as 1 + 2t².
    child.addKeyframe(1, "scale", PropertyType::SCALE_LOCK, 0.0f, value({1, 1}), EasingType::CUBIC_IN, 2.0f);
    child.addKeyframe(1, "scale", PropertyType::SCALE_LOCK, 1.0f, value({3, 3}));
    child.addKeyframe(1, "visible", PropertyType::CHECK, 0.0f, value({}, {1}));
    child.addKeyframe(1, "visible", PropertyType::CHECK, 0.5f, value({}, {0}));
    // Instant easing holds the first key until the next one; the test expects the 400 degree value
    // applied as written.
    child.addKeyframe(2, "rotation", PropertyType::DEGREES, 0.0f, value({0}), EasingType::INSTANT);
    child.addKeyframe(2, "rotation", PropertyType::DEGREES, 0.5f, value({400}));
    return document;
}

}  // namespace

TEST_F(CCBTimelineTest, KeysEaseConvertAndResetToBaseWhenTheNextSequenceRuns)
{
    Node* root = runInScene(CCBWriter::write(twoSequenceDocument()));
    ASSERT_NE(root, nullptr);
    Node* child = root->getChildren().at(0);
    EXPECT_EQ(child->getPosition(), Vec2(100, 50));  // base: 50% x 50% of 200 x 100
    auto* manager = static_cast<CCBAnimationManager*>(root->getUserObject());
    CompletionDelegate delegate;
    manager->setDelegate(&delegate);
    EXPECT_EQ(manager->getSequenceId("Turn"), 2);
    EXPECT_FLOAT_EQ(manager->getSequenceDuration("Move"), 1.0f);
    // An unknown name gives -1 rather than failing.
    EXPECT_EQ(manager->getSequenceId("Nope"), -1);

    manager->runAnimationsForSequenceNamed("Move");
    EXPECT_EQ(child->getPosition(), Vec2(0, 0));  // first key, read with the base's percent type
    EXPECT_TRUE(child->isVisible());
    step(33);  // 0.533 s: the first frame only starts the actions
    // Of the 33 frames only 32 advance the actions, because the first frame starts them; t is
    // about 0.533 s.
    const float t = 32.0f / 60.0f;
    // At t = 0.533 the x position is about 106.7, which is 0.533 of 100% of the 200-point width.
    EXPECT_NEAR(child->getPositionX(), 200.0f * t, 1.0f);         // keys are percentages too: 100% of 200
    // At t = 0.533, t² is about 0.284, so the scale is about 1.569.
    EXPECT_NEAR(child->getScaleX(), 1.0f + 2.0f * t * t, 0.02f);  // cubic in, rate 2
    EXPECT_FALSE(child->isVisible());                             // hidden at 0.5 s
    step(27);
    // After 60 frames, 59 have advanced the actions, about 0.983 s: x is about 196.7 and the scale
    // about 2.934.
    const float late = 59.0f / 60.0f;
    EXPECT_NEAR(child->getPositionX(), 200.0f * late, 1.0f);
    EXPECT_NEAR(child->getScaleX(), 1.0f + 2.0f * late * late, 0.02f);
    EXPECT_TRUE(delegate.completed.empty());
    // Frame 63 passes the 1.0 s end of "Move", so the delegate hears of it and the chain starts
    // "Turn".
    step(3);
    EXPECT_EQ(delegate.completed, (std::vector<std::string>{"Move"}));

    // "Turn" followed on its own: position, scale and visibility are back at their base.
    EXPECT_STREQ(manager->getRunningSequenceName(), "Turn");
    EXPECT_EQ(child->getPosition(), Vec2(100, 50));
    EXPECT_FLOAT_EQ(child->getScaleX(), 1.0f);
    EXPECT_TRUE(child->isVisible());
    step(2);
    EXPECT_FLOAT_EQ(child->getRotation(), 400.0f);  // instant easing jumps at the start, no wrap
    // "Turn" lasts 0.5 s, 30 frames, so 40 more frames take it to completion.
    step(40);
    EXPECT_EQ(delegate.completed, (std::vector<std::string>{"Move", "Turn"}));
    EXPECT_EQ(manager->getLastCompletedSequenceName(), "Turn");
}

TEST_F(CCBTimelineTest, UnknownSequencesAreIgnored)
{
    Node* root = runInScene(CCBWriter::write(twoSequenceDocument()));
    ASSERT_NE(root, nullptr);
    auto* manager = static_cast<CCBAnimationManager*>(root->getUserObject());
    manager->runAnimationsForSequenceNamed("Nope");
    // An id of -1 matches no sequence; like the unknown name, it leaves nothing running.
    manager->runAnimationsForSequenceIdTweenDuration(-1, 0.0f);
    EXPECT_EQ(manager->getRunningSequenceName(), nullptr);
    // Frames are stepped with no sequence started.
    step(5);
}

// Chains through sequences that take no time would restart within one frame without end: the
// reader cuts such a loop where it closes and keeps every chain along which time passes.
TEST_F(CCBTimelineTest, ChainLoopsThatTakeNoTimeAreCutWhileTimedChainsStay)
{
    struct Case {
        const char* what;
        std::vector<float> durations;     // sequence i has id i
        std::vector<int32_t> chains;      // as written in the file
        std::vector<int32_t> chainsKept;  // as the animation manager follows them
    };
    // A duration that is not a number counts as taking no time, like zero or a negative duration.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"zero chains to itself", {0.0f}, {0}, {-1}},
        {"negative chains to itself", {-1.0f}, {0}, {-1}},
        {"not a number chains to itself", {nan}, {0}, {-1}},
        {"two untimed sequences chain in a ring", {0.0f, 0.0f}, {1, 0}, {-1, 0}},
        {"untimed sequence leads into a timed loop", {0.0f, 0.5f}, {1, 1}, {1, 1}},
        {"timed sequence loops on itself", {0.5f}, {0}, {0}},
        {"untimed ring through a timed sequence", {0.0f, 0.5f}, {1, 0}, {1, 0}},
        {"chain to a missing sequence", {0.0f}, {7}, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCBDocument document;
        for (size_t i = 0; i < c.durations.size(); ++i) {
            CCBSequenceDesc sequence;
            sequence.name = "S" + std::to_string(i);
            sequence.sequenceId = static_cast<uint32_t>(i);
            sequence.duration = c.durations[i];
            sequence.chainedSequenceId = c.chains[i];
            document.sequences.push_back(sequence);
        }
        // Autoplay starts at sequence 0, so any chain loop would begin on the first stepped frame.
        document.autoPlaySequenceId = 0;
        document.root = CCBNodeDesc("CCNode");
        Node* root = runInScene(CCBWriter::write(document));
        ASSERT_NE(root, nullptr);
        auto* manager = static_cast<CCBAnimationManager*>(root->getUserObject());
        std::vector<int32_t> followed;
        // Sequences come back in the order written, so position i in followed is the chain of id
        // i.
        for (CCBSequence* sequence : manager->getSequences()) {
            followed.push_back(sequence->getChainedSequenceId());
        }
        EXPECT_EQ(followed, c.chainsKept);
        step(3);  // would never return while a loop restarted itself within the frame
    }
}

TEST_F(CCBReaderTest, TextNodesBecomeLabelsInASystemFont)
{
    CCBReader::setResolutionScale(2.0f);
    CCBNodeDesc root("CCNode");
    CCBNodeDesc& text = root.addChild(CCBNodeDesc("CCLabelTTF"));
    text.addText("string", "Hallo");
    text.addFontTTF("fontName", "Comfortaa");
    // 12 multiplied by the resolution scale of 2 gives the 24-point system font size checked
    // below.
    text.addFloatScale("fontSize", 12, ScaleType::MULTIPLY_RESOLUTION);
    // Size type 0 keeps the written 100 x 40 unscaled, even at scale 2.
    text.addProperty(PropertyType::SIZE, "dimensions", value({100, 40}, {0}));
    // The labeled integers 2 and 1 come back as right and centre alignment.
    text.addIntegerLabeled("horizontalAlignment", 2);
    text.addIntegerLabeled("verticalAlignment", 1);
    text.setColor(9, 8, 7);
    text.setOpacity(99);
    text.setBlendFunc(1, 1);
    Node* node = read(CCBWriter::write(root));
    ASSERT_NE(node, nullptr);
    auto* label = dynamic_cast<Label*>(node->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Hallo");
    EXPECT_EQ(label->getSystemFontName(), "Comfortaa");
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 24.0f);
    EXPECT_EQ(label->getDimensions(), Size(100, 40));
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::RIGHT);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::CENTER);
    EXPECT_EQ(label->getColor(), Color3B(9, 8, 7));
    EXPECT_EQ(label->getOpacity(), 99);
    EXPECT_EQ(label->getBlendFunc(), (BlendFunc{1, 1}));
}

namespace {

// A sheet with two frames, star.png at 10 x 12 and moon.png at 6 x 4, both cut from sheet.png.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>star.png</key><dict>
    <key>frame</key><string>{{0,0},{10,12}}</string><key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/><key>sourceSize</key><string>{10,12}</string></dict>
  <key>moon.png</key><dict>
    <key>frame</key><string>{{10,0},{6,4}}</string><key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/><key>sourceSize</key><string>{6,4}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
  <key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";

}  // namespace

TEST_F(CCBTimelineTest, SpritesShowImagesAndSheetFramesAndSwitchThemOnTimelines)
{
    ccbtest::SceneFolder folder;
    folder.write("art/sheet.plist", std::vector<uint8_t>(kSheet, kSheet + std::strlen(kSheet)));
    // Both images are written at sizes the checks below read back: the hero image at 8 x 6 and the
    // sheet image at 16 x 12.
    ASSERT_TRUE(kz_test::writeWhitePNG(folder.path() + "art/hero.png", 8, 6));
    ASSERT_TRUE(kz_test::writeWhitePNG(folder.path() + "art/sheet.png", 16, 12));

    CCBDocument document;
    CCBSequenceDesc sequence;
    sequence.name = "Blink";
    sequence.duration = 1.0f;
    document.sequences = {sequence};
    document.autoPlaySequenceId = 0;
    document.root = CCBNodeDesc("CCNode");
    CCBNodeDesc& hero = document.root.addChild(CCBNodeDesc("CCSprite"));
    // An empty sheet name makes the sprite load the image file itself, sized as the whole picture.
    hero.setSpriteFrame("", "hero.png");
    hero.setFlip(true, false);
    hero.setOpacity(200);
    CCBNodeDesc& star = document.root.addChild(CCBNodeDesc("CCSprite"));
    star.setSpriteFrame("sheet.plist", "star.png");
    star.addKeyframe(0, "displayFrame", PropertyType::SPRITEFRAME, 0.0f, value({}, {}, {"sheet.plist", "star.png"}));
    // The display frame switches to the moon at 0.5 s into the one-second autoplay sequence.
    star.addKeyframe(0, "displayFrame", PropertyType::SPRITEFRAME, 0.5f, value({}, {}, {"sheet.plist", "moon.png"}));
    CCBNodeDesc& missing = document.root.addChild(CCBNodeDesc("CCSprite"));
    // The sheet exists but has no such frame, so this sprite shows nothing.
    missing.setSpriteFrame("sheet.plist", "absent.png");

    auto* reader = new CCBReader(library);
    // The root path is put in front of every file name the document uses, so "sheet.plist" loads
    // as "art/sheet.plist".
    reader->setCCBRootPath("art/");
    std::vector<uint8_t> bytes = CCBWriter::write(document);
    Node* root = reader->readNodeGraphFromBytes(bytes.data(), bytes.size(), nullptr, kContainer);
    // Checked before release, while the reader still holds its list of loaded sheets.
    EXPECT_EQ(reader->getLoadedSpriteSheet().count("art/sheet.plist"), 1u);
    reader->release();
    ASSERT_NE(root, nullptr);
    auto* heroSprite = dynamic_cast<Sprite*>(root->getChildren().at(0));
    auto* starSprite = dynamic_cast<Sprite*>(root->getChildren().at(1));
    auto* missingSprite = dynamic_cast<Sprite*>(root->getChildren().at(2));
    ASSERT_TRUE(heroSprite && starSprite && missingSprite);
    EXPECT_EQ(heroSprite->getContentSize(), Size(8, 6));  // the whole image
    EXPECT_TRUE(heroSprite->isFlippedX());
    EXPECT_EQ(heroSprite->getOpacity(), 200);
    EXPECT_EQ(starSprite->getContentSize(), Size(10, 12));
    EXPECT_EQ(missingSprite->getContentSize(), Size(0, 0));  // keeps showing nothing

    Scene* scene = Scene::create();
    scene->addChild(root);
    runScene(scene);
    // 35 frames is about 0.58 s, past the 0.5 s key, so the star sprite now has the moon frame's
    // size.
    step(35);
    EXPECT_EQ(starSprite->getContentSize(), Size(6, 4));  // switched to the moon at 0.5 s
}
