// Sequences, spawns, repeats and other actions that drive inner actions.
#include <string>

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "ActionTestFixture.h"

using namespace cocos2d;

namespace {
// `log` is captured by reference and must outlive the action, while `text` is copied into the
// closure.
CallFunc* append(std::string& log, const std::string& text)
{
    return CallFunc::create([&log, text] { log += text; });
}
}  // namespace

TEST_F(ActionTest, SequencePassesLeftoverTimeToTheNextChild)
{
    run(Sequence::create(MoveBy::create(0.5f, Vec2(100.0f, 0.0f)), MoveBy::create(0.5f, Vec2(0.0f, 100.0f)), nullptr));
    // Frames land at t ~ 0 and 0.3, which is x = 60 of the first 0.5 s move.
    frames(2, 0.3f);
    EXPECT_NEAR(node->getPosition().x, 60.0f, 1e-3f);
    EXPECT_EQ(node->getPosition().y, 0.0f);
    // Elapsed 0.6: the first child ends at x = 100 and the second gets 0.1 of its 0.5 s, so y =
    // 20.
    frames(1, 0.3f);
    EXPECT_NEAR(node->getPosition().x, 100.0f, 1e-4f) << "the first child gets its final update";
    EXPECT_NEAR(node->getPosition().y, 20.0f, 1e-3f) << "the 0.1 s left over is not lost";
}

TEST_F(ActionTest, SequenceChildCapturesItsStartWhenReached)
{
    node->setOpacity(255);
    run(Sequence::create(DelayTime::create(0.5f), FadeTo::create(0.5f, 0), nullptr));
    frames(1, 0.25f);
    // The fade has not started yet, so it captures this opacity when the delay ends at t = 0.5 and
    // has barely moved from 100 by then.
    node->setOpacity(100);
    frames(2, 0.25f);
    EXPECT_LE(node->getOpacity(), 100);
    EXPECT_GE(node->getOpacity(), 99);
}

TEST_F(ActionTest, InstantChildFiresOnceBeforeTheNextChildStarts)
{
    std::string log;
    run(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                             log += "call@" + std::to_string(static_cast<int>(node->getPosition().x)) + ";";
                         }),
                         MoveBy::create(0.5f, Vec2(100.0f, 0.0f)), nullptr));
    frames(2, 0.3f);
    EXPECT_EQ(log, "");
    // At t = 0.6 the delay ends, and the call fires with x still 0. The move then gets the
    // remaining 0.1 of 0.5 s, which is x = 20.
    frames(1, 0.3f);
    EXPECT_EQ(log, "call@0;");
    EXPECT_NEAR(node->getPosition().x, 20.0f, 1e-3f);
    // By t = 2.1 everything is done and the call has still fired only once.
    frames(5, 0.3f);
    EXPECT_EQ(log, "call@0;");
    EXPECT_EQ(running(), 0);
}

TEST_F(ActionTest, SequenceOfInstantsFiresEverythingInItsFirstStep)
{
    std::string log;
    run(Sequence::create(append(log, "a"), append(log, "b"), append(log, "c"), nullptr));
    frames(1, 0.0f);
    EXPECT_EQ(log, "abc");
    EXPECT_EQ(running(), 0);
}

TEST_F(ActionTest, LongFrameRunsThroughEveryChild)
{
    std::string log;
    run(Sequence::create(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)), append(log, "x"),
                         MoveBy::create(1.0f, Vec2(0.0f, 100.0f)), append(log, "y"), nullptr));
    // The zero-length frame takes the first step; the 5 s frame then covers the whole 2 s sequence
    // at once.
    frames(1, 0.0f);
    frames(1, 5.0f);
    EXPECT_EQ(log, "xy");
    EXPECT_NEAR(node->getPosition().x, 100.0f, 1e-4f);
    EXPECT_NEAR(node->getPosition().y, 100.0f, 1e-4f);
    EXPECT_EQ(running(), 0);
}

TEST_F(ActionTest, SequenceBuildsFromAListAndASingleAction)
{
    std::string log;
    run(Sequence::create({append(log, "1"), DelayTime::create(0.5f), append(log, "2")}));
    run(Sequence::create(append(log, "3"), nullptr));
    // Both a lone nullptr and an empty vector give no sequence.
    EXPECT_EQ(Sequence::create(nullptr), nullptr);
    EXPECT_EQ(Sequence::create(Vector<FiniteTimeAction*>()), nullptr);
    // The first step fires "1" from the list sequence and "3" from the single one. Two 0.25 s
    // frames then end the 0.5 s delay and fire "2".
    frames(1, 0.0f);
    EXPECT_EQ(log, "13");
    frames(2, 0.25f);
    EXPECT_EQ(log, "132");
    EXPECT_EQ(running(), 0);
}

TEST_F(ActionTest, RepeatRunsTheInnerActionTheGivenNumberOfTimes)
{
    struct Case {
        float dt;
        int frameCount;
    };
    // Small steps, and one huge step that jumps over every pass.
    const Case cases[] = {{0.1f, 40}, {10.0f, 2}};
    for (const Case& c : cases) {
        Node* target = makeNode();
        int calls = 0;
        run(Repeat::create(Sequence::create(MoveBy::create(0.25f, Vec2(10.0f, 0.0f)),
                                            CallFunc::create([&calls] { ++calls; }), nullptr),
                           3),
            target);
        frames(c.frameCount, c.dt);
        EXPECT_EQ(calls, 3) << "dt " << c.dt;
        // Each MoveBy pass starts from where the last one ended, so three passes of 10 reach 30
        // rather than 10.
        EXPECT_NEAR(target->getPosition().x, 30.0f, 1e-3f) << "start values are recaptured each pass";
        EXPECT_EQ(running(target), 0);
    }
}

TEST_F(ActionTest, RepeatOfAnInstantRunsAllPassesInTheFirstStep)
{
    int calls = 0;
    // An instant inner action lets all four passes complete within the first step.
    run(Repeat::create(CallFunc::create([&calls] { ++calls; }), 4));
    frames(1, 0.0f);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(running(), 0);
}

TEST_F(ActionTest, RepeatForeverKeepsAnExactCadence)
{
    int calls = 0;
    run(RepeatForever::create(
        Sequence::create(DelayTime::create(0.3f), CallFunc::create([&calls] { ++calls; }), nullptr)));
    // 41 frames of 0.125 s: 5 s after the first step.
    frames(41, 0.125f);
    // The first step is t ~ 0 and 40 more frames make 5.0 s. 5.0 / 0.3 = 16.7, so callbacks at
    // 0.3, 0.6 … 4.8 give 16.
    EXPECT_EQ(calls, 16) << "a cycle that lost its overshoot would fire only 13 times";
    EXPECT_EQ(running(), 1);
}

TEST_F(ActionTest, SpawnRunsChildrenTogetherAndPadsTheShorter)
{
    node->setOpacity(255);
    auto* spawn = run(Spawn::create(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)), FadeTo::create(0.5f, 0), nullptr));
    // The spawn lasts as long as its longest child.
    EXPECT_EQ(spawn->getDuration(), 1.0f);
    // Frames at t ~ 0, 0.25 and 0.5 finish the 0.5 s fade and reach x = 50.
    frames(3, 0.25f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getPosition().x, 50.0f, 1e-3f);
    frames(2, 0.25f);
    EXPECT_EQ(node->getPosition().x, 100.0f);
    EXPECT_EQ(running(), 0);
}

TEST_F(ActionTest, SpeedScalesTheInnerTime)
{
    auto* speed = run(Speed::create(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)), 2.0f));
    // Speed 2 turns real t = 0.25 into inner 0.5, which is x = 50.
    frames(2, 0.25f);
    EXPECT_NEAR(node->getPosition().x, 50.0f, 1e-3f);
    speed->setSpeed(0.5f);
    // At speed 0.5 one 0.25 s frame adds 0.125 of inner time, so 0.625 gives 62.5. Four more
    // frames pass 1.0 and end it.
    frames(1, 0.25f);
    EXPECT_NEAR(node->getPosition().x, 62.5f, 1e-3f);
    frames(4, 0.25f);
    EXPECT_EQ(node->getPosition().x, 100.0f);
    EXPECT_EQ(running(), 0);
}

TEST_F(ActionTest, TargetedActionMovesAnotherNodeButBelongsToItsRunner)
{
    Node* other = makeNode();
    // The action belongs to `node`, but its inner move is applied to `other`.
    run(TargetedAction::create(other, MoveBy::create(1.0f, Vec2(100.0f, 0.0f))));
    frames(3, 0.25f);
    EXPECT_NEAR(other->getPosition().x, 50.0f, 1e-3f);
    EXPECT_EQ(node->getPosition().x, 0.0f);
    node->pause();
    frames(4, 0.25f);
    EXPECT_NEAR(other->getPosition().x, 50.0f, 1e-3f) << "paused with the node that runs it";
    node->resume();
    frames(2, 0.25f);
    EXPECT_EQ(other->getPosition().x, 100.0f);
}

TEST_F(ActionTest, ReverseTimePlaysBackwards)
{
    run(ReverseTime::create(MoveBy::create(1.0f, Vec2(100.0f, 0.0f))));
    // The first step at t ~ 0 shows the inner move's end, x = 100; from there x falls back toward
    // 0.
    frames(1, 0.0f);
    EXPECT_NEAR(node->getPosition().x, 100.0f, 1e-3f);
    frames(1, 0.5f);
    EXPECT_NEAR(node->getPosition().x, 50.0f, 1e-3f);
    frames(1, 0.5f);
    EXPECT_NEAR(node->getPosition().x, 0.0f, 1e-4f);
}

TEST_F(ActionTest, ReversedSequenceRunsChildrenBackwardsInReverseOrder)
{
    std::string log;
    auto* forward = Sequence::create(MoveBy::create(0.5f, Vec2(100.0f, 0.0f)), append(log, "a"),
                                     MoveBy::create(0.5f, Vec2(0.0f, 50.0f)), append(log, "b"), nullptr);
    node->setPosition(Vec2(100.0f, 50.0f));
    // The reverse starts with the reversed "b" call and the move by (0, -50), then "a" and the
    // move by (-100, 0). That is why it starts at (100, 50).
    run(forward->reverse());
    // Frame one fires "b" and starts the y move. After 0.5 s y reaches 0, "a" fires and the x move
    // starts at about 0.
    frames(2, 0.5f);
    EXPECT_EQ(log, "ba");
    EXPECT_NEAR(node->getPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(node->getPosition().y, 0.0f, 1e-3f);
    frames(1, 0.5f);
    EXPECT_NEAR(node->getPosition().x, 0.0f, 1e-3f);
}

TEST_F(ActionTest, ClonesRunIndependently)
{
    auto* original = Sequence::create(MoveBy::create(0.5f, Vec2(10.0f, 0.0f)), ScaleTo::create(0.5f, 2.0f),
                                      RotateBy::create(0.5f, 90.0f), nullptr);
    Node* other = makeNode();
    run(original);
    run(original->clone(), other);
    frames(1, 0.0f);
    // One 2 s frame covers the whole 1.5 s sequence on both nodes.
    frames(1, 2.0f);
    for (Node* target : {node, other}) {
        EXPECT_NEAR(target->getPosition().x, 10.0f, 1e-4f);
        EXPECT_EQ(target->getScaleX(), 2.0f);
        EXPECT_EQ(target->getRotation(), 90.0f);
    }
}
