#include "platform/desktop/GLContextWindow.h"

#include "platform/CCGLView.h"

namespace cocos2d {

namespace {

// The colour, depth and stencil sizes the application asked for (GLView::setGLContextAttrs),
// or SDL's own defaults when `wanted` is false.
void setBufferSizes(bool wanted)
{
    const GLContextAttrs attributes = GLView::getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, wanted ? attributes.redBits : 3);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, wanted ? attributes.greenBits : 3);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, wanted ? attributes.blueBits : 2);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, wanted ? attributes.alphaBits : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, wanted ? attributes.depthBits : 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, wanted ? attributes.stencilBits : 0);
    const int samples = wanted ? attributes.multisamplingCount : 0;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

}  // namespace

GLContextWindow createWindowWithGLContext(const char* title, int x, int y, int width, int height, Uint32 flags)
{
    // {profile mask, major, minor}, most wanted first.
    const int profiles[][3] = {{SDL_GL_CONTEXT_PROFILE_ES, 2, 0}, {0, 2, 1}};
    GLContextWindow made;
    // The requested buffer sizes first; a driver that cannot give them still gets a window.
    for (const bool wantedSizes : {true, false}) {
        for (const auto& profile : profiles) {
            setBufferSizes(wantedSizes);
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
    }
    return made;
}

}  // namespace cocos2d
