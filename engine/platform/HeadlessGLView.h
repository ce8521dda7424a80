#pragma once
#include "platform/CCGLView.h"

NS_CC_BEGIN

// A GLView without a window or GL context, for tests and tools: it has a frame size and
// converts touches like any view, and drawing goes to the renderer's no-GL back end.
class HeadlessGLView : public GLView {
public:
    static HeadlessGLView* create(const Size& frameSize, const std::string& viewName = "headless");

    void end() override { _closed = true; }
    bool isOpenGLReady() override { return false; }
    void swapBuffers() override { ++_swappedFrames; }
    bool windowShouldClose() override { return _closed; }

    unsigned int getSwappedFrames() const { return _swappedFrames; }
    // The back buffer age the view reports, as a window system would (0, unknown, by default).
    int getBackBufferAge() override { return _backBufferAge; }
    void setBackBufferAge(int age) { _backBufferAge = age; }

private:
    HeadlessGLView() = default;
    bool _closed = false;
    unsigned int _swappedFrames = 0;
    int _backBufferAge = 0;
};

NS_CC_END
