/*
 * Drives the director frame by frame through the test harness. The tests cover the order of
 * update, scene change and draw, autorelease draining, delta-time rules, pause, functions from
 * other threads and the notification node. The Resolution tests start and stop the harness per
 * case with a frame size, design size and policy. They then check the win size, visible rectangle,
 * view scale and how pixel touches map to world points.
 */
#include <string>
#include <thread>
#include <vector>

#include "platform/HeadlessGLView.h"
#include "support/Counted.h"
#include "support/TestHarness.h"

using namespace cocos2d;

namespace {

using Log = std::vector<std::string>;

class DirectorFrame : public kz::test::EngineTest {
protected:
    // Filled by the listeners of one test; each test gets a fresh fixture, so it starts empty.
    Log log;
};

using Counted = kz_test::Counted<Ref>;

}  // namespace

TEST_F(DirectorFrame, UpdateRunsBetweenItsEventsThenTheSceneChangesThenItIsDrawn)
{
    auto* a = Scene::create();
    runScene(a);
    EventDispatcher* dispatcher = director()->getEventDispatcher();
    for (const char* name : {Director::EVENT_BEFORE_UPDATE, Director::EVENT_AFTER_UPDATE, Director::EVENT_AFTER_VISIT,
                             Director::EVENT_AFTER_DRAW}) {
        dispatcher->addCustomEventListener(name, [this, name](EventCustom*) {
            // The " B" suffix shows which scene was running when each event fired.
            log.push_back(std::string(name) + (director()->getRunningScene()->getName().empty() ? "" : " B"));
        });
    }
    // The timer replaces the scene from inside the update, and scene B is already running by that
    // frame's visit.
    a->schedule(
        [this](float) {
            log.push_back("timer");
            auto* b = Scene::create();
            b->setName("B");
            director()->replaceScene(b);
        },
        "switch");
    step(2);  // the timer's clock starts in the first frame
    // Frame 1 logs the four events without the timer. In frame 2 the timer fires between
    // before_update and after_update, and visit and draw already see B.
    EXPECT_EQ(log, (Log{"director_before_update", "director_after_update", "director_after_visit",
                        "director_after_draw", "director_before_update", "timer", "director_after_update",
                        "director_after_visit B", "director_after_draw B"}));
}

TEST_F(DirectorFrame, AutoreleasedObjectsGoWhenTheFrameEnds)
{
    int destroyed = 0;
    (new Counted(&destroyed))->autorelease();
    auto* kept = new Counted(&destroyed);
    kept->autorelease();
    // Draining the pool drops the autorelease reference and leaves this retain, so the object
    // survives the frame.
    kept->retain();
    EXPECT_EQ(destroyed, 0);
    step();
    EXPECT_EQ(destroyed, 1);
    kept->release();
    // The last release destroys it at once, without waiting for a frame.
    EXPECT_EQ(destroyed, 2);
}

TEST_F(DirectorFrame, DeltaTimeIsZeroAfterStartAndResumeAndLongFramesCountAsOne)
{
    runScene(Scene::create());
    EXPECT_EQ(director()->getDeltaTime(), 0.0f);  // the first frame after runWithScene
    step(1, 0.05f);
    // The elapsed time handed to the frame becomes its delta.
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), 0.05f);
    step(1, 30.0f);  // a stall: taken as one frame of the animation interval
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), director()->getAnimationInterval());
    // A negative elapsed time gives a zero delta.
    step(1, -1.0f);
    EXPECT_EQ(director()->getDeltaTime(), 0.0f);

    director()->stopAnimation();
    // After stopAnimation the director is invalid until startAnimation. The first frame after
    // starting again gets a zero delta, like the first frame after runWithScene.
    EXPECT_FALSE(director()->isValid());
    director()->startAnimation();
    step(1, 0.05f);
    EXPECT_EQ(director()->getDeltaTime(), 0.0f);

    director()->pause();
    director()->resume();
    step(1, 0.05f);
    // Pausing and resuming also zero the next delta, so the paused span is not counted.
    EXPECT_EQ(director()->getDeltaTime(), 0.0f);
}

TEST_F(DirectorFrame, PauseStopsTheSchedulerButInputStillArrives)
{
    auto* scene = Scene::create();
    runScene(scene);
    int ticks = 0;
    int touches = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++touches;
        return false;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    // The first frame starts the schedule's clock and the second ticks once.
    step(2);
    EXPECT_EQ(ticks, 1);

    director()->pause();
    // Pausing lowers the frame rate to four frames a second, an interval of 0.25 s; resume
    // restores 1/60.
    EXPECT_FLOAT_EQ(director()->getAnimationInterval(), 0.25f);
    const unsigned int framesBefore = director()->getTotalFrames();
    step(5);
    tap(Vec2(3, 3));
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(touches, 1);
    // Frames are still counted while paused; only the scheduler stops.
    EXPECT_EQ(director()->getTotalFrames(), framesBefore + 5);  // still drawing

    director()->resume();
    EXPECT_FLOAT_EQ(director()->getAnimationInterval(), 1.0f / 60.0f);
    step(2);
    // Two more frames give two more ticks after resume, 1 + 2 = 3.
    EXPECT_EQ(ticks, 3);
}

TEST_F(DirectorFrame, FunctionsFromOtherThreadsRunOnTheMainThreadInTheNextFrame)
{
    runScene(Scene::create());
    const std::thread::id mainThread = std::this_thread::get_id();
    bool ran = false;
    bool onMainThread = false;
    std::thread worker([&] {
        director()->getScheduler()->performFunctionInCocosThread([&] {
            ran = true;
            onMainThread = std::this_thread::get_id() == mainThread;
        });
    });
    worker.join();
    // Joining the worker guarantees the function was queued, yet it must not run before the next
    // frame.
    EXPECT_FALSE(ran);
    step();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(onMainThread);
}

TEST_F(DirectorFrame, NotificationNodeIsRunningAndDrawnAboveEveryScene)
{
    runScene(Scene::create());
    auto* overlay = Node::create();
    overlay->retain();
    // Setting the node runs it at once, before any frame and with whatever scene is running.
    director()->setNotificationNode(overlay);
    EXPECT_TRUE(overlay->isRunning());
    director()->replaceScene(Scene::create());
    step();
    EXPECT_TRUE(overlay->isRunning());
    director()->setNotificationNode(nullptr);
    // Clearing it stops the node. The test's own retain keeps the node alive until the release
    // below.
    EXPECT_FALSE(overlay->isRunning());
    overlay->release();
}

// ---------------------------------------------------------------------------------------------

namespace {

// Each case holds the harness inputs (frame, design, policy) and the expected win size, visible
// size, origin and view scale.
struct ResolutionCase {
    const char* name;
    Size frame;
    Size design;
    ResolutionPolicy policy;
    Size winSize;
    Size visibleSize;
    Vec2 visibleOrigin;
    float scaleX, scaleY;
};

class Resolution : public ::testing::Test {
protected:
    // Stops the harness even when an assertion ends the test early.
    void TearDown() override { kz::test::Harness::stop(); }
};

}  // namespace

TEST_F(Resolution, DesignResolutionGivesWinAndVisibleSizes)
{
    // Worked NO_BORDER case: scale = max(1000/800, 500/600) = 1.25. The visible height is 500 /
    // 1.25 = 400 and the origin y is (600 - 400) / 2 = 100. SHOW_ALL takes the smaller ratio,
    // 500/600. FIXED_HEIGHT keeps that ratio and widens the design to 1000 / (500/600) = 1200.
    // FIXED_WIDTH keeps 1.25 and gives a height of 500 / 1.25 = 400.
    const std::vector<ResolutionCase> cases = {
        {"design equals frame",
         {1334, 750},
         {1334, 750},
         ResolutionPolicy::NO_BORDER,
         {1334, 750},
         {1334, 750},
         {0, 0},
         1,
         1},
        {"no border crops the longer side",
         {1000, 500},
         {800, 600},
         ResolutionPolicy::NO_BORDER,
         {800, 600},
         {800, 400},
         {0, 100},
         1.25f,
         1.25f},
        {"show all keeps everything",
         {1000, 500},
         {800, 600},
         ResolutionPolicy::SHOW_ALL,
         {800, 600},
         {800, 600},
         {0, 0},
         500.0f / 600.0f,
         500.0f / 600.0f},
        {"exact fit stretches",
         {1000, 500},
         {800, 600},
         ResolutionPolicy::EXACT_FIT,
         {800, 600},
         {800, 600},
         {0, 0},
         1.25f,
         500.0f / 600.0f},
        {"fixed height widens the design",
         {1000, 500},
         {800, 600},
         ResolutionPolicy::FIXED_HEIGHT,
         {1200, 600},
         {1200, 600},
         {0, 0},
         500.0f / 600.0f,
         500.0f / 600.0f},
        {"fixed width",
         {1000, 500},
         {800, 600},
         ResolutionPolicy::FIXED_WIDTH,
         {800, 400},
         {800, 400},
         {0, 0},
         1.25f,
         1.25f},
    };
    for (const ResolutionCase& c : cases) {
        SCOPED_TRACE(c.name);
        kz::test::Harness::Options options;
        options.frameSize = c.frame;
        options.designSize = c.design;
        options.policy = c.policy;
        kz::test::Harness::start(options);
        Director* director = Director::getInstance();
        EXPECT_TRUE(director->getWinSize().equals(c.winSize));
        EXPECT_NEAR(director->getVisibleSize().width, c.visibleSize.width, 1e-3);
        EXPECT_NEAR(director->getVisibleSize().height, c.visibleSize.height, 1e-3);
        EXPECT_NEAR(director->getVisibleOrigin().x, c.visibleOrigin.x, 1e-3);
        EXPECT_NEAR(director->getVisibleOrigin().y, c.visibleOrigin.y, 1e-3);
        EXPECT_NEAR(director->getOpenGLView()->getScaleX(), c.scaleX, 1e-5);
        EXPECT_NEAR(director->getOpenGLView()->getScaleY(), c.scaleY, 1e-5);
        // Each case stops its own harness so that the next start begins fresh.
        kz::test::Harness::stop();
    }
}

TEST_F(Resolution, FramePixelTouchesArriveInWorldPointsWithYUp)
{
    kz::test::Harness::Options options;
    options.frameSize = Size(1000, 500);
    options.designSize = Size(800, 600);
    kz::test::Harness::start(options);  // NO_BORDER: scale 1.25, 125 pixels cropped top and bottom
    Director* director = Director::getInstance();
    auto* scene = Scene::create();
    kz::test::Harness::runScene(scene);

    std::vector<Vec2> began, moved;
    Vec2 delta;
    int id = -1;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        began.push_back(touch->getLocation());
        id = touch->getID();
        return true;
    };
    listener->onTouchMoved = [&](Touch* touch, Event*) {
        moved.push_back(touch->getLocation());
        delta = touch->getDelta();
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);

    kz::test::Harness::touchBeganPixels(500, 250, 77);
    kz::test::Harness::touchMovedPixels(0, 0, 77);
    kz::test::Harness::touchMovedPixels(0, 0, 12);  // a touch that never began is ignored
    kz::test::Harness::touchEndedPixels(0, 0, 77);
    ASSERT_EQ(began.size(), 1u);
    // Pixel (500, 250) becomes 500 / 1.25 = 400 across. It is 500 - 250 = 250 pixels above the
    // bottom, so y = 250 / 1.25 + 100 = 300.
    EXPECT_TRUE(began[0].equals(Vec2(400, 300)));
    ASSERT_EQ(moved.size(), 1u);
    // Pixel (0, 0) is 500 pixels above the bottom, so y = 500 / 1.25 + 100 = 500.
    EXPECT_TRUE(moved[0].equals(Vec2(0, 500)));  // the frame's top edge is 100 points below the design's
    // The delta runs from (400, 300) to (0, 500), which is (-400, 200).
    EXPECT_TRUE(delta.equals(Vec2(-400, 200)));
    EXPECT_EQ(id, 0);  // engine touch ids count from 0, whatever the platform's

    // The harness's world-point helpers land on the same spots.
    began.clear();
    kz::test::Harness::tap(Vec2(123, 456));
    ASSERT_EQ(began.size(), 1u);
    EXPECT_NEAR(began[0].x, 123, 1e-3);
    EXPECT_NEAR(began[0].y, 456, 1e-3);
}

TEST_F(Resolution, AWindowOfAnotherSizeShowsTheWholeFrameFittedAndTouchesFollow)
{
    // The game's set-up: the design is the frame, without borders. The window is then given
    // other sizes, as a window manager does.
    kz::test::Harness::Options options;
    options.frameSize = Size(1334, 750);
    kz::test::Harness::start(options);
    Director* director = Director::getInstance();
    auto* scene = Scene::create();
    kz::test::Harness::runScene(scene);
    std::vector<Vec2> began;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        began.push_back(touch->getLocation());
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);

    const struct {
        const char* name;
        Size window;
        Rect viewport;  // where the frame shows, window pixels
    } cases[] = {
        {"taller: bars above and below", {1400, 800}, {0, 6, 1400, 788}},
        {"wider: bars left and right", {2000, 750}, {333, 0, 1334, 750}},
        {"smaller", {667, 375}, {0, 0, 667, 375}},
        {"back to the frame", {1334, 750}, {0, 0, 1334, 750}},
    };
    // Worked wider case: scale = min(2000/1334, 750/750) = 1, so the frame shows at 1334 wide,
    // starting (2000 - 1334) / 2 = 333 pixels in.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        director->getOpenGLView()->setWindowSize(c.window.width, c.window.height);
        const Rect& viewport = director->getOpenGLView()->getViewPortRect();
        EXPECT_TRUE(viewport.equals(c.viewport)) << viewport.origin.x << "," << viewport.origin.y << " "
                                                 << viewport.size.width << "x" << viewport.size.height;
        // The scene keeps its size and all of it stays visible.
        EXPECT_TRUE(director->getWinSize().equals(Size(1334, 750)));
        EXPECT_TRUE(director->getVisibleSize().equals(Size(1334, 750)));
        EXPECT_TRUE(director->getVisibleOrigin().equals(Vec2::ZERO));
        // A touch at the frame's top-left corner in the window is the scene's top-left corner.
        began.clear();
        // The viewport's origin in window pixels is the frame's top-left corner, so in points it
        // is (0, 750).
        kz::test::Harness::touchBeganPixels(c.viewport.origin.x, c.viewport.origin.y);
        kz::test::Harness::touchEndedPixels(c.viewport.origin.x, c.viewport.origin.y);
        ASSERT_EQ(began.size(), 1u);
        EXPECT_NEAR(began[0].x, 0, 1e-2);
        EXPECT_NEAR(began[0].y, 750, 1e-2);
    }
}

TEST_F(Resolution, ContentScaleFactorScalesPixelsOnly)
{
    kz::test::Harness::Options options;
    options.frameSize = Size(1024, 768);
    options.contentScaleFactor = 2.0f;
    kz::test::Harness::start(options);
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getContentScaleFactor(), 2.0f);
    EXPECT_TRUE(director->getWinSize().equals(Size(1024, 768)));
    // Pixels are points times the factor: 1024 x 2 = 2048 and 768 x 2 = 1536.
    EXPECT_TRUE(director->getWinSizeInPixels().equals(Size(2048, 1536)));
    EXPECT_TRUE(director->getVisibleSize().equals(Size(1024, 768)));
    director->setContentScaleFactor(0.0f);  // refused
    EXPECT_EQ(director->getContentScaleFactor(), 2.0f);
}
