#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

// A hidden SDL window with a GLES 2 (or GL 2.1) context made current, for pixel tests that run
// under SDL_VIDEODRIVER=offscreen (EGL + llvmpipe). isValid() is false where no GL can be had;
// tests then skip, or fail with KZ_REQUIRE_GL set (GLRequirement.h).
class OffscreenGLContext {
public:
    OffscreenGLContext(int width, int height);
    ~OffscreenGLContext();
    OffscreenGLContext(const OffscreenGLContext&) = delete;
    OffscreenGLContext& operator=(const OffscreenGLContext&) = delete;

    bool isValid() const { return _context != nullptr; }
    int width() const { return _width; }
    int height() const { return _height; }
    SDL_Window* window() const { return _window; }

private:
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    int _width;
    int _height;
};
