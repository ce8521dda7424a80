/*
 * Keeps one Director per test and tracks its state in file-level flags. start() ends any earlier
 * Director, builds a GL window or a headless view, and records whether frames must be finished;
 * stop() ends the Director. Frames advance through step(), which runScene, screenshot and
 * stepUntilRunning all use. Touch helpers convert world points to frame pixels and call the view's
 * handlers directly, and keys go through handleKeyEvent, so input takes effect between frames.
 */
#include "support/TestHarness.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/HeadlessGLView.h"
#include "platform/desktop/CCGLViewImpl-desktop.h"
#include "renderer/CCScreenCapture.h"

using namespace cocos2d;

namespace kz {
namespace test {

namespace {
bool s_started = false;
// Set from both options.gl and options.finishFrames, and read by step().
bool s_finishFrames = false;

// Ends whatever Director exists; the next getInstance() makes a new one.
void endDirector()
{
    // end() only marks the Director for teardown. The mainLoop call carries the teardown out, and
    // clearing the pool releases the objects it autoreleased.
    Director::getInstance()->end();
    Director::getInstance()->mainLoop(0.0f);
    PoolManager::getInstance()->getCurrentPool()->clear();
}
}  // namespace

void Harness::start(const Options& options)
{
    if (s_started) stop();
    // Runs even when the harness was not started, so a Director left by other code is ended too.
    endDirector();
    Director* director = Director::getInstance();
    GLView* view = nullptr;
    if (options.gl) {
        view = GLViewImpl::createWithRect("test", Rect(0, 0, options.frameSize.width, options.frameSize.height));
        if (!view) log("Harness: no GL window here, drawing nothing");
    }
    // The headless view is the fallback, so a test that asks for GL still runs when no window can
    // be made.
    if (!view) view = HeadlessGLView::create(options.frameSize);
    // A zero or negative design size falls back to the frame size. With frame 64 x 32 and the
    // default design, the design is 64 x 32.
    const Size design =
        (options.designSize.width > 0 && options.designSize.height > 0) ? options.designSize : options.frameSize;
    director->setOpenGLView(view);
    view->setDesignResolutionSize(design.width, design.height, options.policy);
    director->setContentScaleFactor(options.contentScaleFactor);
    director->setAnimationInterval(options.animationInterval);
    s_finishFrames = options.gl && options.finishFrames;
    s_started = true;
}

void Harness::stop()
{
    endDirector();
    s_started = false;
}

bool Harness::isStarted() { return s_started; }

bool Harness::isDrawing() { return s_started && director()->getRenderer()->isDrawingPixels(); }

Image* Harness::screenshot()
{
    Image* shot = nullptr;
    // Retained inside the callback, so the image survives the pool drain at the end of the frame.
    // If the callback never gets an image, shot stays null.
    utils::captureScreen([&shot](Image* image) {
        if (!image) return;
        image->retain();
        shot = image;
    });
    step(1, 0.0f);
    // Autoreleased only now: the frame drains the pool at its end.
    if (shot) shot->autorelease();
    return shot;
}

Color4B Harness::pixelAt(Image* image, int x, int y)
{
    // A null image or a point outside it gives transparent black instead of a read past the
    // buffer.
    if (!image || x < 0 || y < 0 || x >= image->getWidth() || y >= image->getHeight()) return Color4B(0, 0, 0, 0);
    // Assumes 4-byte RGBA pixels. Pixel (2, 1) of a 64-wide image starts at byte (1 * 64 + 2) * 4
    // = 264.
    const unsigned char* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Harness::runScene(Scene* scene)
{
    director()->runWithScene(scene);
    step(1);
}

void Harness::step(int frames, float dt)
{
    for (int i = 0; i < frames; ++i) {
        director()->mainLoop(dt);
        // The context check keeps glFinish from running when GL was asked for but only the
        // headless view came up.
        if (s_finishFrames && SDL_GL_GetCurrentContext() != nullptr) glFinish();
    }
}

bool Harness::stepUntilRunning(Scene* scene, int maxFrames, float dt)
{
    // The scene is checked before each step, so nothing is stepped when the scene already runs.
    // With maxFrames 0 the call only reports.
    for (int i = 0; i < maxFrames && director()->getRunningScene() != scene; ++i) step(1, dt);
    return director()->getRunningScene() == scene;
}

Vec2 Harness::worldToPixels(const Vec2& world)
{
    GLView* glView = view();
    const Vec2 inView = director()->convertToUI(world);
    const Rect& viewport = glView->getViewPortRect();
    // convertToUI flips y to point down. Scaling then adds the viewport origin. With scale 1,
    // origin (0, 0) and a 750-high design, world (100, 200) maps to (100, 550).
    return Vec2(inView.x * glView->getScaleX() + viewport.origin.x, inView.y * glView->getScaleY() + viewport.origin.y);
}

namespace {
using TouchHandler = void (GLView::*)(int, intptr_t[], float[], float[]);

// Passes one touch as one-element arrays to the handler picked by member pointer, so all eight
// touch helpers share this code.
void sendTouch(TouchHandler handler, float x, float y, intptr_t id) { (Harness::view()->*handler)(1, &id, &x, &y); }

void sendTouchAt(TouchHandler handler, const Vec2& world, intptr_t id)
{
    const Vec2 pixels = Harness::worldToPixels(world);
    sendTouch(handler, pixels.x, pixels.y, id);
}
}  // namespace

void Harness::touchBeganPixels(float x, float y, intptr_t id) { sendTouch(&GLView::handleTouchesBegin, x, y, id); }
void Harness::touchMovedPixels(float x, float y, intptr_t id) { sendTouch(&GLView::handleTouchesMove, x, y, id); }
void Harness::touchEndedPixels(float x, float y, intptr_t id) { sendTouch(&GLView::handleTouchesEnd, x, y, id); }
void Harness::touchCancelledPixels(float x, float y, intptr_t id) { sendTouch(&GLView::handleTouchesCancel, x, y, id); }

void Harness::touchBegan(const Vec2& world, intptr_t id) { sendTouchAt(&GLView::handleTouchesBegin, world, id); }
void Harness::touchMoved(const Vec2& world, intptr_t id) { sendTouchAt(&GLView::handleTouchesMove, world, id); }
void Harness::touchEnded(const Vec2& world, intptr_t id) { sendTouchAt(&GLView::handleTouchesEnd, world, id); }
void Harness::touchCancelled(const Vec2& world, intptr_t id) { sendTouchAt(&GLView::handleTouchesCancel, world, id); }

void Harness::tap(const Vec2& world, intptr_t id)
{
    touchBegan(world, id);
    touchEnded(world, id);
}

void Harness::drag(const Vec2& from, const Vec2& to, int moves, intptr_t id)
{
    touchBegan(from, id);
    for (int i = 1; i <= moves; ++i) {
        // t runs from 1/moves up to 1, so the last move lands exactly on `to`. With moves 4 the
        // points sit at 25, 50, 75 and 100 percent; with moves 0 only began and ended are sent.
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        touchMoved(from + (to - from) * t, id);
    }
    touchEnded(to, id);
}

void Harness::pressKey(EventKeyboard::KeyCode keyCode)
{
    // Down and up are sent in the same call, with no frame between them.
    view()->handleKeyEvent(keyCode, true);
    view()->handleKeyEvent(keyCode, false);
}

}  // namespace test
}  // namespace kz
