#pragma once
#include <SDL.h>

#include "renderer/CCRenderBackend.h"

namespace cocos2d {

// Shows the frames drawn into a window and tells what its back buffer holds, with what the
// window system offers:
// - a swap, and the back buffer's age from GLX_EXT_buffer_age on X or EGL_EXT_buffer_age where
//   SDL made the context with EGL;
// - where the GL draws in software and no age can be had but GLX_MESA_copy_sub_buffer can
//   (Mesa's llvmpipe on X), only the redrawn part copied to the window: the back buffer is left
//   as it is, so it always holds the last frame shown;
// - SDL's offscreen windows draw into one buffer that a swap leaves as it is;
// - otherwise a swap, of a back buffer of unknown content.
// The entry points are looked up through SDL, so neither GLX nor EGL is linked.
class FramePresenter {
public:
    // Looks up what the window's GL context offers; call with the context current.
    explicit FramePresenter(SDL_Window* window);

    // 1 when the buffer the next frame is drawn into holds the last frame shown, 2 the one
    // before, and so on; 0 when unknown (a new buffer, or no way to tell).
    int backBufferAge() const;
    // Shows the frame just drawn, of which only the `redrawn` rectangles (window pixels, origin
    // bottom-left) differ from the frame shown before.
    void present(const std::vector<PixelRect>& redrawn);

private:
    enum class Method { SWAP, KEPT_BUFFER, COPY_REDRAWN, GLX_AGE, EGL_AGE };

    bool findEGL();
    // The method GLX offers: GLX_AGE, COPY_REDRAWN or SWAP.
    Method findGLX();
    // Copies one redrawn rectangle of the back buffer to the window.
    void copyToWindow(void* display, unsigned long drawable, const PixelRect& redrawn);

    SDL_Window* _window;
    Method _method = Method::SWAP;
    bool _shownFrame = false;  // a frame has been copied out of the back buffer, which keeps it
    // GLX
    void* (*_glxCurrentDisplay)() = nullptr;
    unsigned long (*_glxCurrentDrawable)() = nullptr;
    void (*_glxQueryDrawable)(void* display, unsigned long drawable, int attribute, unsigned int* value) = nullptr;
    void (*_glxCopySubBuffer)(void* display, unsigned long drawable, int x, int y, int width, int height) = nullptr;
    // EGL
    void* (*_eglCurrentDisplay)() = nullptr;
    void* (*_eglCurrentSurface)(int readOrDraw) = nullptr;
    unsigned int (*_eglQuerySurface)(void* display, void* surface, int attribute, int* value) = nullptr;
};

}  // namespace cocos2d
