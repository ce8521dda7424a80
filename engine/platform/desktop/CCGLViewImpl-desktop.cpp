/*
 * initWithRect starts SDL's video and events, makes the window and its GL context, turns on
 * vertical sync where it can, and hands the window to a FramePresenter, through which swapBuffers,
 * presentFrame and getBackBufferAge go. pollEvents and waitEvents pass each SDL event to
 * handleEvent, which turns quit and close into windowShouldClose, window events into background
 * and foreground calls, redraw requests and new window sizes, keys into keyboard events, and mouse
 * and finger events into one touch whose owner _pointer and _finger hold from down to up.
 * destroyWindow tears down in reverse order, each step guarded so it can run again from end and
 * the destructor.
 */
#include "platform/desktop/CCGLViewImpl-desktop.h"

#include <new>

#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCEventKeyboard.h"
#include "platform/CCApplication.h"
#include "platform/desktop/FramePresenter.h"
#include "platform/desktop/GLContextWindow.h"

NS_CC_BEGIN

namespace {

// The one touch id the desktop uses: like the phone with multi-touch off.
intptr_t kTouchId = 0;

EventKeyboard::KeyCode keyCodeOf(SDL_Keycode key)
{
    using KeyCode = EventKeyboard::KeyCode;
    // Letters and digits rely on both SDL's keycodes and the engine's KeyCode values running in
    // order: SDLK_c, two past SDLK_a, becomes KEY_A plus 2.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (key - SDLK_0));
    switch (key) {
    case SDLK_ESCAPE: return KeyCode::KEY_ESCAPE;
    case SDLK_AC_BACK: return KeyCode::KEY_BACK;
    case SDLK_BACKSPACE: return KeyCode::KEY_BACKSPACE;
    case SDLK_RETURN: return KeyCode::KEY_ENTER;
    case SDLK_KP_ENTER: return KeyCode::KEY_KP_ENTER;
    case SDLK_SPACE: return KeyCode::KEY_SPACE;
    case SDLK_TAB: return KeyCode::KEY_TAB;
    case SDLK_LEFT: return KeyCode::KEY_LEFT_ARROW;
    case SDLK_RIGHT: return KeyCode::KEY_RIGHT_ARROW;
    case SDLK_UP: return KeyCode::KEY_UP_ARROW;
    case SDLK_DOWN: return KeyCode::KEY_DOWN_ARROW;
    case SDLK_DELETE: return KeyCode::KEY_DELETE;
    case SDLK_HOME: return KeyCode::KEY_HOME;
    case SDLK_END: return KeyCode::KEY_END;
    case SDLK_F1: return KeyCode::KEY_F1;
    // Any other key maps to KEY_NONE, which handleKey drops.
    default: return KeyCode::KEY_NONE;
    }
}

}  // namespace

GLViewImpl* GLViewImpl::create(const std::string& viewName)
{
    Size frame(1334.0f, 750.0f);
    // Without an Application instance the 1334x750 default stays.
    if (Application* application = Application::getInstance()) frame = application->getFrameSizeOption();
    return createWithRect(viewName, Rect(0, 0, frame.width, frame.height));
}

GLViewImpl* GLViewImpl::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor,
                                       bool resizable)
{
    // On a failed init the half-made view is deleted here, and its destructor releases whatever
    // init opened; on success it is autoreleased, so a caller that keeps it must retain it.
    auto* view = new (std::nothrow) GLViewImpl();
    if (view && view->initWithRect(viewName, rect, frameZoomFactor, resizable, false)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

GLViewImpl* GLViewImpl::createWithFullScreen(const std::string& viewName)
{
    auto* view = new (std::nothrow) GLViewImpl();
    // Only the frame's starting size: initWithRect replaces it with the size the desktop gives the
    // fullscreen window.
    if (view && view->initWithRect(viewName, Rect(0, 0, 1334, 750), 1.0f, false, true)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

GLViewImpl::~GLViewImpl() { destroyWindow(); }

bool GLViewImpl::initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor, bool resizable,
                              bool fullscreen)
{
    setViewName(viewName);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("GLViewImpl: cannot open a window, no display (%s)", SDL_GetError());
        return false;
    }
    // Set right after SDL starts, so that when a later step fails, destroyWindow (run by the
    // destructor) still quits the subsystem.
    _videoStarted = true;
    // A zoom of zero or less falls back to 1.
    _frameZoomFactor = frameZoomFactor > 0 ? frameZoomFactor : 1.0f;

    // Landscape only: a tall rectangle is turned on its side.
    int width = static_cast<int>(rect.size.width);
    int height = static_cast<int>(rect.size.height);
    // 750x1334 becomes 1334x750; the emptiness check comes after the swap, so a zero or negative
    // side in either place fails.
    if (height > width) std::swap(width, height);
    if (width <= 0 || height <= 0) {
        log("GLViewImpl: frame %dx%d is empty", width, height);
        return false;
    }

    Uint32 flags = SDL_WINDOW_SHOWN;
    if (resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The window opens at frame size times zoom: 1334x750 at zoom 0.5 gives 667x375.
    const GLContextWindow made = createWindowWithGLContext(
        viewName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(width * _frameZoomFactor),
        static_cast<int>(height * _frameZoomFactor), flags);
    _window = made.window;
    _context = made.context;
    if (!_context) {
        log("GLViewImpl: cannot open a window with OpenGL (%s)", SDL_GetError());
        destroyWindow();
        return false;
    }
    // Swaps wait for the display's refresh, adaptively where the driver can (a late frame is
    // shown at once rather than a whole refresh later). The run loop's own pacing stays as
    // the fallback, and keeps time when a frame is not swapped at all.
    _verticalSync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    // Made only once the context exists, since the presenter looks up what that context offers.
    _presenter = std::make_unique<FramePresenter>(_window);
    // Fullscreen takes the size the desktop gave the window as the frame, not the requested
    // rectangle.
    if (fullscreen) SDL_GetWindowSize(_window, &width, &height);
    setFrameSize(static_cast<float>(width), static_cast<float>(height));
    // The drawable size, which can differ from the window's size in screen units, becomes the size
    // the frame is fitted into.
    followWindowSize();
    return true;
}

void GLViewImpl::destroyWindow()
{
    // Removed first: it watches this window's events and calls entry points of the context deleted
    // below.
    _presenter.reset();
    if (_context) {
        SDL_GL_MakeCurrent(_window, nullptr);
        SDL_GL_DeleteContext(_context);
        _context = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        _videoStarted = false;
    }
}

void GLViewImpl::end()
{
    // Set before teardown, so windowShouldClose reports true once the window is gone.
    _shouldClose = true;
    destroyWindow();
}

void GLViewImpl::swapBuffers()
{
    if (!_window || !_context || !_presenter) return;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    // The whole drawable is reported as redrawn, so the presenter shows the full frame.
    presentFrame({PixelRect{0, 0, width, height}});
}

void GLViewImpl::presentFrame(const std::vector<PixelRect>& redrawn)
{
    if (!_window || !_context || !_presenter) return;
    // A frame the window's new size overtook went out whole as it was; the next one is drawn
    // whole for the new size, even when nothing in the scene changes.
    if (!_presenter->present(redrawn)) Director::getInstance()->setNeedsRedraw();
}

void GLViewImpl::followWindowSize()
{
    if (!_window) return;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    setWindowSize(static_cast<float>(width), static_cast<float>(height));
}

// 0, an unknown age, once the window is gone or was never made.
int GLViewImpl::getBackBufferAge() { return _window && _context && _presenter ? _presenter->backBufferAge() : 0; }

void GLViewImpl::setFrameZoomFactor(float zoomFactor)
{
    // The window is resized to the design screen size times the zoom, and the frame is fitted into
    // the drawable size that results.
    if (zoomFactor <= 0 || !_window) return;
    _frameZoomFactor = zoomFactor;
    SDL_SetWindowSize(_window, static_cast<int>(_screenSize.width * zoomFactor),
                      static_cast<int>(_screenSize.height * zoomFactor));
    followWindowSize();
}

void GLViewImpl::pollEvents()
{
    if (!_window) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

void GLViewImpl::waitEvents(float timeoutSeconds)
{
    if (!_window) return;
    SDL_Event event;
    // 0.25 s becomes 250 ms; a timeout of zero or less gives 0 ms, so the call does not wait.
    // pollEvents then handles whatever else is queued.
    const int timeoutMs = timeoutSeconds > 0.0f ? static_cast<int>(timeoutSeconds * 1000.0f) : 0;
    if (SDL_WaitEventTimeout(&event, timeoutMs)) handleEvent(event);
    pollEvents();
}

void GLViewImpl::handleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT: _shouldClose = true; break;
    case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touchscreens also produce mouse events; the finger events already cover those.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        // Mouse positions are window pixels, which the viewport maps to the scene however the
        // window's size came about (a zoom factor, a window manager).
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            pointerDown(Pointer::MOUSE, 0, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        } else {
            pointerUp(Pointer::MOUSE, 0, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        pointerMove(Pointer::MOUSE, 0, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window.
        const Size window = getWindowSize();
        // At x 0.5 in a window 1334 pixels wide the touch lands at 667.
        const float x = event.tfinger.x * window.width;
        const float y = event.tfinger.y * window.height;
        if (event.type == SDL_FINGERDOWN) pointerDown(Pointer::FINGER, event.tfinger.fingerId, x, y);
        if (event.type == SDL_FINGERMOTION) pointerMove(Pointer::FINGER, event.tfinger.fingerId, x, y);
        if (event.type == SDL_FINGERUP) pointerUp(Pointer::FINGER, event.tfinger.fingerId, x, y);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: handleKey(event.key); break;
    default: break;
    }
}

void GLViewImpl::pointerDown(Pointer source, SDL_FingerID finger, float x, float y)
{
    // While one pointer owns the touch, any other press is ignored, and the ownership checks in
    // move and up then drop the rest of its events.
    if (_pointer != Pointer::NONE) return;  // one touch at a time
    const Rect& viewport = getViewPortRect();
    // An empty viewport accepts presses anywhere; otherwise a press outside it starts no touch,
    // and its moves and release are dropped too.
    if (!viewport.size.equals(Size(0, 0)) && !viewport.containsPoint(Vec2(x, y))) return;
    _pointer = source;
    _finger = finger;
    handleTouchesBegin(1, &kTouchId, &x, &y);
}

void GLViewImpl::pointerMove(Pointer source, SDL_FingerID finger, float x, float y)
{
    // Mouse motion with no button down is dropped here, since _pointer is NONE.
    if (_pointer != source || (source == Pointer::FINGER && finger != _finger)) return;
    handleTouchesMove(1, &kTouchId, &x, &y);
}

void GLViewImpl::pointerUp(Pointer source, SDL_FingerID finger, float x, float y)
{
    if (_pointer != source || (source == Pointer::FINGER && finger != _finger)) return;
    _pointer = Pointer::NONE;
    handleTouchesEnd(1, &kTouchId, &x, &y);
}

void GLViewImpl::handleKey(const SDL_KeyboardEvent& key)
{
    // Auto-repeat is dropped, so a held key gives one press and one release.
    if (key.repeat) return;
    const EventKeyboard::KeyCode code = keyCodeOf(key.keysym.sym);
    if (code == EventKeyboard::KeyCode::KEY_NONE) return;
    handleKeyEvent(code, key.type == SDL_KEYDOWN);
}

void GLViewImpl::handleWindowEvent(const SDL_WindowEvent& window)
{
    Application* application = Application::getInstance();
    switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE: _shouldClose = true; break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // _minimised keeps repeated minimise events from sending background twice, and a restore
        // from maximised from sending foreground.
        if (!_minimised && application) application->applicationDidEnterBackground();
        _minimised = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (_minimised && application) application->applicationWillEnterForeground();
        _minimised = false;
        Director::getInstance()->setNeedsRedraw();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The scene follows the window: the frame is fitted into it anew.
        followWindowSize();
        // The scene is drawn anew for the new size even when nothing in it changed.
        Director::getInstance()->setNeedsRedraw();
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        // The window system may have lost what the window showed.
        Director::getInstance()->setNeedsRedraw();
        break;
    default: break;
    }
}

NS_CC_END
