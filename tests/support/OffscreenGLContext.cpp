#include "support/OffscreenGLContext.h"

#include <cstdio>

OffscreenGLContext::OffscreenGLContext(int width, int height) : _width(width), _height(height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "OffscreenGLContext: no video: %s\n", SDL_GetError());
        return;
    }
    // GLES 2 first (what the game asks for), then desktop GL 2.1.
    const int profiles[][3] = {{SDL_GL_CONTEXT_PROFILE_ES, 2, 0}, {0, 2, 1}};
    for (const auto& profile : profiles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile[0]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, profile[1]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, profile[2]);
        _window = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window) continue;
        _context = SDL_GL_CreateContext(_window);
        if (_context) break;
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (!_context) {
        std::fprintf(stderr, "OffscreenGLContext: no GL context: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_GL_MakeCurrent(_window, _context);
}

OffscreenGLContext::~OffscreenGLContext()
{
    if (_context) {
        SDL_GL_MakeCurrent(_window, nullptr);
        SDL_GL_DeleteContext(_context);
    }
    if (_window) SDL_DestroyWindow(_window);
    if (_context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
