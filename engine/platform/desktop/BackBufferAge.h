#pragma once
#include <SDL.h>

namespace cocos2d {

// Tells how old the window's back buffer is, as the window system reports it: GLX_EXT_buffer_age
// on X, EGL_EXT_buffer_age where SDL made the context with EGL. SDL's offscreen windows draw into
// one buffer that a swap leaves as it is, so theirs always holds the last frame. The entry points
// are looked up through SDL, so neither GLX nor EGL is linked.
class BackBufferAge {
public:
    // Looks up what the current GL context's window system offers; call with the context current.
    BackBufferAge();

    // 1 when the buffer the next frame is drawn into holds the last frame shown, 2 the one
    // before, and so on; 0 when unknown (a new buffer, or no way to ask).
    int query() const;

private:
    enum class Source { NONE, KEPT_BUFFER, GLX, EGL };

    bool findEGL();
    bool findGLX();

    Source _source = Source::NONE;
    // GLX
    void* (*_glxCurrentDisplay)() = nullptr;
    unsigned long (*_glxCurrentDrawable)() = nullptr;
    void (*_glxQueryDrawable)(void* display, unsigned long drawable, int attribute, unsigned int* value) = nullptr;
    // EGL
    void* (*_eglCurrentDisplay)() = nullptr;
    void* (*_eglCurrentSurface)(int readOrDraw) = nullptr;
    unsigned int (*_eglQuerySurface)(void* display, void* surface, int attribute, int* value) = nullptr;
};

}  // namespace cocos2d
