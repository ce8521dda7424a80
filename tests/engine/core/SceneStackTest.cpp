/*
 * Checks how the Director's scene stack switches scenes: running, pushing, popping, replacing,
 * popping to the root, ending, and switching through TransitionScene and TransitionFade. Every
 * scene is a LoggingScene that logs its life-cycle calls and its destruction into the fixture's
 * log. The tests then compare the exact order of those entries, frame by frame. A requested switch
 * happens at a later frame, so each request is followed by step before the log is checked.
 */
#include <string>
#include <vector>

#include "LifeCycleLogger.h"
#include "support/TestHarness.h"

using namespace cocos2d;

namespace {

using Log = std::vector<std::string>;

// A scene that logs its life cycle (and its destruction) under its name.
class LoggingScene : public LifeCycleLogger<Scene> {
public:
    // init runs before startLogging, so nothing init does is logged, and the scene is named before
    // its first note.
    static LoggingScene* create(Log* log, const std::string& name)
    {
        auto* scene = new LoggingScene();
        scene->init();
        scene->startLogging(log, name);
        scene->autorelease();
        return scene;
    }
    // The destructor logs too, which shows when the last reference to the scene went away relative
    // to the other calls.
    ~LoggingScene() override { note(" destroyed"); }
};

class SceneStack : public kz::test::EngineTest {
protected:
    LoggingScene* make(const std::string& name) { return LoggingScene::create(&log, name); }
    Log log;  // outlives the scenes the harness takes down
};

}  // namespace

// runWithScene only records the scene; the switch happens at the first frame.
TEST_F(SceneStack, RunWithSceneEntersOnTheFirstFrame)
{
    auto* a = make("A");
    director()->runWithScene(a);
    EXPECT_EQ(director()->getRunningScene(), nullptr);  // changes only at the switch
    step();
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(log, (Log{"A.onEnter", "A.enterFinished"}));
    EXPECT_TRUE(a->isRunning());
}

TEST_F(SceneStack, PushKeepsTheCoveredSceneAndPopBringsItBack)
{
    auto* a = make("A");
    runScene(a);  // autoreleased scenes not yet in use are gone after a frame: make them when needed
    auto* b = make("B");
    log.clear();

    // A push keeps the covered scene without cleanup, so A exits but is neither cleaned up nor
    // destroyed. A pop cleans up and destroys B before A enters again.
    director()->pushScene(b);
    step();
    EXPECT_EQ(log, (Log{"A.exitStarted", "A.onExit", "B.onEnter", "B.enterFinished"}));
    EXPECT_EQ(director()->getRunningScene(), b);

    log.clear();
    director()->popScene();
    step();
    EXPECT_EQ(log, (Log{"B.exitStarted", "B.onExit", "B.cleanup", "B destroyed", "A.onEnter", "A.enterFinished"}));
    EXPECT_EQ(director()->getRunningScene(), a);
}

TEST_F(SceneStack, ReplaceCleansUpTheOutgoingScene)
{
    runScene(make("A"));
    log.clear();
    director()->replaceScene(make("C"));
    step();
    EXPECT_EQ(log, (Log{"A.exitStarted", "A.onExit", "A.cleanup", "A destroyed", "C.onEnter", "C.enterFinished"}));
}

// B is cleaned up at once, when C replaces it, and it is never entered. It is destroyed only at
// the end of the frame, after C has entered. Passing C twice has no further effect.
TEST_F(SceneStack, ReplacingAPendingSceneCleansItUpWithoutEnteringIt)
{
    runScene(make("A"));
    log.clear();
    director()->replaceScene(make("B"));
    auto* c = make("C");
    director()->replaceScene(c);
    director()->replaceScene(c);  // already the next scene: ignored
    step();
    EXPECT_EQ(log, (Log{"B.cleanup", "A.exitStarted", "A.onExit", "A.cleanup", "A destroyed", "C.onEnter",
                        "C.enterFinished", "B destroyed"}));
}

// The scenes between the root and the top are cleaned up during the call itself. The top scene
// exits at the next frame, and the root enters after it.
TEST_F(SceneStack, PopToRootExitsTheScenesBetweenAtOnce)
{
    runScene(make("A"));
    director()->pushScene(make("B"));
    step();
    director()->pushScene(make("C"));
    step();
    log.clear();
    director()->popToRootScene();
    EXPECT_EQ(log, (Log{"B.cleanup", "B destroyed"}));
    step();
    EXPECT_EQ(log, (Log{"B.cleanup", "B destroyed", "C.exitStarted", "C.onExit", "C.cleanup", "C destroyed",
                        "A.onEnter", "A.enterFinished"}));
}

TEST_F(SceneStack, SwitchRequestedByATimerHappensInTheSameFrame)
{
    auto* a = make("A");
    runScene(a);
    // Makes B inside the callback, because a scene made earlier and not yet in use would be
    // autoreleased away after a frame.
    a->scheduleOnce([&](float) { director()->replaceScene(make("B")); }, 0.05f, "leave");
    step(3);  // starts the clock, then 1/60 + 1/60 < 0.05
    EXPECT_EQ(director()->getRunningScene(), a);
    // This frame brings the elapsed time to 3/60 = 0.05, so the timer fires, and the switch it
    // asks for happens in that same frame.
    step();
    EXPECT_EQ(director()->getRunningScene()->getName(), "B");
}

// The last scene gets onExit without exitStarted. After the end, the Director no longer holds the
// view.
TEST_F(SceneStack, PoppingTheLastSceneEndsTheDirector)
{
    runScene(make("A"));
    log.clear();
    director()->popScene();
    step();  // the end takes effect at the start of this frame
    EXPECT_EQ(log, (Log{"A.onExit", "A.cleanup", "A destroyed"}));
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), nullptr) << "a fresh Director is made on next use";
}

// While the transition runs, A has only had exitStarted and B only onEnter, and the event
// dispatcher is off. Once finished, A exits and is destroyed, B gets enterFinished, and events
// come back on.
TEST_F(SceneStack, TransitionTakesOverBothScenesUntilItFinishes)
{
    auto* a = make("A");
    runScene(a);
    auto* b = make("B");
    log.clear();
    auto* transition = TransitionScene::create(1.0f, b);
    director()->replaceScene(transition);
    step();
    EXPECT_EQ(log, (Log{"A.exitStarted", "B.onEnter"}));
    EXPECT_EQ(director()->getRunningScene(), transition);
    EXPECT_TRUE(a->isRunning());  // both keep running their actions and timers
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());

    log.clear();
    transition->finish();
    step(2);  // the switch timer starts its clock, then fires and the switch follows at once
    EXPECT_EQ(log, (Log{"A.onExit", "B.enterFinished", "A.cleanup", "A destroyed"}));
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    EXPECT_TRUE(b->isVisible());
}

// Pushed, the transition leaves A on the stack uncleaned, so popping later brings A back, which is
// only possible because it was never cleaned up.
TEST_F(SceneStack, PushedTransitionLeavesTheCoveredSceneUncleaned)
{
    auto* a = make("A");
    runScene(a);
    auto* b = make("B");
    auto* transition = TransitionScene::create(1.0f, b);
    director()->pushScene(transition);
    step();
    log.clear();
    transition->finish();
    step(2);
    EXPECT_EQ(log, (Log{"A.onExit", "B.enterFinished"}));
    log.clear();
    director()->popScene();
    step();
    EXPECT_EQ(log, (Log{"B.exitStarted", "B.onExit", "B.cleanup", "B destroyed", "A.onEnter", "A.enterFinished"}));
}

TEST_F(SceneStack, EventsAreDroppedWhileATransitionRuns)
{
    auto* a = make("A");
    runScene(a);
    int touches = 0;
    int customs = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++touches;
        return true;
    };
    EventDispatcher* dispatcher = director()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    dispatcher->addCustomEventListener("custom", [&](EventCustom*) { ++customs; });

    // The transition turns the dispatcher off, so both the touch and the custom event are dropped,
    // not queued. Neither counter moves after the transition ends.
    auto* transition = TransitionScene::create(1.0f, make("B"));
    director()->replaceScene(transition);
    step();
    tap(Vec2(1, 1));
    dispatcher->dispatchCustomEvent("custom");
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(customs, 0);
    transition->finish();
    step(2);
    tap(Vec2(1, 1));
    dispatcher->dispatchCustomEvent("custom");
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(customs, 1);
}

// With no scene running, the fade still completes and brings B in, within the 120 frames that
// stepUntilRunning is given.
TEST_F(SceneStack, TransitionWithNothingRunningStandsInAnEmptyScene)
{
    auto* b = make("B");
    auto* transition = TransitionFade::create(0.5f, b, Color3B::WHITE);
    director()->runWithScene(transition);
    EXPECT_TRUE(stepUntilRunning(b, 120));
    EXPECT_EQ(log, (Log{"B.onEnter", "B.enterFinished"}));
}

// The one-second fade switches visibility at its midpoint. After 1 + 31 frames the veil is nearly
// opaque, B is shown and A is hidden. The loop counts on from those 32 frames until B is the
// running scene, which should take about 60 frames of duration plus two frames to switch.
TEST_F(SceneStack, FadeCoversTheSwitchWithItsColourAndEndsAfterItsDuration)
{
    auto* a = make("A");
    runScene(a);
    auto* b = make("B");
    auto* fade = TransitionFade::create(1.0f, b, Color3B::WHITE);
    director()->replaceScene(fade);
    step();
    ASSERT_EQ(director()->getRunningScene(), fade);
    EXPECT_FALSE(b->isVisible());

    // The veil is the only child the fade adds; it fades in over half the time, then out.
    ASSERT_EQ(fade->getChildrenCount(), 1);
    auto* veil = dynamic_cast<LayerColor*>(fade->getChildren().at(0));
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->getColor(), Color3B::WHITE);
    EXPECT_EQ(veil->getOpacity(), 0);
    step(31);
    EXPECT_GT(veil->getOpacity(), 245);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(a->isVisible());

    int frames = 32;
    while (director()->getRunningScene() != b && frames < 200) {
        step();
        ++frames;
    }
    EXPECT_NEAR(frames, 62, 1) << "about the duration plus two frames";
    EXPECT_EQ(log.back(), "A destroyed");
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
}
