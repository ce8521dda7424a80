#pragma once
// What an X server shows in an SDL window (not what the GL last drew: what reached the screen).
// Kept apart from other test code: Xlib's headers define names such as None and Status as macros.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace kz_test {

struct XWindowPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, rows top first
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool operator==(const XWindowPixels& o) const
    {
        return width == o.width && height == o.height && pixels == o.pixels;
    }
};

// The window's pixels once the X server has done everything asked of it so far; empty when the
// window is not an X window.
XWindowPixels readXWindowPixels(SDL_Window* window);

}  // namespace kz_test
