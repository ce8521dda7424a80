#pragma once
// A window with a GL context our shaders run in: GLES 2 where the driver offers it, else
// desktop GL 2.1 (which runs the same shaders). Used by the game's view and by anything else
// that needs to draw for real.
#include <SDL.h>

namespace cocos2d {

struct GLContextWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

// Both members are null when no such context can be had (SDL_GetError() says why); otherwise
// the context is current. SDL video must already be started.
GLContextWindow createWindowWithGLContext(const char* title, int x, int y, int width, int height, Uint32 flags);

}  // namespace cocos2d
