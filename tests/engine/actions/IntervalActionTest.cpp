// Interval actions: the stepping rule and what each action sets on its node.
#include <string>
#include <vector>

#include "2d/CCActionEase.h"
#include "2d/CCActionInterval.h"
#include "ActionTestFixture.h"

using namespace cocos2d;

TEST_F(ActionTest, FirstStepIgnoresItsDeltaAndLastUpdateIsExactlyTheEnd)
{
    run(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)));
    frames(1, 0.25f);
    EXPECT_NEAR(node->getPosition().x, 0.0f, 1e-3f) << "the first step lands at t ~ 0";
    frames(3, 0.25f);
    // Frames at t ~ 0, 0.25, 0.5 and 0.75 give 0.75 of 60, which is 45.
    EXPECT_NEAR(node->getPosition().x, 45.0f, 1e-3f);
    EXPECT_EQ(running(), 1);
    frames(1, 0.25f);
    EXPECT_EQ(node->getPosition().x, 60.0f);
    EXPECT_EQ(running(), 0);
}

// 61 = one first step at t ~ 0 plus 60 frames of 1/60 s. The loop stops at 100 so an action that
// never ends fails instead of hanging.
TEST_F(ActionTest, OneSecondAtSixtyFramesTakesSixtyOneUpdates)
{
    run(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)));
    int updates = 0;
    while (running() > 0 && updates < 100) {
        frames(1, 1.0f / 60.0f);
        ++updates;
    }
    // Float summation of 1/60 may need one frame more.
    EXPECT_GE(updates, 61);
    EXPECT_LE(updates, 62);
    EXPECT_EQ(node->getPosition().x, 60.0f);
}

TEST_F(ActionTest, ZeroDurationAndLargeDeltasCompleteAtOnce)
{
    // A zero duration completes on its first step.
    run(MoveBy::create(0.0f, Vec2(10.0f, 0.0f)));
    frames(1, 0.0f);
    EXPECT_EQ(node->getPosition().x, 10.0f);
    EXPECT_EQ(running(), 0);

    run(ScaleTo::create(1.0f, 3.0f));
    frames(1, 0.0f);
    // One 100 s frame after the first step ends the scale at exactly 3.
    frames(1, 100.0f);
    EXPECT_EQ(node->getScaleX(), 3.0f);
    EXPECT_EQ(running(), 0);
}

TEST_F(ActionTest, StartValuesAreCapturedWhenTheActionIsRun)
{
    node->setOpacity(255);
    run(FadeTo::create(1.0f, 0));
    node->setOpacity(100);
    frames(1, 0.25f);
    // Starting from 255 rather than 100, the first step just past t = 0 gives 254.
    EXPECT_EQ(node->getOpacity(), 254) << "starts from the opacity seen at run time";
}

TEST_F(ActionTest, ConcurrentMovesAddUp)
{
    node->setPosition(Vec2(10.0f, 10.0f));
    run(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)));
    run(MoveBy::create(0.5f, Vec2(0.0f, 50.0f)));
    // 1.25 s ends both moves: x = 10 + 100 and y = 10 + 50.
    frames(6, 0.25f);
    EXPECT_NEAR(node->getPosition().x, 110.0f, 1e-3f);
    EXPECT_NEAR(node->getPosition().y, 60.0f, 1e-3f);

    // A move made from outside is kept too.
    run(MoveTo::create(1.0f, Vec2(0.0f, 0.0f)));
    frames(3, 0.25f);
    // Halfway to (0, 0) from (110, 60) the node is at (55, 30). The shift of 5 made here is still
    // there at the end, so x ends at 5.
    node->setPosition(node->getPosition() + Vec2(5.0f, 0.0f));
    frames(3, 0.25f);
    EXPECT_NEAR(node->getPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(node->getPosition().y, 0.0f, 1e-3f);
}

TEST_F(ActionTest, RotateToTakesTheShortestWay)
{
    struct Case {
        float start;
        float destination;
        float end;
        float halfway;
    };
    // Each case is start angle, destination, expected end and value at t = 0.5. A start of 370
    // counts as 10 and 720 as 0. A gap of exactly 180 goes the positive way, and -180 goes the
    // negative way.
    const Case cases[] = {
        {0.0f, 270.0f, -90.0f, -45.0f}, {370.0f, 0.0f, 0.0f, 5.0f},    {-370.0f, 0.0f, 0.0f, -5.0f},
        {10.0f, 350.0f, -10.0f, 0.0f},  {0.0f, 180.0f, 180.0f, 90.0f}, {0.0f, -180.0f, -180.0f, -90.0f},
        {90.0f, 0.0f, 0.0f, 45.0f},     {720.0f, 90.0f, 90.0f, 45.0f},
    };
    for (const Case& c : cases) {
        Node* target = makeNode();
        target->setRotation(c.start);
        run(RotateTo::create(1.0f, c.destination), target);
        frames(1, 0.0f);
        frames(1, 0.5f);
        EXPECT_NEAR(target->getRotation(), c.halfway, 1e-3f) << c.start << " -> " << c.destination;
        frames(1, 0.5f);
        EXPECT_NEAR(target->getRotation(), c.end, 1e-4f) << c.start << " -> " << c.destination;
        EXPECT_EQ(running(target), 0);
    }
}

TEST_F(ActionTest, ByActionsApplyTheirDeltaLinearly)
{
    node->setRotation(350.0f);
    node->setScale(2.0f);
    run(RotateBy::create(1.0f, 30.0f));
    run(ScaleBy::create(1.0f, 3.0f));
    run(JumpBy::create(1.0f, Vec2(100.0f, 0.0f), 50.0f, 2));
    frames(1, 0.0f);
    frames(1, 0.25f);
    EXPECT_NEAR(node->getPosition().x, 25.0f, 1e-3f);
    // The first of two hops spans t = 0 to 0.5 and peaks at t = 0.25 with height 50.
    EXPECT_NEAR(node->getPosition().y, 50.0f, 1e-3f) << "top of the first hop";
    frames(1, 0.25f);
    // From 2 toward 6, half the time gives 4; a geometric path would give about 3.46.
    EXPECT_NEAR(node->getScaleX(), 4.0f, 1e-4f) << "scale is linear, not geometric";
    EXPECT_NEAR(node->getRotation(), 365.0f, 1e-3f);
    frames(2, 0.25f);
    EXPECT_EQ(node->getRotation(), 380.0f) << "RotateBy does not wrap";
    EXPECT_EQ(node->getScaleX(), 6.0f);
    EXPECT_NEAR(node->getPosition().x, 100.0f, 1e-4f);
    EXPECT_NEAR(node->getPosition().y, 0.0f, 1e-4f);
}

TEST_F(ActionTest, JumpToAndBezierPathsEndWhereAsked)
{
    node->setPosition(Vec2(10.0f, 10.0f));
    ccBezierConfig config;
    config.controlPoint_1 = Vec2(10.0f, 110.0f);
    config.controlPoint_2 = Vec2(110.0f, 110.0f);
    config.endPosition = Vec2(110.0f, 10.0f);
    run(BezierTo::create(1.0f, config));
    frames(1, 0.0f);
    frames(1, 0.5f);
    // At t = 0.5 a cubic Bezier weighs its points 1/8, 3/8, 3/8, 1/8: x = 60 and y = 85.
    EXPECT_NEAR(node->getPosition().x, 60.0f, 1e-3f);
    EXPECT_NEAR(node->getPosition().y, 85.0f, 1e-3f);
    frames(1, 0.5f);
    EXPECT_NEAR(node->getPosition().x, 110.0f, 1e-3f);
    EXPECT_NEAR(node->getPosition().y, 10.0f, 1e-3f);

    run(JumpTo::create(0.5f, Vec2(-20.0f, 30.0f), 40.0f, 3));
    frames(1, 0.0f);
    // A 1 s frame overshoots the 0.5 s jump and still ends exactly on the target.
    frames(1, 1.0f);
    EXPECT_NEAR(node->getPosition().x, -20.0f, 1e-4f);
    EXPECT_NEAR(node->getPosition().y, 30.0f, 1e-4f);
}

TEST_F(ActionTest, ColoursAndOpacityStayInRange)
{
    node->setColor(Color3B(255, 255, 255));
    run(TintTo::create(1.0f, 0, 100, 200));
    frames(1, 0.0f);
    frames(1, 0.5f);
    // Each channel is halfway from 255: 127.5, 177.5 and 227.5.
    EXPECT_EQ(node->getColor(), Color3B(127, 177, 227)) << "channels are truncated";
    frames(1, 0.5f);
    EXPECT_EQ(node->getColor(), Color3B(0, 100, 200));

    // An overshooting ease must not push opacity past a byte.
    Node* rising = makeNode();
    rising->setOpacity(0);
    run(EaseBackOut::create(FadeTo::create(1.0f, 255)), rising);
    Node* falling = makeNode();
    run(EaseElasticOut::create(FadeTo::create(1.0f, 0)), falling);
    frames(1, 0.0f);
    frames(1, 0.1f);
    // The elastic fade dips below 0 at t = 0.1, and opacity is expected to hold at 0.
    EXPECT_EQ(falling->getOpacity(), 0);
    frames(1, 0.4f);
    // At t = 0.5 the back-out fade is past 255, and opacity is expected to hold at 255.
    EXPECT_EQ(rising->getOpacity(), 255);
}

TEST_F(ActionTest, TintByWrapsChannels)
{
    node->setColor(Color3B(250, 10, 128));
    run(TintBy::create(1.0f, 10, -20, 0));
    frames(1, 0.0f);
    frames(1, 1.0f);
    // 250 + 10 = 260 wraps to 4, and 10 - 20 = -10 wraps to 246.
    EXPECT_EQ(node->getColor(), Color3B(4, 246, 128));
}

TEST_F(ActionTest, FadeReversedReturnsToTheOriginalStart)
{
    node->setOpacity(100);
    FadeIn* in = FadeIn::create(0.5f);
    run(Sequence::create(in, in->reverse(), nullptr));
    frames(1, 0.0f);
    // After 0.5 s the fade-in has reached about 255; its reverse then brings opacity back to the
    // 100 it started from.
    frames(2, 0.25f);
    EXPECT_GE(node->getOpacity(), 254);
    frames(2, 0.25f);
    EXPECT_EQ(node->getOpacity(), 100);
}

TEST_F(ActionTest, SkewToNormalisesStartAnglesAsTheEngineDoes)
{
    node->setSkewX(200.0f);
    node->setSkewY(200.0f);
    run(SkewTo::create(1.0f, 0.0f, 0.0f));
    frames(1, 0.0f);
    frames(1, 1.0f);
    // The x skew from 200 ends at 0.
    EXPECT_NEAR(node->getSkewX(), 0.0f, 1e-4f);
    // y is normalised by 360, so from 200 the shortest way to 0 ends at 360.
    EXPECT_NEAR(node->getSkewY(), 360.0f, 1e-4f);
}

TEST_F(ActionTest, BlinkHidesEachFirstHalfAndRestoresVisibilityAtItsEnd)
{
    run(Blink::create(1.0f, 2));
    std::string seen;
    for (int i = 0; i < 8; ++i) {
        frames(1, 0.125f);
        seen += node->isVisible() ? 'V' : '-';
    }
    // The first step lands just after t = 0, so every sample is a hair past its slice time.
    EXPECT_EQ(seen, "--VV--VV");
    frames(1, 0.125f);
    // The ninth frame reaches t = 1.0, where the blink ends and visibility is restored.
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(running(), 0);

    node->setVisible(false);
    run(Blink::create(1.0f, 2));
    frames(1, 0.0f);
    frames(1, 1.0f);
    EXPECT_FALSE(node->isVisible()) << "the visibility found at start comes back";
}
