#pragma once
// An X server of its own for a test that needs a real X window: Xvfb, which draws into memory,
// on a display number it picks itself. Stopped when the object goes.

#include <string>

namespace kz_test {

class XvfbServer {
public:
    // Starts Xvfb with one screen of `width` x `height` pixels; isRunning() tells whether it came up.
    XvfbServer(int width, int height);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool isRunning() const { return !_display.empty(); }
    // The display name for DISPLAY, as ":93".
    const std::string& display() const { return _display; }

private:
    int _pid = -1;
    std::string _display;
};

}  // namespace kz_test
