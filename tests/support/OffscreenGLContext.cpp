/*
 * Opens SDL video and asks createWindowWithGLContext for a hidden window with a context. When
 * either step fails it logs to stderr instead of throwing.
 */
#include "support/OffscreenGLContext.h"

#include <cstdio>

#include "platform/desktop/GLContextWindow.h"

OffscreenGLContext::OffscreenGLContext(int width, int height) : _width(width), _height(height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "OffscreenGLContext: no video: %s\n", SDL_GetError());
        return;
    }
    const cocos2d::GLContextWindow made =
        cocos2d::createWindowWithGLContext("offscreen", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    _window = made.window;
    _context = made.context;
    // Without a context the video subsystem is quit at once. This matches the destructor, which
    // quits it only when a context exists.
    if (!_context) {
        std::fprintf(stderr, "OffscreenGLContext: no GL context: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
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
