/*
 * Checks the nine-slice sprite by what it queues for drawing. Each case builds a sprite from a
 * frame on a plain white 32 x 32 sheet and draws it alone into a renderer whose recording backend
 * keeps the batches. The 16 grid vertices' positions and texture coordinates are then compared
 * with values worked out by hand. The other tests cover how the inset setters, preferred size and
 * content size follow each other, the creators and their failures, and how colour, cascaded
 * opacity and blend reach the batches.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine/render/RenderFixtures.h"
#include "renderer/NoGLRenderBackend.h"
#include "support/TestHarness.h"
#include "ui/UIScale9Sprite.h"

using namespace cocos2d;
using cocos2d::ui::Scale9Sprite;
using testing::HasSubstr;

namespace {

// Side of the white sheet written in SetUp; texel positions are divided by it to get the expected
// texture coordinates.
const float kSheetSize = 32.0f;

class Scale9Sprites : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        files.writePNG("sheet.png", 32, 32, [](int, int) { return Color4B::WHITE; });
        sheet = Director::getInstance()->getTextureCache()->addImage("sheet.png");
        ASSERT_NE(sheet, nullptr);
    }

    // Builds a frame on the shared sheet. A zero original size stands for an untrimmed frame,
    // whose original size is the rect's own.
    SpriteFrame* frame(const Rect& rect, bool rotated = false, const Vec2& offset = Vec2::ZERO,
                       Size original = Size::ZERO) const
    {
        if (original.equals(Size::ZERO)) original = rect.size;
        return SpriteFrame::createWithTexture(sheet, rect, rotated, offset, original);
    }

    // What the node alone queues in one frame, with world vertices.
    static std::vector<NoGLRenderBackend::RecordedBatch> drawAlone(Node* node)
    {
        // A renderer of its own, so nothing else in the running scene reaches the recorded
        // batches; the static_cast relies on its backend being a NoGLRenderBackend.
        Renderer renderer;
        auto* backend = static_cast<NoGLRenderBackend*>(renderer.getBackend());
        // Turned on before anything is queued so the batches carry the world vertices the tests
        // read.
        backend->setRecordingVertices(true);
        renderer.clear();
        // An identity parent transform plus the dirty flag makes the node compute its world
        // transform afresh. With anchor zero at the origin, world vertices equal node points.
        node->visit(&renderer, Mat4::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
        renderer.render();
        return backend->getBatches();
    }

    RenderFiles files;
    Texture2D* sheet = nullptr;
};

}  // namespace

// The 4 x 4 vertex grid (rows from the bottom) for cap and size cases: where each grid line
// lands in the node and which texel it shows.
TEST_F(Scale9Sprites, GridLinesForInsetsSizesTrimAndRotation)
{
    using Lines = std::array<float, 4>;
    // One row per cap and size case; columns run left to right and rows bottom to top, the order
    // the vertices take in the batch.
    struct Case {
        std::string name;
        Rect frameRect;
        bool rotated;
        Vec2 offset;
        Size original;
        Rect capInsets;
        Size size;
        Lines columns, rows;     // node points
        Lines acrossX, acrossY;  // fraction of the drawn (trimmed) image, from its lower left
    };
    // The trimmed case places its 20 x 20 box at ((30 - 20) / 2 + 2, (30 - 20) / 2 - 1) = (7, 4).
    // Caps stay unscaled, so the box's right edge at 27, 3 short of 30, lands at 60 - 3 = 57, and
    // the cap line at 10 lies 3 texels in, 3 / 20 = 0.15 across.
    const float third = 1.0f / 3, twoThirds = 2.0f / 3;
    // Cap insets are a rect in the original image with y from the top. Rect(4, 6, 20, 16) on 30 x
    // 30 leaves right 30 - 4 - 20 = 6 and bottom 30 - 6 - 16 = 8, so at 50 x 40 the columns are 0,
    // 4, 44, 50 and the rows 0, 8, 34, 40. A node smaller than both caps shrinks them by one
    // factor: at 5 wide, 4 + 6 = 10 scales by 0.5 to 2 and 3.
    const std::vector<Case> cases = {
        {"stretched both ways",
         Rect(0, 0, 30, 30),
         false,
         Vec2::ZERO,
         Size(30, 30),
         Rect(10, 10, 10, 10),
         Size(90, 60),
         {0, 10, 80, 90},
         {0, 10, 50, 60},
         {0, third, twoThirds, 1},
         {0, third, twoThirds, 1}},
        {"zero insets mean the middle third",
         Rect(0, 0, 30, 30),
         false,
         Vec2::ZERO,
         Size(30, 30),
         Rect::ZERO,
         Size(60, 45),
         {0, 10, 50, 60},
         {0, 10, 35, 45},
         {0, third, twoThirds, 1},
         {0, third, twoThirds, 1}},
        // left 4, top 6, right 6, bottom 8
        {"uneven insets",
         Rect(1, 1, 30, 30),
         false,
         Vec2::ZERO,
         Size(30, 30),
         Rect(4, 6, 20, 16),
         Size(50, 40),
         {0, 4, 44, 50},
         {0, 8, 34, 40},
         {0, 4.0f / 30, 24.0f / 30, 1},
         {0, 8.0f / 30, 24.0f / 30, 1}},
        {"smaller than the corners: they shrink in proportion",
         Rect(0, 0, 30, 30),
         false,
         Vec2::ZERO,
         Size(30, 30),
         Rect(4, 6, 20, 16),
         Size(5, 7),
         {0, 2, 2, 5},
         {0, 4, 4, 7},
         {0, 4.0f / 30, 24.0f / 30, 1},
         {0, 8.0f / 30, 24.0f / 30, 1}},
        {"no middle: the seam stretches",
         Rect(0, 0, 30, 30),
         false,
         Vec2::ZERO,
         Size(30, 30),
         Rect(15, 15, 0, 0),
         Size(60, 30),
         {0, 15, 45, 60},
         {0, 15, 15, 30},
         {0, 0.5f, 0.5f, 1},
         {0, 0.5f, 0.5f, 1}},
        {"insets beyond the image are cut back",
         Rect(0, 0, 30, 30),
         false,
         Vec2::ZERO,
         Size(30, 30),
         Rect(25, 0, 20, 30),
         Size(60, 60),
         {0, 25, 60, 60},
         {0, 0, 60, 60},
         {0, 25.0f / 30, 1, 1},
         {0, 0, 1, 1}},
        // The drawn 20 x 20 box sits at (7, 4) in the 30 x 30 original.
        {"trimmed frame",
         Rect(0, 0, 20, 20),
         false,
         Vec2(2, -1),
         Size(30, 30),
         Rect(10, 10, 10, 10),
         Size(60, 60),
         {7, 10, 50, 57},
         {4, 10, 50, 54},
         {0, 0.15f, 0.65f, 1},
         {0, 0.3f, 0.8f, 1}},
        {"trim reaching into a cap",
         Rect(0, 0, 16, 30),
         false,
         Vec2(-7, 0),
         Size(30, 30),
         Rect(10, 10, 10, 10),
         Size(60, 30),
         {0, 10, 34, 34},
         {0, 10, 20, 30},
         {0, 10.0f / 16, 1, 1},
         {0, third, twoThirds, 1}},
        {"rotated sheet frame",
         Rect(1, 2, 30, 20),
         true,
         Vec2::ZERO,
         Size(30, 20),
         Rect(10, 5, 10, 10),
         Size(60, 40),
         {0, 10, 50, 60},
         {0, 5, 35, 40},
         {0, third, twoThirds, 1},
         {0, 0.25f, 0.75f, 1}},
    };
    // In the trim reaching into a cap, the drawn box spans 0..16 of the original, holding the
    // whole left cap and 6 of the 10 middle texels. The middle stretches from 10 to 40 points, so
    // the drawn end lands at 10 + 6 * 4 = 34 and the right column collapses onto it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scale9Sprite* sprite =
            Scale9Sprite::createWithSpriteFrame(frame(c.frameRect, c.rotated, c.offset, c.original), c.capInsets);
        ASSERT_NE(sprite, nullptr);
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setPreferredSize(c.size);
        const auto batches = drawAlone(sprite);
        // One batch of nine quads, two triangles each, sharing the 16 grid vertices.
        ASSERT_EQ(batches.size(), 1u);
        EXPECT_EQ(batches[0].indexCount, 9 * 6);
        ASSERT_EQ(batches[0].vertices.size(), 16u);
        const Rect& r = c.frameRect;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
                // Vertices are stored row by row from the bottom, four per row.
                const V3F_C4B_T2F& vertex = batches[0].vertices[row * 4 + column];
                EXPECT_NEAR(vertex.vertices.x, c.columns[column], 1e-3);
                EXPECT_NEAR(vertex.vertices.y, c.rows[row], 1e-3);
                const float fx = c.acrossX[column], fy = c.acrossY[row];
                // Upright: x runs right and y up the sheet box; rotated (stored a quarter turn
                // clockwise): x runs down the box's left edge and y along its top.
                const float u = c.rotated ? r.origin.x + fy * r.size.height : r.origin.x + fx * r.size.width;
                // For the rotated case, the frame rect is at (1, 2) and 30 x 20 upright. The
                // lower-right vertex (fx 1, fy 0) then reads u = 1 and v = 2 + 30 = 32, which is 1
                // after dividing by the sheet size.
                const float v = c.rotated ? r.origin.y + fx * r.size.width : r.origin.y + (1 - fy) * r.size.height;
                EXPECT_NEAR(vertex.texCoords.u, u / kSheetSize, 1e-4);
                EXPECT_NEAR(vertex.texCoords.v, v / kSheetSize, 1e-4);
            }
        }
    }
}

TEST_F(Scale9Sprites, InsetsCapInsetsAndPreferredSizeStayInStep)
{
    // A new sprite starts at its frame's original size with its anchor in the middle.
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(frame(Rect(0, 0, 30, 30)), Rect(4, 6, 20, 16));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getOriginalSize().equals(Size(30, 30)));
    EXPECT_TRUE(sprite->getPreferredSize().equals(Size(30, 30)));
    EXPECT_TRUE(sprite->getAnchorPoint().equals(Vec2(0.5f, 0.5f)));
    EXPECT_EQ(sprite->getInsetLeft(), 4);
    EXPECT_EQ(sprite->getInsetTop(), 6);
    EXPECT_EQ(sprite->getInsetRight(), 6);
    EXPECT_EQ(sprite->getInsetBottom(), 8);

    // Moving the left inset from 4 to 2 widens the cap rect to 22, so the right inset stays 6.
    sprite->setInsetLeft(2);
    EXPECT_TRUE(sprite->getCapInsets().equals(Rect(2, 6, 22, 16)));
    for (auto set : {&Scale9Sprite::setInsetLeft, &Scale9Sprite::setInsetTop, &Scale9Sprite::setInsetRight,
                     &Scale9Sprite::setInsetBottom}) {
        (sprite->*set)(0);
    }
    EXPECT_TRUE(sprite->getCapInsets().equals(Rect::ZERO));

    // Preferred size and content size act as one value: setting either changes the other.
    sprite->setPreferredSize(Size(100, 50));
    EXPECT_TRUE(sprite->getContentSize().equals(Size(100, 50)));
    sprite->setContentSize(Size(70, 20));
    EXPECT_TRUE(sprite->getPreferredSize().equals(Size(70, 20)));

    // A new frame brings its own size and clears the insets; a trimmed one its untrimmed size.
    sprite->setCapInsets(Rect(5, 5, 5, 5));
    SpriteFrame* trimmed = frame(Rect(0, 0, 10, 8), false, Vec2(1, 1), Size(20, 12));
    // The trimmed 10 x 8 frame reports its untrimmed 20 x 12, and the earlier Rect(5, 5, 5, 5) is
    // dropped.
    sprite->setSpriteFrame(trimmed);
    EXPECT_EQ(sprite->getSpriteFrame(), trimmed);
    EXPECT_TRUE(sprite->getPreferredSize().equals(Size(20, 12)));
    EXPECT_TRUE(sprite->getOriginalSize().equals(Size(20, 12)));
    EXPECT_TRUE(sprite->getCapInsets().equals(Rect::ZERO));
    EXPECT_EQ(sprite->getInsetRight(), 0);

    testing::internal::CaptureStderr();
    // A null frame is refused with a logged message. The old frame and the zero insets stay, so
    // the Rect(1, 1, 1, 1) passed with it is not applied.
    sprite->setSpriteFrame(nullptr, Rect(1, 1, 1, 1));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("no sprite frame"));
    EXPECT_EQ(sprite->getSpriteFrame(), trimmed);
    EXPECT_TRUE(sprite->getCapInsets().equals(Rect::ZERO));
}

TEST_F(Scale9Sprites, CreatorsAndWhatAnEmptySpriteDraws)
{
    // Registered only for the by-name creator and removed afterwards, so the shared frame cache
    // keeps nothing from this test.
    SpriteFrameCache::getInstance()->addSpriteFrame(frame(Rect(0, 0, 12, 9)), "panel.png");
    Scale9Sprite* byName = Scale9Sprite::createWithSpriteFrameName("panel.png", Rect(4, 3, 4, 3));
    ASSERT_NE(byName, nullptr);
    EXPECT_TRUE(byName->getContentSize().equals(Size(12, 9)));
    EXPECT_EQ(byName->getInsetBottom(), 3);
    SpriteFrameCache::getInstance()->removeSpriteFrameByName("panel.png");

    // sheet.png is already in the texture cache from SetUp, so creating from the file yields that
    // same texture, at its full 32 x 32 and with no insets.
    Scale9Sprite* fromFile = Scale9Sprite::create("sheet.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getTexture(), sheet);
    EXPECT_TRUE(fromFile->getPreferredSize().equals(Size(32, 32)));
    EXPECT_TRUE(fromFile->getCapInsets().equals(Rect::ZERO));

    // Each failing creator returns null. The picture and frame names must show in the captured
    // log; the null-frame creator's message is not checked.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Scale9Sprite::create("no-such-picture.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("no-such-frame.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrame(nullptr), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, HasSubstr("no-such-picture.png"));
    EXPECT_THAT(log, HasSubstr("no-such-frame.png"));

    // A sprite with no frame queues nothing whatever its size, and one with a frame but zero width
    // queues nothing either.
    Scale9Sprite* empty = Scale9Sprite::create();
    ASSERT_NE(empty, nullptr);
    empty->setPreferredSize(Size(40, 40));
    EXPECT_TRUE(drawAlone(empty).empty());
    fromFile->setPreferredSize(Size(0, 10));
    EXPECT_TRUE(drawAlone(fromFile).empty());
}

TEST_F(Scale9Sprites, ColourOpacityAndBlendReachEveryVertexAndSpritesBatch)
{
    Node* parent = Node::create();
    // Opacity 128 cascades from the parent to both sprites.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    Scale9Sprite* first = Scale9Sprite::createWithSpriteFrame(frame(Rect(0, 0, 30, 30)));
    Scale9Sprite* second = Scale9Sprite::createWithSpriteFrame(frame(Rect(0, 0, 30, 30)));
    first->setColor(Color3B(255, 128, 0));
    parent->addChild(first);
    parent->addChild(second);
    second->setPreferredSize(Size(100, 100));

    auto batches = drawAlone(parent);
    ASSERT_EQ(batches.size(), 1u) << "sprites of one texture and blend share a draw call";
    // Thirty-two vertices are two sprites of 16 each, first then second, in one draw call.
    EXPECT_EQ(batches[0].vertexCount, 32);
    EXPECT_EQ(batches[0].blend, BlendFunc::ALPHA_PREMULTIPLIED);
    // Only first's 16 vertices are checked: its colour (255, 128, 0) times 128 / 255 gives 128, 64
    // and 0, with alpha 128.
    for (int i = 0; i < 16; ++i) {
        const Color4B& c = batches[0].vertices[i].colors;  // premultiplied by the cascaded opacity
        EXPECT_EQ(std::vector<int>({c.r, c.g, c.b, c.a}), std::vector<int>({128, 64, 0, 128})) << i;
    }

    // A different blend on the second sprite splits the draw into two calls.
    second->setBlendFunc(BlendFunc::ADDITIVE);
    batches = drawAlone(parent);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[1].blend, BlendFunc::ADDITIVE);
}
