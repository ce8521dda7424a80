#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/CCEventKeyboard.h"
#include "base/CCEventTouch.h"
#include "base/CCRef.h"
#include "math/CCGeometry.h"
#include "renderer/CCRenderBackend.h"

// How the design resolution is fitted into the window's frame.
enum class ResolutionPolicy {
    EXACT_FIT,     // stretched to fill: x and y scale differ
    NO_BORDER,     // one scale, fills the frame, the design area may be cropped
    SHOW_ALL,      // one scale, all of the design area shows, borders may remain
    FIXED_HEIGHT,  // the design height fits; the design width follows the frame
    FIXED_WIDTH,   // the design width fits; the design height follows the frame
    UNKNOWN,
};

NS_CC_BEGIN

// The bit depths and multisampling the application asks of the GL context, given before the
// platform view is created.
struct GLContextAttrs {
    int redBits;
    int greenBits;
    int blueBits;
    int alphaBits;
    int depthBits;
    int stencilBits;
    int multisamplingCount;
};

// The surface the Director draws on: frame size in pixels, the window it is shown in, design
// resolution, viewport, and the conversion of platform touches (window pixels, y down) into
// engine touches.
class GLView : public Ref {
public:
    GLView();
    ~GLView() override;

    static void setGLContextAttrs(GLContextAttrs& glContextAttrs);
    static GLContextAttrs getGLContextAttrs();
    static GLContextAttrs _glContextAttrs;

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    // Shows a frame redrawn in part: only the `redrawn` rectangles (window pixels, origin
    // bottom-left, apart from each other) differ from the frame shown before. A view that can
    // show just those parts does; swapBuffers() shows a frame redrawn whole.
    virtual void presentFrame(const std::vector<PixelRect>& redrawn)
    {
        (void)redrawn;
        swapBuffers();
    }
    // How many frames ago the buffer the next frame is drawn into was last shown: 1 when it
    // still holds the last frame, 2 the one before, 0 when its content is unknown.
    virtual int getBackBufferAge() { return 0; }
    virtual void setIMEKeyboardState(bool open) { (void)open; }
    virtual bool windowShouldClose() { return false; }
    // Reads pending window and input events and dispatches them.
    virtual void pollEvents() {}
    // Waits up to `timeoutSeconds` for a window or input event, then reads every pending one;
    // the run loop idles here while the animation is stopped.
    virtual void waitEvents(float timeoutSeconds)
    {
        (void)timeoutSeconds;
        pollEvents();
    }

    virtual Size getFrameSize() const { return _screenSize; }
    virtual void setFrameSize(float width, float height);
    // The window the frame is shown in, in pixels. The frame keeps the size the game was laid out
    // for; a window of another size (maximised, tiled, resized by hand) shows the whole frame
    // scaled to fit, centred, with bars where the two shapes differ. The frame's size until set.
    void setWindowSize(float width, float height);
    Size getWindowSize() const;
    virtual void setFrameZoomFactor(float zoomFactor) { (void)zoomFactor; }
    virtual float getFrameZoomFactor() const { return 1.0f; }

    virtual Size getVisibleSize() const;
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;
    virtual Rect getSafeAreaRect() const { return getVisibleRect(); }

    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    virtual const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }

    // The design-resolution rectangle in window pixels (negative origin when cropped), and window
    // pixels per design point.
    const Rect& getViewPortRect() const { return _viewPortRect; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    virtual void setViewName(const std::string& viewName) { _viewName = viewName; }
    const std::string& getViewName() const { return _viewName; }

    // Touches from the platform, in window pixels with y down; ids are the platform's.
    virtual void handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[]);
    // A key from the platform. The desktop has no back button: Backspace and Escape both act as it.
    virtual void handleKeyEvent(EventKeyboard::KeyCode keyCode, bool isPressed);

    std::vector<Touch*> getAllTouches() const;

protected:
    void updateDesignResolutionSize();
    // A rectangle in frame pixels as window pixels.
    Rect frameToWindow(const Rect& inFrame) const;
    void handleTouchesOfEndOrCancel(EventTouch::EventCode eventCode, int num, intptr_t ids[], float xs[], float ys[]);
    Vec2 frameToView(float x, float y) const;

    std::string _viewName;
    Size _screenSize;
    Size _windowSize;     // zero: the frame's size
    Rect _frameInWindow;  // where the frame shows in the window, in window pixels
    Size _designResolutionSize;
    Rect _viewPortRect;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _frameScaleX = 1.0f;  // frame pixels per design point, as the policy sets them
    float _frameScaleY = 1.0f;
    ResolutionPolicy _resolutionPolicy = ResolutionPolicy::UNKNOWN;

    std::map<intptr_t, Touch*> _touches;  // touches in progress by platform id, retained

private:
    int unusedTouchIndex() const;
};

NS_CC_END
