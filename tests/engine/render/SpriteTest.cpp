/*
 * Checks how Sprites are made from files, rects, textures and frame names, and how vertex colour
 * follows cascaded opacity for premultiplied and straight-alpha textures. It also checks the
 * draw-call batching of sibling sprites through the NoGL back end, and what swapping a sprite
 * frame and purgeCachedData do to textures. The fixture writes 8x4 red and blue PNGs before each
 * test. backend() reads the director renderer's recorded batches.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cocos2d.h"
#include "engine/render/RenderFixtures.h"
#include "renderer/NoGLRenderBackend.h"
#include "support/TestHarness.h"

using namespace cocos2d;
using testing::HasSubstr;

namespace {

class Sprites : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        files.writePNG("red.png", 8, 4, [](int, int) { return Color4B::RED; });
        files.writePNG("blue.png", 8, 4, [](int, int) { return Color4B::BLUE; });
    }
    // Assumes the director's renderer uses the NoGL back end; the cast does not check.
    const NoGLRenderBackend& backend() const
    {
        return *static_cast<NoGLRenderBackend*>(Director::getInstance()->getRenderer()->getBackend());
    }
    RenderFiles files;
};

}  // namespace

TEST_F(Sprites, FromFileRectAndTexture)
{
    Sprite* whole = Sprite::create("red.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(whole->getContentSize().equals(Size(8, 4)));
    EXPECT_TRUE(whole->getAnchorPoint().equals(Vec2(0.5f, 0.5f)));
    EXPECT_EQ(whole->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);

    // On the 8x4 texture the rect gives u = 2/8..6/8 = 0.25..0.75 and v = 1/4..3/4 = 0.25..0.75.
    Sprite* part = Sprite::create("red.png", Rect(2, 1, 4, 2));
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->getContentSize().equals(Size(4, 2)));
    EXPECT_FLOAT_EQ(part->getQuad().tl.texCoords.u, 0.25f);
    EXPECT_FLOAT_EQ(part->getQuad().tl.texCoords.v, 0.25f);
    EXPECT_FLOAT_EQ(part->getQuad().br.texCoords.u, 0.75f);
    EXPECT_FLOAT_EQ(part->getQuad().br.texCoords.v, 0.75f);
    // Both sprites share the one cached texture for red.png.
    EXPECT_EQ(part->getTexture(), whole->getTexture());

    Sprite* fromTexture = Sprite::createWithTexture(whole->getTexture(), Rect(0, 0, 2, 2));
    ASSERT_NE(fromTexture, nullptr);
    EXPECT_TRUE(fromTexture->getContentSize().equals(Size(2, 2)));

    // Both failures log their names; stderr is captured to check this.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Sprite::create("no-such-picture.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no-such-frame.png"), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, HasSubstr("no-such-picture.png"));
    EXPECT_THAT(log, HasSubstr("no-such-frame.png"));
}

TEST_F(Sprites, VertexColourIsTheDisplayedColourPremultipliedByOpacity)
{
    auto* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    Sprite* sprite = Sprite::create("red.png");
    parent->addChild(sprite);
    sprite->setColor(Color3B(200, 100, 50));
    // The sprite's own opacity is full, so the displayed opacity, 128, comes from the parent
    // alone.
    sprite->setOpacity(255);
    // displayed opacity 128 (from the parent), colour premultiplied for a premultiplied texture
    EXPECT_EQ(sprite->getQuad().tl.colors, Color4B(100, 50, 25, 128));

    // A texture with straight alpha keeps the colour as is and blends by source alpha.
    const unsigned char pixels[] = {255, 255, 255, 255};
    Image image;
    // A 1x1 white image built with the last argument false. Over it, the sprite keeps its colour
    // and picks the non-premultiplied blend.
    image.initWithRawData(pixels, 4, 1, 1, 8, false);
    auto* texture = new Texture2D();
    texture->initWithImage(&image);
    Sprite* straight = Sprite::createWithTexture(texture);
    texture->release();
    parent->addChild(straight);
    straight->setColor(Color3B(200, 100, 50));
    EXPECT_EQ(straight->getQuad().tl.colors, Color4B(200, 100, 50, 128));
    EXPECT_EQ(straight->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

TEST_F(Sprites, OneDrawCallPerRunOfTextureAndBlend)
{
    auto* scene = Scene::create();
    auto add = [&](const char* file, BlendFunc blend) {
        Sprite* sprite = Sprite::create(file);
        sprite->setBlendFunc(blend);
        sprite->setPosition(100, 100);
        scene->addChild(sprite);
    };
    // Runs of 5 red, then 3 blue, 1 additive blue, and 1 red make four draws. The ten quads give
    // 40 vertices.
    for (int i = 0; i < 5; ++i) add("red.png", BlendFunc::ALPHA_PREMULTIPLIED);
    for (int i = 0; i < 3; ++i) add("blue.png", BlendFunc::ALPHA_PREMULTIPLIED);
    add("blue.png", BlendFunc::ADDITIVE);
    add("red.png", BlendFunc::ALPHA_PREMULTIPLIED);
    runScene(scene);

    Renderer* renderer = Director::getInstance()->getRenderer();
    EXPECT_EQ(renderer->getDrawnBatches(), 4);
    EXPECT_EQ(renderer->getDrawnVertices(), 40);
    ASSERT_EQ(backend().getBatches().size(), 4u);
    // The third batch is the lone additive sprite.
    EXPECT_EQ(backend().getBatches()[2].blend, BlendFunc::ADDITIVE);
}

TEST_F(Sprites, SpriteFrameSwapKeepsTextureAndFollowsTheFrame)
{
    Sprite* sprite = Sprite::create("red.png");
    SpriteFrame* frame = SpriteFrame::create("blue.png", Rect(0, 0, 4, 4));
    ASSERT_NE(frame, nullptr);
    // The sprite takes the frame's 4x4 size and its blue.png texture.
    sprite->setSpriteFrame(frame);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    EXPECT_TRUE(sprite->getContentSize().equals(Size(4, 4)));
    EXPECT_EQ(sprite->getTexture(), Director::getInstance()->getTextureCache()->getTextureForKey("blue.png"));

    // Unused textures go with purgeCachedData; a texture a sprite shows stays.
    Director::getInstance()->getTextureCache()->addImage("red.png");
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(Director::getInstance()->getTextureCache()->getTextureForKey("red.png"), nullptr);
    EXPECT_NE(Director::getInstance()->getTextureCache()->getTextureForKey("blue.png"), nullptr);
}
