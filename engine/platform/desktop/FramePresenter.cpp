#include "platform/desktop/FramePresenter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "base/CCConsole.h"
#include "renderer/DamageRegion.h"

namespace cocos2d {

namespace {

// Values from the GLX and EGL headers, which are not included here.
constexpr int kGLXBackBufferAge = 0x20F4;
constexpr int kGLXScreen = 0x800C;
constexpr int kEGLExtensions = 0x3055;
constexpr int kEGLDraw = 0x3059;
constexpr int kEGLBufferAge = 0x313D;

// What one copy to the window costs beyond its pixels, in pixels copied.
constexpr double kCopyCostPixels = 512.0 * 512.0;

template <typename Function>
bool lookUp(const char* name, Function* function)
{
    *function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
    return *function != nullptr;
}

// A whole word of a space-separated extension list.
bool listsExtension(const char* extensions, const char* name)
{
    if (!extensions) return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name)) {
        const bool starts = at == extensions || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

// Mesa's software rasterizers, which draw into memory the window system then copies.
bool drawsInSoftware()
{
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast"}) {
        if (std::strstr(renderer, name)) return true;
    }
    return false;
}

}  // namespace

FramePresenter::FramePresenter(SDL_Window* window) : _window(window)
{
    // The driver tells which window system API SDL made the context with; entry points looked up
    // through the other one may be stubs that only look valid.
    const char* driver = SDL_GetCurrentVideoDriver();
    const auto driverIs = [driver](const char* name) { return driver && std::strcmp(driver, name) == 0; };
    if (driverIs("offscreen")) {
        _method = Method::KEPT_BUFFER;
    } else if (driverIs("x11") && !SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) {
        _method = findGLX();
    } else if (driverIs("wayland") || driverIs("kmsdrm") || driverIs("x11")) {
        if (findEGL()) _method = Method::EGL_AGE;
    }
    static const char* const names[] = {"a swap (back buffer of unknown content)", "a swap of a buffer it keeps",
                                        "a copy of the redrawn part (GLX_MESA_copy_sub_buffer)",
                                        "a swap (back buffer age from GLX_EXT_buffer_age)",
                                        "a swap (back buffer age from EGL_EXT_buffer_age)"};
    log("GLView: frames shown with %s", names[static_cast<int>(_method)]);
    SDL_AddEventWatch(&FramePresenter::noteResize, this);
}

FramePresenter::~FramePresenter() { SDL_DelEventWatch(&FramePresenter::noteResize, this); }

int FramePresenter::noteResize(void* presenter, SDL_Event* event)
{
    auto* self = static_cast<FramePresenter*>(presenter);
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
        event->window.windowID == SDL_GetWindowID(self->_window)) {
        ++self->_resizes;
    }
    return 1;
}

PixelRect FramePresenter::insideWindow(const PixelRect& rect, int width, int height)
{
    const int left = std::max(rect.x, 0), bottom = std::max(rect.y, 0);
    const int right = std::min(rect.x + std::max(rect.width, 0), width);
    const int top = std::min(rect.y + std::max(rect.height, 0), height);
    if (left >= right || bottom >= top) return PixelRect{0, 0, 0, 0};
    return PixelRect{left, bottom, right - left, top - bottom};
}

bool FramePresenter::findEGL()
{
    void* (*currentContext)() = nullptr;
    const char* (*queryString)(void*, int) = nullptr;
    if (!lookUp("eglGetCurrentContext", &currentContext) || !lookUp("eglQueryString", &queryString) ||
        !lookUp("eglGetCurrentDisplay", &_eglCurrentDisplay) || !lookUp("eglGetCurrentSurface", &_eglCurrentSurface) ||
        !lookUp("eglQuerySurface", &_eglQuerySurface)) {
        return false;
    }
    void* display = _eglCurrentDisplay();
    return currentContext() != nullptr && display != nullptr &&
           listsExtension(queryString(display, kEGLExtensions), "EGL_EXT_buffer_age");
}

FramePresenter::Method FramePresenter::findGLX()
{
    void* (*currentContext)() = nullptr;
    const char* (*queryExtensions)(void*, int) = nullptr;
    int (*queryContext)(void*, void*, int, int*) = nullptr;
    if (!lookUp("glXGetCurrentContext", &currentContext) || !lookUp("glXQueryExtensionsString", &queryExtensions) ||
        !lookUp("glXGetCurrentDisplay", &_glxCurrentDisplay) ||
        !lookUp("glXGetCurrentDrawable", &_glxCurrentDrawable)) {
        return Method::SWAP;
    }
    void* context = currentContext();
    void* display = _glxCurrentDisplay();
    if (!context || !display) return Method::SWAP;
    int screen = 0;
    if (lookUp("glXQueryContext", &queryContext)) queryContext(display, context, kGLXScreen, &screen);
    // Only what both the library and the server support can be used (Mesa's library lists the
    // buffer age even where its software driver cannot tell it).
    const char* usable = queryExtensions(display, screen);
    if (listsExtension(usable, "GLX_EXT_buffer_age") && lookUp("glXQueryDrawable", &_glxQueryDrawable)) {
        return Method::GLX_AGE;
    }
    // Only where the GL draws in software: its swap is a copy without waiting for the display
    // anyway, while a hardware driver's swap keeps vertical sync, which a copy would lose.
    if (drawsInSoftware() && listsExtension(usable, "GLX_MESA_copy_sub_buffer") &&
        lookUp("glXCopySubBufferMESA", &_glxCopySubBuffer)) {
        return Method::COPY_REDRAWN;
    }
    return Method::SWAP;
}

int FramePresenter::backBufferAge() const
{
    if (resizedSinceShown()) return 0;
    switch (_method) {
    case Method::KEPT_BUFFER: return 1;
    case Method::COPY_REDRAWN: return _shownFrame ? 1 : 0;
    case Method::GLX_AGE: {
        void* display = _glxCurrentDisplay();
        const unsigned long drawable = _glxCurrentDrawable();
        if (!display || drawable == 0) return 0;
        unsigned int age = 0;
        _glxQueryDrawable(display, drawable, kGLXBackBufferAge, &age);
        return static_cast<int>(age);
    }
    case Method::EGL_AGE: {
        void* display = _eglCurrentDisplay();
        void* surface = _eglCurrentSurface(kEGLDraw);
        int age = 0;
        if (!display || !surface || !_eglQuerySurface(display, surface, kEGLBufferAge, &age)) return 0;
        return age;
    }
    case Method::SWAP: break;
    }
    return 0;
}

bool FramePresenter::present(const std::vector<PixelRect>& redrawn)
{
    // Size changes the window system reported while the frame was drawn are learnt now, before
    // anything is copied: the GL may have drawn into a buffer of the old size or into a new one.
    SDL_PumpEvents();
    if (resizedSinceShown()) {
        _resizesWhenShown = _resizes.load();
        SDL_GL_SwapWindow(_window);
        _shownFrame = false;
        return false;
    }
    if (_method == Method::COPY_REDRAWN) {
        copyRedrawn(redrawn);
    } else {
        SDL_GL_SwapWindow(_window);
    }
    return true;
}

void FramePresenter::copyRedrawn(const std::vector<PixelRect>& redrawn)
{
    void* display = _glxCurrentDisplay();
    const unsigned long drawable = _glxCurrentDrawable();
    if (!display || drawable == 0) {
        SDL_GL_SwapWindow(_window);
        _shownFrame = false;
        return;
    }
    // The back buffer holds the whole new frame, so copying pixels that did not change shows
    // nothing wrong; but each copy waits for the X server, which takes about as long as copying
    // a quarter of a million pixels. Copies that close are made as one.
    for (const PixelRect& rect : DamageRegion::merged(redrawn, kCopyCostPixels)) copyToWindow(display, drawable, rect);
    _shownFrame = true;
}

void FramePresenter::copyToWindow(void* display, unsigned long drawable, const PixelRect& redrawn)
{
    // Window coordinates from the bottom left, like the GL's own; the copy flushes the GL first.
    // Nothing outside the window is ever asked for: the X server refuses it, and ends the program.
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    const PixelRect inside = insideWindow(redrawn, width, height);
    if (inside.width > 0 && inside.height > 0) {
        _glxCopySubBuffer(display, drawable, inside.x, inside.y, inside.width, inside.height);
    }
}

}  // namespace cocos2d
