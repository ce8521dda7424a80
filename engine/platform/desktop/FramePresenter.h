#pragma once
#include <SDL.h>

#include <atomic>
#include <vector>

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
//
// The window may change size at any moment, and the GL learns of it in its own time: until it
// does, its buffers keep the old size. A frame shown after the window changed size therefore
// goes out with a swap, which shows a buffer as large as it is, and the buffers' content counts
// as unknown; only then are parts copied again, never outside the window.
class FramePresenter {
public:
    // Looks up what the window's GL context offers; call with the context current.
    explicit FramePresenter(SDL_Window* window);
    ~FramePresenter();
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // 1 when the buffer the next frame is drawn into holds the last frame shown, 2 the one
    // before, and so on; 0 when unknown (a new buffer, a window that changed size, or no way
    // to tell).
    int backBufferAge() const;
    // Shows the frame just drawn, of which only the `redrawn` rectangles (window pixels, origin
    // bottom-left) differ from the frame shown before. False when the window changed size since
    // the frame shown before: this one went out whole as it was, and the next should be drawn
    // whole.
    bool present(const std::vector<PixelRect>& redrawn);

    // The part of `rect` inside a window of `width` x `height` pixels (empty when none is).
    static PixelRect insideWindow(const PixelRect& rect, int width, int height);

private:
    enum class Method { SWAP, KEPT_BUFFER, COPY_REDRAWN, GLX_AGE, EGL_AGE };

    bool findEGL();
    // The method GLX offers: GLX_AGE, COPY_REDRAWN or SWAP.
    Method findGLX();
    // Counts the window's size changes as SDL learns of them.
    static int noteResize(void* presenter, SDL_Event* event);
    bool resizedSinceShown() const { return _resizes.load() != _resizesWhenShown; }
    void copyRedrawn(const std::vector<PixelRect>& redrawn);
    // Copies one redrawn rectangle of the back buffer to the window, the part inside it.
    void copyToWindow(void* display, unsigned long drawable, const PixelRect& redrawn);

    SDL_Window* _window;
    Method _method = Method::SWAP;
    bool _shownFrame = false;  // a frame has been copied out of the back buffer, which keeps it
    std::atomic<unsigned> _resizes{0};
    unsigned _resizesWhenShown = 0;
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
