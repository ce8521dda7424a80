// The desktop run loop (Application::run) with a real window under SDL_VIDEODRIVER=offscreen,
// driven by window events pushed into SDL's queue as a window system would send them.
#include <SDL.h>
#include <epoxy/gl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cocos2d.h"
#include "platform/desktop/CCGLViewImpl-desktop.h"
#include "support/GLRequirement.h"
#include "support/TestHarness.h"

using namespace cocos2d;

namespace {

void pushWindowEvent(Uint8 windowEvent)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    SDL_PushEvent(&event);
}

// Ends the process when the run loop does not come back: a loop that stopped reading events
// would otherwise hang the test program for good.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : _thread([this, limit] {
              std::unique_lock<std::mutex> lock(_mutex);
              if (!_done.wait_for(lock, limit, [this] { return _finished; })) {
                  std::fprintf(stderr, "the run loop never returned: window events are not read\n");
                  std::_Exit(1);
              }
          })
    {}
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _finished = true;
        }
        _done.notify_one();
        _thread.join();
    }

private:
    std::mutex _mutex;
    std::condition_variable _done;
    bool _finished = false;
    std::thread _thread;
};

// An application like the game's: it stops the animation in the background and starts it again
// in the foreground. It minimises itself after a few frames; the "window system" restores it a
// little later, minimises it again and then closes it while it is minimised.
class MinimisingApp : public Application {
public:
    bool applicationDidFinishLaunching() override
    {
        GLView* view = GLViewImpl::createWithRect("run loop", Rect(0, 0, 64, 32));
        if (!view) return false;
        hadWindow = true;
        Director* director = Director::getInstance();
        director->setOpenGLView(view);
        auto* scene = Scene::create();
        scene->schedule([this](float) { onTick(); }, "tick");
        director->runWithScene(scene);
        return true;
    }

    void applicationDidEnterBackground() override
    {
        Director::getInstance()->stopAnimation();
        ++backgrounds;
        ticksAtBackground = ticks;
        framesAtBackground = Director::getInstance()->getTotalFrames();
        // The window system answers a little later, while the loop has nothing to draw.
        later(backgrounds == 1 ? SDL_WINDOWEVENT_RESTORED : SDL_WINDOWEVENT_CLOSE);
    }

    void applicationWillEnterForeground() override
    {
        ++foregrounds;
        ticksWhileMinimised = ticks - ticksAtBackground;
        framesWhileMinimised = Director::getInstance()->getTotalFrames() - framesAtBackground;
        Director::getInstance()->startAnimation();
    }

    ~MinimisingApp() override
    {
        for (std::thread& thread : _senders) thread.join();
    }

    bool hadWindow = false;
    int ticks = 0;
    int backgrounds = 0;
    int foregrounds = 0;
    int ticksAtBackground = 0;
    int ticksWhileMinimised = -1;
    unsigned int framesAtBackground = 0;
    unsigned int framesWhileMinimised = 1;
    int ticksAfterRestore = 0;

private:
    void onTick()
    {
        ++ticks;
        if (foregrounds > 0) ++ticksAfterRestore;
        if ((backgrounds == 0 && ticks == 5) || (foregrounds == 1 && backgrounds == 1 && ticksAfterRestore == 5)) {
            pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        }
    }

    void later(Uint8 windowEvent)
    {
        _senders.emplace_back([windowEvent] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            pushWindowEvent(windowEvent);
        });
    }

    std::vector<std::thread> _senders;
};

}  // namespace

TEST(RunLoop, KeepsReadingWindowEventsWhileMinimisedAndResumesOrClosesFromThere)
{
    // No Director of an earlier test may hold the view or scene.
    kz::test::Harness::stop();
    Watchdog watchdog(std::chrono::seconds(20));
    MinimisingApp app;
    const int status = app.run();
    KZ_SKIP_OR_FAIL_WITHOUT_GL(app.hadWindow);

    EXPECT_EQ(status, 0);
    EXPECT_EQ(app.backgrounds, 2);
    EXPECT_EQ(app.foregrounds, 1);
    // Minimised, the game neither ran nor drew; restored, it went on.
    EXPECT_EQ(app.ticksWhileMinimised, 0);
    EXPECT_EQ(app.framesWhileMinimised, 0u);
    EXPECT_GE(app.ticksAfterRestore, 5);
}

TEST(RunLoop, TheWindowGetsTheColourDepthAndStencilBitsAsked)
{
    kz::test::Harness::stop();
    const GLContextAttrs saved = GLView::getGLContextAttrs();
    GLContextAttrs wanted = {8, 8, 8, 8, 24, 8, 0};
    GLView::setGLContextAttrs(wanted);
    GLViewImpl* view = GLViewImpl::createWithRect("attributes", Rect(0, 0, 32, 16));
    GLContextAttrs restore = saved;
    GLView::setGLContextAttrs(restore);
    KZ_SKIP_OR_FAIL_WITHOUT_GL(view != nullptr);
    view->retain();

    GLint bits[6] = {};
    const GLenum names[6] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS, GL_DEPTH_BITS, GL_STENCIL_BITS};
    const int expected[6] = {8, 8, 8, 8, 24, 8};
    for (int i = 0; i < 6; ++i) {
        glGetIntegerv(names[i], &bits[i]);
        EXPECT_GE(bits[i], expected[i]) << "attribute " << i;
    }
    view->end();
    view->release();
}
