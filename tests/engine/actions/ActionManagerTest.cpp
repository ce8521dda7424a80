// Running actions: tags, removal at any moment, pausing, order of work, and nodes that go away.
#include <string>

#include "ActionTestFixture.h"
#include "support/Counted.h"

using namespace cocos2d;

namespace {
using WatchedNode = kz_test::Counted<Node>;

template <class A>
A* tagged(A* action, int tag)
{
    action->setTag(tag);
    return action;
}
}  // namespace

// `getActionByTag` returns the earliest-added action with that tag. `stopActionByTag` removes only
// that one, while `stopAllActionsByTag` removes every match and leaves actions with other tags
// alone.
TEST_F(ActionTest, TagsFindAndStopTheFirstMatchOrAllMatches)
{
    auto* first = run(tagged(DelayTime::create(1.0f), 5));
    auto* second = run(tagged(DelayTime::create(1.0f), 5));
    run(tagged(DelayTime::create(1.0f), 7));
    EXPECT_EQ(node->getActionByTag(5), first);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(5), 2);

    // Only `first` goes, so the next lookup for tag 5 now finds `second`.
    node->stopActionByTag(5);
    EXPECT_EQ(running(), 2);
    EXPECT_EQ(node->getActionByTag(5), second);

    // A third tag-5 action gives two matches again, so stopping all of them leaves just the tag-7
    // delay.
    run(tagged(DelayTime::create(1.0f), 5));
    node->stopAllActionsByTag(5);
    EXPECT_EQ(running(), 1);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    EXPECT_NE(node->getActionByTag(7), nullptr);

    // The invalid tag finds and removes nothing.
    manager->removeAllActionsByTag(Action::INVALID_TAG, node);
    EXPECT_EQ(manager->getActionByTag(Action::INVALID_TAG, node), nullptr);
    EXPECT_EQ(running(), 1);
}

// Only `marked` has a bit in common with the mask (0x2 & 0x6 = 0x2), so one of the two delays is
// left.
TEST_F(ActionTest, FlagsSelectActionsToRemove)
{
    auto* marked = DelayTime::create(1.0f);
    marked->setFlags(0x2);
    run(marked);
    run(DelayTime::create(1.0f));
    node->stopActionsByFlags(0x6);
    EXPECT_EQ(running(), 1);
}

TEST_F(ActionTest, StoppingAnActionDoesNotCallItsStop)
{
    // After two 0.1 s frames the blink is in a hidden slice. Removing it leaves that state in
    // place because stop() is not called.
    auto* blink = run(Blink::create(1.0f, 2));
    frames(2, 0.1f);
    ASSERT_FALSE(node->isVisible());
    node->stopAction(blink);
    frames(2, 0.5f);
    EXPECT_FALSE(node->isVisible()) << "stop() would have restored visibility";
    EXPECT_EQ(running(), 0);
}

TEST_F(ActionTest, ActionMayRemoveItselfOrItsSiblingsWhileStepping)
{
    std::string log;
    Sequence* sequence = nullptr;
    // `sequence` is captured by reference, so the lambda reads the pointer assigned here when it
    // fires on the first step. The delay and the second CallFunc are never reached.
    sequence = run(Sequence::create(CallFunc::create([&] {
                                        log += "a";
                                        node->stopAction(sequence);
                                    }),
                                    DelayTime::create(0.25f), CallFunc::create([&] { log += "never"; }), nullptr));
    // Trace: its first step lands at t ~ 0 and two 0.25 s frames bring it to t = 0.5, which is x =
    // 5.
    run(MoveBy::create(1.0f, Vec2(10.0f, 0.0f)));
    frames(3, 0.25f);
    EXPECT_EQ(log, "a");
    EXPECT_EQ(running(), 1);
    EXPECT_NEAR(node->getPosition().x, 5.0f, 1e-3f) << "the action after it still ran";

    // The move was added first, so it steps to t = 0.75 (x = 7.5) before this CallFunc stops
    // everything. The "after" CallFunc is then removed before its turn.
    run(CallFunc::create([&] { node->stopAllActions(); }));
    run(CallFunc::create([&] { log += "after"; }));
    frames(2, 0.25f);
    EXPECT_EQ(log, "a") << "actions removed by an earlier one are not stepped";
    EXPECT_EQ(running(), 0);
    EXPECT_NEAR(node->getPosition().x, 7.5f, 1e-3f) << "the move, added earlier, stepped once more";
}

// Three targets in different positions relative to the entry being processed. Actions added to the
// current entry or to a new entry run in the same pass, while an entry already passed picks its
// new action up only next frame.
TEST_F(ActionTest, ActionsAddedDuringThePassStepAccordingToTheirEntry)
{
    Node* early = makeNode();
    Node* late = makeNode();
    Node* fresh = makeNode();
    std::string log;
    // The long delay gives `early` an entry ahead of `late` that stays alive for the whole test.
    run(DelayTime::create(10.0f), early);
    run(CallFunc::create([&] {
            // The entry of `early` was already processed this frame, `late` is being processed
            // and `fresh` gets a new entry at the end.
            run(CallFunc::create([&] { log += "early;"; }), early);
            run(CallFunc::create([&] { log += "same;"; }), late);
            run(CallFunc::create([&] { log += "fresh;"; }), fresh);
        }),
        late);
    frames(1, 0.0f);
    EXPECT_EQ(log, "same;fresh;");
    frames(1, 0.0f);
    EXPECT_EQ(log, "same;fresh;early;");
    // Both CallFuncs on `late` have run and been removed.
    EXPECT_EQ(running(late), 0);
}

TEST_F(ActionTest, ActionRunAfterTheActionPassStartsNextFrame)
{
    std::string log;
    bool timerFired = false;
    // A zero-delay timer; the loop below gives it at most five frames to fire, so a timer that
    // never fires fails the assert instead of looping.
    node->scheduleOnce(
        [&](float) {
            timerFired = true;
            run(CallFunc::create([&] { log += "timer;"; }));
        },
        0.0f, "start");
    for (int frame = 0; frame < 5 && !timerFired; ++frame) {
        frames(1, 0.1f);
    }
    ASSERT_TRUE(timerFired);
    EXPECT_EQ(log, "") << "timers run after this frame's actions";
    frames(1, 0.1f);
    EXPECT_EQ(log, "timer;");
}

// `b` gets its entry first through the delay, so its CallFunc runs before `a`'s even though `a`'s
// CallFunc was added earlier.
TEST_F(ActionTest, TargetsAreSteppedInTheOrderTheyGotTheirFirstAction)
{
    Node* a = makeNode();
    Node* b = makeNode();
    std::string log;
    run(DelayTime::create(1.0f), b);
    run(CallFunc::create([&] { log += "a"; }), a);
    run(CallFunc::create([&] { log += "b"; }), b);
    frames(1, 0.0f);
    EXPECT_EQ(log, "ba");
}

TEST_F(ActionTest, ActionsOfANodeOffStageWaitUntilItEnters)
{
    Node* offStage = Node::create();
    // The node has no parent yet, so the test's retain is what keeps it alive until the scene
    // takes it.
    offStage->retain();
    run(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)), offStage);
    frames(10, 0.25f);
    EXPECT_EQ(offStage->getPosition().x, 0.0f);
    scene->addChild(offStage);
    offStage->release();
    // The move starts from its first step once the node is on stage: t ~ 0, 0.25, 0.5 gives x =
    // 50.
    frames(3, 0.25f);
    EXPECT_NEAR(offStage->getPosition().x, 50.0f, 1e-3f);
    offStage->pause();
    frames(10, 0.25f);
    EXPECT_NEAR(offStage->getPosition().x, 50.0f, 1e-3f);
    EXPECT_EQ(running(offStage), 1);
    offStage->resume();
    // Resuming continues from t = 0.5 rather than restarting, so two frames reach the end at 100.
    frames(2, 0.25f);
    EXPECT_EQ(offStage->getPosition().x, 100.0f);
}

TEST_F(ActionTest, TheSameActionObjectIsAddedOnlyOnce)
{
    auto* delay = run(DelayTime::create(1.0f));
    // Running the same object a second time adds no second entry.
    run(delay);
    EXPECT_EQ(running(), 1);
}

TEST_F(ActionTest, RemovalWithCleanupDropsActionsWithoutStoppingThem)
{
    run(Blink::create(1.0f, 2));
    frames(2, 0.1f);
    ASSERT_FALSE(node->isVisible());
    // The retain keeps the node alive after the parent lets go, for the checks below.
    node->retain();
    node->removeFromParent();
    // With cleanup the action is removed outright, and because stop() is not called the blink
    // leaves the node hidden.
    EXPECT_EQ(running(), 0);
    frames(5, 0.25f);
    EXPECT_FALSE(node->isVisible());
    node->release();
}

TEST_F(ActionTest, RemovalWithoutCleanupPausesActionsUntilTheNodeReturns)
{
    run(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)));
    // Three frames reach t = 0.5 (x = 50). Then removal without cleanup keeps the action but
    // pauses it.
    frames(3, 0.25f);
    node->retain();
    node->removeFromParentAndCleanup(false);
    frames(8, 0.25f);
    EXPECT_NEAR(node->getPosition().x, 50.0f, 1e-3f);
    EXPECT_EQ(running(), 1);
    scene->addChild(node);
    node->release();
    frames(2, 0.25f);
    // Re-adding resumes at t = 0.5, so two frames finish the move without a second first step.
    EXPECT_EQ(node->getPosition().x, 100.0f);
}

TEST_F(ActionTest, EntryKeepsItsNodeAliveOnlyWhileSomeoneElseHoldsIt)
{
    int destroyed = 0;
    // `destroyed` is expected to rise by one when this node is freed. The `new` reference belongs
    // to the test until the release below.
    Node* watched = new WatchedNode(&destroyed);
    scene->addChild(watched);
    run(RepeatForever::create(RotateBy::create(1.0f, 90.0f)), watched);
    frames(3, 0.25f);
    // 90 degrees per second over t = 0, 0.25, 0.5 gives 45.
    EXPECT_NEAR(watched->getRotation(), 45.0f, 1e-3f);
    watched->removeFromParentAndCleanup(false);
    frames(2, 0.25f);
    EXPECT_EQ(destroyed, 0) << "the test still holds the node";
    watched->release();
    EXPECT_EQ(destroyed, 0) << "the paused action keeps its node";
    frames(1, 0.25f);
    EXPECT_EQ(destroyed, 1) << "an entry holding the last reference is dropped";
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, RemoveSelfEndsTheSequenceItIsIn)
{
    int destroyed = 0;
    Node* watched = new WatchedNode(&destroyed);
    scene->addChild(watched);
    // The scene now holds the only reference the test knew of.
    watched->release();
    std::string log;
    run(Sequence::create(CallFunc::create([&] { log += "before;"; }), RemoveSelf::create(), DelayTime::create(0.25f),
                         CallFunc::create([&] { log += "never;"; }), nullptr),
        watched);
    frames(1, 0.0f);
    EXPECT_EQ(log, "before;");
    // RemoveSelf takes the node off the scene, and the node is freed after its sequence step
    // returns within the same frame. The rest of the sequence never runs.
    EXPECT_EQ(destroyed, 1) << "freed once its own action returned";
    frames(3, 0.25f);
    EXPECT_EQ(log, "before;");
}

TEST_F(ActionTest, RemovingAnotherNodesActionsDuringThePassIsSafe)
{
    Node* other = makeNode();
    std::string log;
    // `node` got its entry first, so this CallFunc removes both of `other`'s actions before they
    // are stepped.
    run(CallFunc::create([&] { other->stopAllActions(); }));
    run(CallFunc::create([&] { log += "other"; }), other);
    run(CallFunc::create([&] { manager->removeAllActions(); }), other);
    frames(2, 0.0f);
    EXPECT_EQ(log, "");
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, PausingAllRunningActionsAndResumingThem)
{
    Node* other = makeNode();
    run(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)));
    run(MoveBy::create(1.0f, Vec2(0.0f, 100.0f)), other);
    frames(1, 0.0f);
    // This returns the targets it paused, here `node` and `other`. The frame before it used up
    // their first steps.
    Vector<Node*> paused = manager->pauseAllRunningActions();
    EXPECT_EQ(paused.size(), 2);
    frames(4, 0.25f);
    EXPECT_NEAR(node->getPosition().x, 0.0f, 1e-3f);
    manager->resumeTargets(paused);
    // Both moves continue from t ~ 0, so four 0.25 s frames end them exactly.
    frames(4, 0.25f);
    EXPECT_EQ(node->getPosition().x, 100.0f);
    EXPECT_EQ(other->getPosition().y, 100.0f);
}
