/*
 * The constructor picks, once, where the back buffer's age comes from, going by SDL's current
 * video driver: a fixed answer for the offscreen driver, GLX on X11 unless SDL is told to force
 * EGL, and EGL on Wayland, KMS/DRM or X11 with EGL forced. findGLX and findEGL look up entry
 * points through SDL, store the ones query needs in fields, and accept a source only when the
 * current display lists the buffer-age extension. query then calls those stored entry points on
 * every call, so it must run with the same context current.
 */
#include "platform/desktop/BackBufferAge.h"

#include <cstring>

#include "base/CCConsole.h"

namespace cocos2d {

namespace {

// Values from the GLX and EGL headers, which are not included here.
constexpr int kGLXBackBufferAge = 0x20F4;
constexpr int kGLXScreen = 0x800C;
constexpr int kEGLExtensions = 0x3055;
constexpr int kEGLDraw = 0x3059;
constexpr int kEGLBufferAge = 0x313D;

// Stores the address SDL resolves for name into *function, cast to the caller's pointer type;
// false means *function is null, so callers stop at the first name that is missing.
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
    // A hit counts only with a space or a string end on both sides, so a longer name that merely
    // contains name is passed over: looking for "A_age" in "A_age_x A_age" rejects the first hit
    // (followed by '_') and takes the second. The search resumes at at + 1, so overlapping hits
    // are still seen.
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name)) {
        const bool starts = at == extensions || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

}  // namespace

BackBufferAge::BackBufferAge()
{
    // The driver tells which window system API SDL made the context with; entry points looked up
    // through the other one may be stubs that only look valid.
    const char* driver = SDL_GetCurrentVideoDriver();
    const auto driverIs = [driver](const char* name) { return driver && std::strcmp(driver, name) == 0; };
    // No lookup is needed here: the answer is the same for every frame.
    if (driverIs("offscreen")) {
        _source = Source::KEPT_BUFFER;
    } else if (driverIs("x11") && !SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) {
        // When GLX is missing, _source stays NONE; this branch does not go on to try EGL.
        if (findGLX()) _source = Source::GLX;
    } else if (driverIs("wayland") || driverIs("kmsdrm") || driverIs("x11")) {
        if (findEGL()) _source = Source::EGL;
    }
    // Indexed by Source's order NONE, KEPT_BUFFER, GLX, EGL, so a new enumerator needs its entry
    // here in the same place.
    static const char* const names[] = {"none", "a buffer the swap keeps", "GLX_EXT_buffer_age", "EGL_EXT_buffer_age"};
    log("GLView: back buffer age from %s", names[static_cast<int>(_source)]);
}

bool BackBufferAge::findEGL()
{
    void* (*currentContext)() = nullptr;
    const char* (*queryString)(void*, int) = nullptr;
    if (!lookUp("eglGetCurrentContext", &currentContext) || !lookUp("eglQueryString", &queryString) ||
        !lookUp("eglGetCurrentDisplay", &_eglCurrentDisplay) || !lookUp("eglGetCurrentSurface", &_eglCurrentSurface) ||
        !lookUp("eglQuerySurface", &_eglQuerySurface)) {
        return false;
    }
    void* display = _eglCurrentDisplay();
    // Without a current context or display the extension is not asked for, and the source stays
    // NONE.
    return currentContext() != nullptr && display != nullptr &&
           listsExtension(queryString(display, kEGLExtensions), "EGL_EXT_buffer_age");
}

bool BackBufferAge::findGLX()
{
    void* (*currentContext)() = nullptr;
    const char* (*queryExtensions)(void*, int) = nullptr;
    int (*queryContext)(void*, void*, int, int*) = nullptr;
    if (!lookUp("glXGetCurrentContext", &currentContext) || !lookUp("glXQueryExtensionsString", &queryExtensions) ||
        !lookUp("glXGetCurrentDisplay", &_glxCurrentDisplay) ||
        !lookUp("glXGetCurrentDrawable", &_glxCurrentDrawable) || !lookUp("glXQueryDrawable", &_glxQueryDrawable)) {
        return false;
    }
    void* context = currentContext();
    void* display = _glxCurrentDisplay();
    if (!context || !display) return false;
    int screen = 0;
    // glXQueryContext is optional; without it the extensions of screen 0 are read.
    if (lookUp("glXQueryContext", &queryContext)) queryContext(display, context, kGLXScreen, &screen);
    // Asking a server without the extension would be an X protocol error, which ends the process.
    return listsExtension(queryExtensions(display, screen), "GLX_EXT_buffer_age");
}

int BackBufferAge::query() const
{
    switch (_source) {
    case Source::KEPT_BUFFER: return 1;
    case Source::GLX: {
        void* display = _glxCurrentDisplay();
        const unsigned long drawable = _glxCurrentDrawable();
        // With no current display or drawable the age counts as unknown rather than being asked
        // for.
        if (!display || drawable == 0) return 0;
        unsigned int age = 0;
        // The call's result is not checked; age stays 0, meaning unknown, if the query leaves it
        // unset.
        _glxQueryDrawable(display, drawable, kGLXBackBufferAge, &age);
        return static_cast<int>(age);
    }
    case Source::EGL: {
        void* display = _eglCurrentDisplay();
        void* surface = _eglCurrentSurface(kEGLDraw);
        int age = 0;
        // A failed query also reads as 0, an unknown age.
        if (!display || !surface || !_eglQuerySurface(display, surface, kEGLBufferAge, &age)) return 0;
        return age;
    }
    case Source::NONE: break;
    }
    return 0;
}

}  // namespace cocos2d
