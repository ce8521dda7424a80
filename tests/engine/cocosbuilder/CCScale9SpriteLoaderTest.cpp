/*
 * Loads a scene with one Scale9Sprite child through the default loader library and checks what the
 * loader applied. Three scenes are used: the hand-built byte file, the same scene written by
 * CCBWriter, and a written scene whose frame file does not exist. The written and hand-built files
 * are also parsed and compared as node descriptions, so the writer and the hand-built bytes must
 * agree. SetUp writes a 12 x 9 panel.png for the sprite frame to find.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CCBFixtures.h"
#include "cocos2d.h"
#include "cocosbuilder/CocosBuilder.h"
#include "engine/render/RenderFixtures.h"
#include "support/TestHarness.h"
#include "ui/UIScale9Sprite.h"

using namespace cocos2d;
using namespace cocosbuilder;
using cocos2d::ui::Scale9Sprite;

namespace {

// A CCNode of 100 x 100 with one CCScale9Sprite child showing "panel.png" (no sheet) at
// (10, 4): preferred size 50% x 25% of its parent, a 1 x 1 content size the loader leaves out,
// insets 4, 3, 2, 1.5 (left, top, right, bottom), colour (10, 20, 30), opacity 128 and an
// ONE, ONE blend function the loader reads but does not apply.
std::vector<uint8_t> nodeWithScale9Sprite()
{
    std::vector<uint8_t> bytes = {0x69, 0x62, 0x63, 0x63, 0x0c, 0x00, 0x10, 0x00};  // 15 strings
    // The empty string is the sheet name that spriteFrame uses, matching the first argument of
    // setSpriteFrame below.
    for (const char* text :
         {"CCNode", "contentSize", "CCScale9Sprite", "spriteFrame", "", "panel.png", "preferedSize", "insetLeft",
          "insetTop", "insetRight", "insetBottom", "color", "opacity", "blendFunc", "position"}) {
        ccbfixtures::appendString(bytes, text);
    }
    ccbfixtures::append(bytes, {0x01, 0x02});  // no sequences, no autoplay
    // root: CCNode, 1 property: contentSize 100 x 100 absolute
    ccbfixtures::append(
        bytes, {0x01, 0x01, 0x01, 0x02, 0x01, 0x02, 0x02, 0x00, 0x04, 0x80, 0x49, 0x04, 0x80, 0x49, 0x01, 0x02});
    // child: CCScale9Sprite, no member, no timelines, 11 properties
    ccbfixtures::append(bytes, {0x06, 0x01, 0x01, 0x18, 0x01});
    ccbfixtures::append(bytes, {0x01, 0x78, 0x00, 0x04, 0x50, 0x01, 0x04, 0x48, 0x01,  // position (10, 4)
                                0x68, 0x04, 0x00, 0x14, 0x0c,                          // spriteFrame "", "panel.png"
                                0x02, 0x1c, 0x00, 0x04, 0xc0, 0x14, 0x04, 0x60, 0x06, 0x02,  // preferedSize 50% 25%
                                0x02, 0x02, 0x00, 0x01, 0x01, 0x01,                          // contentSize 1 x 1
                                0x08, 0x08, 0x00, 0x04, 0x48,                                // insetLeft 4
                                0x08, 0x48, 0x00, 0x04, 0x1c,                                // insetTop 3
                                0x08, 0x28, 0x00, 0x04, 0x14,                                // insetRight 2
                                0x08, 0x68, 0x00, 0x05, 0x00, 0x00, 0xc0, 0x3f,              // insetBottom 1.5
                                0x38, 0x18, 0x00, 0x0a, 0x14, 0x1e,                          // color
                                0x58, 0x58, 0x00, 0x80,                                      // opacity 128
                                0x10, 0x01, 0x38, 0x00, 0x02, 0x02,                          // blendFunc ONE, ONE
                                0x01});                                                      // no children
    return bytes;
}

// The same scene described for the writer.
CCBNodeDesc describedNodeWithScale9Sprite()
{
    // Builds the same tree through the descriptor API. Properties keep the order they are added
    // in, so the frame ends up as the child's properties[1], right after position.
    CCBNodeDesc root("CCNode");
    root.setContentSize(100, 100);
    CCBNodeDesc& panel = root.addChild(CCBNodeDesc("CCScale9Sprite"));
    panel.setPosition(10, 4);
    panel.setSpriteFrame("", "panel.png", "spriteFrame");
    CCBValue preferred;
    // The two floats are percentages; the single int gives that unit.
    preferred.floats = {50, 25};
    preferred.ints = {static_cast<int64_t>(SizeType::PERCENT)};
    panel.addProperty(PropertyType::SIZE, "preferedSize", preferred);
    // Added after preferedSize as in the hand-built file. The loader leaves it out, so the
    // preferred size is what shows.
    panel.setContentSize(1, 1);
    panel.addFloat("insetLeft", 4);
    panel.addFloat("insetTop", 3);
    panel.addFloat("insetRight", 2);
    panel.addFloat("insetBottom", 1.5f);
    panel.setColor(10, 20, 30);
    panel.setOpacity(128);
    // Set as ONE, ONE to match the file, although expectLoadedPanel expects the default blend
    // because the loader does not apply this one.
    panel.setBlendFunc(1, 1);
    return root;
}

class Scale9SpriteLoading : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A 12 x 9 white image; its size becomes the sprite's original size.
        files.writePNG("panel.png", 12, 9, [](int, int) { return Color4B::WHITE; });
    }

    static CCBNodeDesc parsedRoot(const std::vector<uint8_t>& bytes)
    {
        CCBDocument document;
        std::string error;
        // Uses EXPECT because ASSERT cannot return a value. On failure the test goes on with the
        // document's default root.
        EXPECT_TRUE(CCBFileParser::parse(bytes.data(), bytes.size(), document, error)) << error;
        return document.root;
    }

    static Node* read(const std::vector<uint8_t>& bytes)
    {
        auto* reader = new CCBReader(NodeLoaderLibrary::newDefaultNodeLoaderLibrary());
        // The reader is released as soon as the graph has been read.
        Node* node = reader->readNodeGraphFromBytes(bytes.data(), bytes.size(), nullptr, Size(480, 320));
        reader->release();
        return node;
    }

    static void expectLoadedPanel(Node* root)
    {
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->getChildrenCount(), 1);
        auto* panel = dynamic_cast<Scale9Sprite*>(root->getChildren().at(0));
        ASSERT_NE(panel, nullptr);
        // With a zero anchor, the position (10, 4) is the sprite's bottom-left corner.
        EXPECT_TRUE(panel->getAnchorPoint().equals(Vec2::ZERO));
        EXPECT_TRUE(panel->getPosition().equals(Vec2(10, 4)));
        Texture2D* image = Director::getInstance()->getTextureCache()->getTextureForKey("panel.png");
        ASSERT_NE(panel->getSpriteFrame(), nullptr);
        EXPECT_EQ(panel->getTexture(), image);
        EXPECT_TRUE(panel->getOriginalSize().equals(Size(12, 9)));
        // 50% and 25% of the 100 x 100 parent give 50 x 25.
        EXPECT_TRUE(panel->getPreferredSize().equals(Size(50, 25))) << "percent of the parent, not 1 x 1";
        EXPECT_FLOAT_EQ(panel->getInsetLeft(), 4);
        EXPECT_FLOAT_EQ(panel->getInsetTop(), 3);
        EXPECT_FLOAT_EQ(panel->getInsetRight(), 2);
        EXPECT_FLOAT_EQ(panel->getInsetBottom(), 1.5f);
        // The cap rectangle starts at (left, top) = (4, 3); its width is 12 - 4 - 2 = 6 and its
        // height is 9 - 3 - 1.5 = 4.5.
        EXPECT_TRUE(panel->getCapInsets().equals(Rect(4, 3, 6, 4.5f)));
        EXPECT_EQ(panel->getColor(), Color3B(10, 20, 30));
        EXPECT_EQ(panel->getOpacity(), 128);
        // The file's ONE, ONE is read but not applied, so the default stays.
        EXPECT_EQ(panel->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    }

    RenderFiles files;
};

}  // namespace

TEST_F(Scale9SpriteLoading, HandBuiltFileGivesTheSlicedSprite) { expectLoadedPanel(read(nodeWithScale9Sprite())); }

TEST_F(Scale9SpriteLoading, WrittenFileReadsBackTheSame)
{
    const std::vector<uint8_t> written = CCBWriter::write(describedNodeWithScale9Sprite());
    // The comparison uses parsed trees rather than raw bytes, so different but equivalent
    // encodings still compare equal.
    EXPECT_EQ(parsedRoot(written), parsedRoot(nodeWithScale9Sprite()));
    expectLoadedPanel(read(written));
}

TEST_F(Scale9SpriteLoading, MissingFrameLeavesAnEmptySpriteAndTheRestStillLoads)
{
    CCBNodeDesc root = describedNodeWithScale9Sprite();
    // properties[1] is spriteFrame, and strings[1] is its file name after the empty sheet name.
    root.children[0].properties[1].value.strings[1] = "no-such-panel.png";
    // Captures stderr so the test can check the loader's warning.
    testing::internal::CaptureStderr();
    Node* node = read(CCBWriter::write(root));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("no frame to show"));
    ASSERT_NE(node, nullptr);
    auto* panel = dynamic_cast<Scale9Sprite*>(node->getChildren().at(0));
    ASSERT_NE(panel, nullptr);
    // No texture is shown, yet the preferred size and the colour after the frame are still
    // applied.
    EXPECT_EQ(panel->getTexture(), nullptr);
    EXPECT_TRUE(panel->getPreferredSize().equals(Size(50, 25)));
    EXPECT_EQ(panel->getColor(), Color3B(10, 20, 30));
}
