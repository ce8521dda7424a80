#pragma once
// The engine test harness.
//
// Every test that needs the engine starts a fresh Director on a headless view, drives it frame by
// frame with a fixed dt, feeds it touches and keys, and takes it down again so the next test
// starts from nothing:
//
//     class MyTest : public kz::test::EngineTest {};          // fixture: start in SetUp, stop in TearDown
//     TEST_F(MyTest, Something) {
//         auto* scene = cocos2d::Scene::create();
//         runScene(scene);                                     // runWithScene + one frame
//         step(30);                                            // 30 frames of 1/60 s
//         tap({100, 200});                                     // touch began + ended, world points
//         pressBack();                                         // the back key, pressed and released
//     }
//
// Without the fixture: kz::test::Harness::start(options) ... Harness::stop().
//
// Coordinates: "world" points are design-resolution points with y up (what Touch::getLocation()
// returns); "pixel" coordinates are frame pixels with y down, as the platform reports them.
// Input is delivered at once, between frames: the next frame's updates see its effects, as in a
// real frame where input is polled before the scheduler runs.
//
// Extending: add fields to Harness::Options and handle them in Harness::start(); keep every
// option's default such that existing tests keep their meaning.
#include <gtest/gtest.h>

#include <cstdint>

#include "cocos2d.h"
#include "support/GLRequirement.h"

namespace kz {
namespace test {

class Harness {
public:
    struct Options {
        cocos2d::Size frameSize{1334.0f, 750.0f};
        // Zero means "same as the frame".
        cocos2d::Size designSize{0.0f, 0.0f};
        ResolutionPolicy policy = ResolutionPolicy::NO_BORDER;
        float contentScaleFactor = 1.0f;
        float animationInterval = 1.0f / 60.0f;
        // Draw for real: an SDL window with a GL context (SDL_VIDEODRIVER=offscreen in tests) instead
        // of the headless view. Keep such tests few and their frames small: llvmpipe is slow.
        bool gl = false;
        // With GL, every step() waits for the driver to finish the frame (glFinish) before it
        // returns, so that a benchmark's frame time includes the driver's work and not only
        // the queueing of it.
        bool finishFrames = false;
    };

    // Starts a fresh Director on a headless view (ending any Director left over).
    static void start(const Options& options);
    static void start() { start(Options()); }
    // Ends the Director and everything it runs; autoreleased objects are released.
    static void stop();
    static bool isStarted();
    // True when the harness draws with GL (started with Options::gl and a context could be made).
    static bool isDrawing();

    static cocos2d::Director* director() { return cocos2d::Director::getInstance(); }
    static cocos2d::GLView* view() { return director()->getOpenGLView(); }

    // runWithScene, then one frame so the scene is running when this returns.
    static void runScene(cocos2d::Scene* scene);
    // Frames of a fixed dt (seconds).
    static void step(int frames = 1, float dt = 1.0f / 60.0f);
    // Steps until the running scene is `scene` or maxFrames have passed; true if it is.
    static bool stepUntilRunning(cocos2d::Scene* scene, int maxFrames = 600, float dt = 1.0f / 60.0f);

    // Touches at world points (design points, y up).
    static void touchBegan(const cocos2d::Vec2& world, intptr_t id = 0);
    static void touchMoved(const cocos2d::Vec2& world, intptr_t id = 0);
    static void touchEnded(const cocos2d::Vec2& world, intptr_t id = 0);
    static void touchCancelled(const cocos2d::Vec2& world, intptr_t id = 0);
    static void tap(const cocos2d::Vec2& world, intptr_t id = 0);
    // Began at `from`, `moves` evenly spaced moves ending at `to`, ended at `to`.
    static void drag(const cocos2d::Vec2& from, const cocos2d::Vec2& to, int moves = 4, intptr_t id = 0);

    // Touches at frame pixels (y down), as the platform reports them.
    static void touchBeganPixels(float x, float y, intptr_t id = 0);
    static void touchMovedPixels(float x, float y, intptr_t id = 0);
    static void touchEndedPixels(float x, float y, intptr_t id = 0);
    static void touchCancelledPixels(float x, float y, intptr_t id = 0);

    static cocos2d::Vec2 worldToPixels(const cocos2d::Vec2& world);

    // Draws one frame (dt 0) and returns its pixels, rows top first (autoreleased); null without GL.
    static cocos2d::Image* screenshot();
    // The colour of one pixel (x right, y down) of a screenshot; transparent black outside it.
    static cocos2d::Color4B pixelAt(cocos2d::Image* image, int x, int y);

    // A key pressed and released.
    static void pressKey(cocos2d::EventKeyboard::KeyCode keyCode);
    static void pressBack() { pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK); }
};

// A GoogleTest fixture that starts the harness before each test and stops it after.
// Override options() to change the frame size or design resolution.
class EngineTest : public ::testing::Test, public Harness {
protected:
    virtual Harness::Options options() const { return Harness::Options(); }
    void SetUp() override { Harness::start(options()); }
    void TearDown() override { Harness::stop(); }
};

// A fixture that draws for real, in a small window of `frame` pixels under
// SDL_VIDEODRIVER=offscreen; the test is skipped where no GL context can be made (and fails
// with KZ_REQUIRE_GL set). Keep the window small: llvmpipe draws every pixel in software.
class PixelTest : public EngineTest {
protected:
    explicit PixelTest(const cocos2d::Size& frame = cocos2d::Size(64.0f, 32.0f)) : _frame(frame) {}
    Harness::Options options() const override
    {
        Harness::Options o;
        o.frameSize = _frame;
        o.gl = true;
        return o;
    }
    void SetUp() override
    {
        EngineTest::SetUp();
        KZ_SKIP_OR_FAIL_WITHOUT_GL(isDrawing());
    }

private:
    cocos2d::Size _frame;
};

}  // namespace test
}  // namespace kz
