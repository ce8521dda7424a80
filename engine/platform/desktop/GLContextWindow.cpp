#include "platform/desktop/GLContextWindow.h"

namespace cocos2d {

GLContextWindow createWindowWithGLContext(const char* title, int x, int y, int width, int height, Uint32 flags)
{
    // {profile mask, major, minor}, most wanted first.
    const int profiles[][3] = {{SDL_GL_CONTEXT_PROFILE_ES, 2, 0}, {0, 2, 1}};
    GLContextWindow made;
    for (const auto& profile : profiles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile[0]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, profile[1]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, profile[2]);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        made.window = SDL_CreateWindow(title, x, y, width, height, flags | SDL_WINDOW_OPENGL);
        if (!made.window) continue;
        made.context = SDL_GL_CreateContext(made.window);
        if (made.context) {
            SDL_GL_MakeCurrent(made.window, made.context);
            return made;
        }
        SDL_DestroyWindow(made.window);
        made.window = nullptr;
    }
    return made;
}

}  // namespace cocos2d
