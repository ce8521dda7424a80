#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/CCGLView.h"

NS_CC_BEGIN

// The desktop window: an SDL2 window in landscape with a GLES 2 (or GL 2.1) context made
// through SDL and used through libepoxy. Mouse and touchscreen become one touch at a time (the
// first finger or the left button; others are ignored until it lifts), Escape, Backspace and the
// Android-style back key reach the game as keyboard events, and closing the window ends the run.
// The window may take any size (a window manager maximises or tiles it, a user drags its edge):
// the frame is shown in it whole, scaled to fit, and touches follow.
class FramePresenter;

class GLViewImpl : public GLView {
public:
    // Frame size from the application's --frame option (1334x750 without one).
    static GLViewImpl* create(const std::string& viewName);
    static GLViewImpl* createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor = 1.0f,
                                      bool resizable = false);
    static GLViewImpl* createWithFullScreen(const std::string& viewName);

    bool isOpenGLReady() override { return _context != nullptr; }
    void end() override;
    void swapBuffers() override;
    void presentFrame(const std::vector<PixelRect>& redrawn) override;
    int getBackBufferAge() override;
    bool windowShouldClose() override { return _shouldClose; }
    void pollEvents() override;
    void waitEvents(float timeoutSeconds) override;
    // True when swaps wait for the display's refresh.
    bool hasVerticalSync() const { return _verticalSync; }

    void setFrameZoomFactor(float zoomFactor) override;
    float getFrameZoomFactor() const override { return _frameZoomFactor; }

    SDL_Window* getWindow() const { return _window; }
    // One SDL event as the window would receive it (tests feed events through here too).
    void handleEvent(const SDL_Event& event);

    ~GLViewImpl() override;

protected:
    GLViewImpl() = default;
    bool initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor, bool resizable,
                      bool fullscreen);

private:
    enum class Pointer { NONE, MOUSE, FINGER };

    void pointerDown(Pointer source, SDL_FingerID finger, float x, float y);
    void pointerMove(Pointer source, SDL_FingerID finger, float x, float y);
    void pointerUp(Pointer source, SDL_FingerID finger, float x, float y);
    void handleKey(const SDL_KeyboardEvent& key);
    void handleWindowEvent(const SDL_WindowEvent& window);
    // Takes the window's current size in pixels as the one the frame is shown in.
    void followWindowSize();
    void destroyWindow();

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _shouldClose = false;
    bool _videoStarted = false;
    float _frameZoomFactor = 1.0f;
    Pointer _pointer = Pointer::NONE;
    SDL_FingerID _finger = 0;
    bool _minimised = false;
    bool _verticalSync = false;
    std::unique_ptr<FramePresenter> _presenter;
};

NS_CC_END
