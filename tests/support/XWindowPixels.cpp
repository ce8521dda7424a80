/*
 * Reads back what an X server shows in an SDL window. It asks SDL for the underlying X display and
 * window, waits for the server, and copies the whole window image pixel by pixel into a vector of
 * rows, top row first.
 */
#include "support/XWindowPixels.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kz_test {

XWindowPixels readXWindowPixels(SDL_Window* window)
{
    XWindowPixels shown;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return shown;
    Display* display = info.info.x11.display;
    // Makes the server finish every request sent so far, so drawing that was just issued is in the
    // image.
    XSync(display, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return shown;
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return shown;
    shown.width = attributes.width;
    shown.height = attributes.height;
    shown.pixels.reserve(static_cast<size_t>(shown.width) * shown.height);
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            // Only the low 24 bits are kept, so the bits above them do not affect comparisons.
            shown.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xffffffu));
        }
    }
    XDestroyImage(image);
    return shown;
}

}  // namespace kz_test
