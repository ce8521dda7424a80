// Rubbing draws every stamp of a frame in one pass from one brush. The cover it leaves must be
// exactly what drawing each input event's stamps at once, each with a sprite of its own, leaves.
#include <cmath>
#include <cstring>
#include <vector>

#include "PlaySceneFixture.h"

using namespace cocos2d;

namespace {

const BlendFunc kErase = {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};

class StrokePixelsTest : public playtest::PlayPixelTest {
protected:
    // The canvas's pixels, bottom row first.
    static std::vector<unsigned char> pixelsOf(RenderTexture* texture)
    {
        Image* image = texture->newImage(false);
        if (!image) return {};
        std::vector<unsigned char> pixels(image->getData(), image->getData() + image->getDataLen());
        image->release();
        return pixels;
    }

    // One input event's stamps the plain way: a sprite each, drawn into the target at once.
    static void stampEachAtOnce(RenderTexture* target, const std::vector<Vec2>& points)
    {
        target->begin();
        for (const Vec2& point : points) {
            Sprite* stamp = Sprite::create("brush.png");
            ASSERT_NE(stamp, nullptr);
            stamp->setBlendFunc(kErase);
            stamp->setPosition(point);
            stamp->visit();
        }
        target->end();
        Director::getInstance()->getRenderer()->render();
    }
};

}  // namespace

TEST_F(StrokePixelsTest, OnePassPerFrameErasesExactlyWhatAPassPerEventErased)
{
    GameScene* scene = openReadyToRub(0, 0, true);
    ASSERT_NE(scene, nullptr);
    RenderTexture* canvas = scene->getCanvas();
    Sprite* drawing = scene->getDrawingLayer();
    ASSERT_NE(canvas, nullptr);
    ASSERT_GT(scene->getBrushSize(), 0.0f);

    // The same cover in a second canvas of the same size.
    const std::vector<unsigned char> cover = pixelsOf(canvas);
    ASSERT_FALSE(cover.empty());
    const Size box = drawing->getBoundingBox().size;
    RenderTexture* reference = RenderTexture::create(static_cast<int>(box.width), static_cast<int>(box.height));
    ASSERT_NE(reference, nullptr);
    reference->retain();  // past the frames the stroke takes
    Texture2D* referenceTexture = reference->getSprite()->getTexture();
    ASSERT_TRUE(referenceTexture->updateWithData(cover.data(), 0, 0, referenceTexture->getPixelsWide(),
                                                 referenceTexture->getPixelsHigh()));
    ASSERT_EQ(pixelsOf(reference), cover);

    // A fast stroke across the picture: several moves arrive within each frame. Whole world
    // points keep the touch locations exact, so both sides stamp at the same places.
    const Vec2 centre = drawing->convertToWorldSpace(Vec2(drawing->getContentSize() / 2));
    const Vec2 start(std::round(centre.x) - 120.0f, std::round(centre.y) - 40.0f);
    std::vector<std::vector<Vec2>> frames = {{start}};
    Vec2 at = start;
    for (int frame = 0; frame < 4; ++frame) {
        std::vector<Vec2> moves;
        for (int move = 0; move < 3; ++move) {
            at += Vec2(23.0f, (move % 2 == 0) ? 9.0f : -4.0f);
            moves.push_back(at);
        }
        frames.push_back(moves);
    }

    touchBegan(start);
    for (size_t frame = 1; frame < frames.size(); ++frame) {
        for (const Vec2& point : frames[frame]) touchMoved(point);
        step();
    }
    touchEnded(at);
    step();

    // The same touches, each event drawn at once with a fresh sprite per stamp.
    const Vec2 down = drawing->convertToNodeSpace(start);
    stampEachAtOnce(reference, std::vector<Vec2>(10, down));
    Vec2 previous = start;
    for (size_t frame = 1; frame < frames.size(); ++frame) {
        for (const Vec2& point : frames[frame]) {
            const Vec2 from = drawing->convertToNodeSpace(previous);
            const Vec2 to = drawing->convertToNodeSpace(point);
            std::vector<Vec2> stamps;
            for (float t = 0.0f; t <= from.distance(to); t += 1.0f)
                stamps.push_back(GameScene::pointOnSegment(from, to, t));
            stampEachAtOnce(reference, stamps);
            previous = point;
        }
    }

    const std::vector<unsigned char> rubbed = pixelsOf(canvas);
    ASSERT_NE(rubbed, cover) << "the stroke erased nothing";
    const std::vector<unsigned char> expected = pixelsOf(reference);
    if (rubbed.size() != expected.size()) reference->release();
    ASSERT_EQ(rubbed.size(), expected.size());
    size_t differing = 0;
    for (size_t i = 0; i < rubbed.size(); ++i) differing += rubbed[i] != expected[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "bytes that differ from drawing each event at once";
    reference->release();
}
