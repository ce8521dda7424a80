// Actions that need a Sprite: frame animation, flips and tints.
#include <string>
#include <vector>

#include "ActionTestFixture.h"

using namespace cocos2d;

namespace {
// Gives each test a sprite on the scene and three sprite frames, all cut from one white texture,
// so shown() can tell which frame the sprite displays.
class SpriteActionTest : public ActionTest {
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        texture = new Texture2D();
        // 16 × 4 pixels × 4 bytes per RGBA8888 pixel = 256 bytes, all set to 255.
        const std::vector<unsigned char> pixels(16 * 4 * 4, 255);
        ASSERT_TRUE(texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()),
                                          Texture2D::PixelFormat::RGBA8888, 16, 4, Size(16.0f, 4.0f)));
        // The original frame takes the 4 × 4 cell at x = 12 and the loop fills x = 0, 4 and 8, so
        // no two frames share a rectangle and isFrameDisplayed cannot confuse them.
        original = SpriteFrame::createWithTexture(texture, Rect(12.0f, 0.0f, 4.0f, 4.0f));
        for (int i = 0; i < 3; ++i) {
            spriteFrames.pushBack(SpriteFrame::createWithTexture(texture, Rect(4.0f * i, 0.0f, 4.0f, 4.0f)));
        }
        // The sprite starts on the original frame, which shown() reports as 'o'.
        sprite = Sprite::createWithSpriteFrame(original);
        scene->addChild(sprite);
    }

    void TearDown() override
    {
        // The frames give back their references before the texture is released; the texture was
        // made with new, so TearDown drops that first reference itself.
        spriteFrames.clear();
        texture->release();
        ActionTest::TearDown();
    }

    // Which of `spriteFrames` the sprite shows: 0, 1, 2, or 'o' for the original frame.
    char shown() const
    {
        // Checked in index order; the result is '?' when the sprite shows none of the four frames.
        for (int i = 0; i < static_cast<int>(spriteFrames.size()); ++i) {
            if (sprite->isFrameDisplayed(spriteFrames.at(i))) {
                return static_cast<char>('0' + i);
            }
        }
        return sprite->isFrameDisplayed(original) ? 'o' : '?';
    }

    // Steps one frame of dt at a time and appends shown() after each step, so the result has one
    // character per step.
    std::string framesShown(int count, float dt)
    {
        std::string seen;
        for (int i = 0; i < count; ++i) {
            frames(1, dt);
            seen += shown();
        }
        return seen;
    }

    Texture2D* texture = nullptr;
    SpriteFrame* original = nullptr;
    Vector<SpriteFrame*> spriteFrames;
    Sprite* sprite = nullptr;
};
}  // namespace

TEST_F(SpriteActionTest, AnimateShowsEachFrameFromItsStartTime)
{
    // Three frames of 0.1 s make a 0.3 s animation; with 0.05 s steps each frame appears for two
    // steps, and the seventh step, past the end, still shows frame 2 after the action has
    // finished.
    run(Animate::create(Animation::createWithSpriteFrames(spriteFrames, 0.1f)), sprite);
    EXPECT_EQ(framesShown(7, 0.05f), "0011222");
    EXPECT_EQ(running(sprite), 0);
    EXPECT_EQ(shown(), '2') << "ends on the last frame";
}

TEST_F(SpriteActionTest, AnimateLoopsAndRestoresTheOriginalFrameOnlyAtItsEnd)
{
    // Two loops of 3 × 0.1 s last 0.6 s, which twelve 0.05 s steps cover; the original frame comes
    // back only on the thirteenth step, never between loops.
    Animation* animation = Animation::createWithSpriteFrames(spriteFrames, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    run(Animate::create(animation), sprite);
    EXPECT_EQ(framesShown(12, 0.05f), "001122001122");
    frames(1, 0.05f);
    EXPECT_EQ(shown(), 'o');

    animation = Animation::createWithSpriteFrames(spriteFrames, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    auto* stopped = run(Animate::create(animation), sprite);
    EXPECT_EQ(framesShown(3, 0.05f), "001");
    sprite->stopAction(stopped);
    EXPECT_EQ(shown(), '1') << "stopping does not restore the frame";
}

TEST_F(SpriteActionTest, AnimateKeepsTheBlendFunctionAndSkipsFramesOnLongSteps)
{
    sprite->setBlendFunc(BlendFunc::ADDITIVE);
    Vector<AnimationFrame*> weighted;
    weighted.pushBack(AnimationFrame::create(spriteFrames.at(0), 1.0f, ValueMap()));
    weighted.pushBack(AnimationFrame::create(spriteFrames.at(1), 2.0f, ValueMap()));
    weighted.pushBack(AnimationFrame::create(spriteFrames.at(2), 1.0f, ValueMap()));
    // Delay units 1, 2 and 1 times 0.1 s give frames starting at 0, 0.1 and 0.3 s and a total of
    // 0.4 s.
    Animation* animation = Animation::create(weighted, 0.1f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.4f);
    auto* animate = run(Animate::create(animation), sprite);
    frames(1, 0.0f);
    EXPECT_EQ(shown(), '0');
    // One 0.35 s step jumps past frame 1's whole span straight into frame 2, and the action's
    // current index follows.
    frames(1, 0.35f);
    EXPECT_EQ(shown(), '2');
    EXPECT_EQ(animate->getCurrentFrameIndex(), 2);
    // Changing frames must leave the blend function that was set before the animation.
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ADDITIVE);
}

TEST_F(SpriteActionTest, FramesWithUserInfoAnnounceThemselves)
{
    ValueMap info;
    info["sound"] = Value("pop");
    Vector<AnimationFrame*> withInfo;
    withInfo.pushBack(AnimationFrame::create(spriteFrames.at(0), 1.0f, ValueMap()));
    // Only the second frame carries user info, so exactly one notification is expected.
    withInfo.pushBack(AnimationFrame::create(spriteFrames.at(1), 1.0f, info));
    std::vector<std::string> heard;
    auto* listener = director()->getEventDispatcher()->addCustomEventListener(
        "CCAnimationFrameDisplayedNotification", [&](EventCustom* event) {
            auto* displayed = static_cast<AnimationFrame::DisplayedEventInfo*>(event->getUserData());
            EXPECT_EQ(displayed->target, sprite);
            heard.push_back(displayed->userInfo->at("sound").asString());
        });
    run(Animate::create(Animation::create(withInfo, 0.1f)), sprite);
    // Five 0.05 s steps cover the 0.2 s animation; the listener is removed before the locals its
    // lambda captures by reference go out of scope.
    frames(5, 0.05f);
    director()->getEventDispatcher()->removeEventListener(listener);
    EXPECT_EQ(heard, std::vector<std::string>{"pop"});
}

TEST_F(SpriteActionTest, AnimateOnAPlainNodeDoesNothingHarmful)
{
    // Runs without the sprite as target; the test only asks that the action finishes and leaves
    // nothing running.
    run(Animate::create(Animation::createWithSpriteFrames(spriteFrames, 0.1f)));
    frames(10, 0.05f);
    EXPECT_EQ(running(), 0);
}

TEST_F(SpriteActionTest, FlipsAndTintsApplyToTheSprite)
{
    // The flips are instant and the tint takes 0.5 s, which the four 0.125 s steps below complete.
    run(Sequence::create(FlipX::create(true), FlipY::create(true), TintTo::create(0.5f, 255, 0, 0), nullptr), sprite);
    run(FlipX::create(true));
    frames(1, 0.0f);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_TRUE(sprite->isFlippedY());
    frames(4, 0.125f);
    // Both the node's own color and its displayed color must reach pure red.
    EXPECT_EQ(sprite->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(sprite->getDisplayedColor(), Color3B(255, 0, 0));

    auto* flip = FlipX::create(true);
    // The reverse of FlipX(true) sets the sprite back to unflipped after one zero-length step.
    FlipX* back = flip->reverse();
    run(back, sprite);
    frames(1, 0.0f);
    EXPECT_FALSE(sprite->isFlippedX());
}
