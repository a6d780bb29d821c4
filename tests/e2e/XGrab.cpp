/*
 * Copies part of an X window into an eng::Image over a connection opened and closed within the one
 * call, scaling each colour by the masks the server's image carries.
 */
#include "XGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {
namespace {

// The 8 bits of `pixel` under `mask`, whatever the mask's place.
uint8_t channel(unsigned long pixel, unsigned long mask) {
    // Without this the search for the lowest set bit below would find none.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    // Dividing by the mask's own maximum stretches narrow channels to 0..255: with a 5-bit mask,
    // 31 gives 255 and 16 gives 131.
    unsigned long value = (pixel & mask) >> shift, max = mask >> shift;
    return static_cast<uint8_t>(value * 255 / max);
}

}  // namespace

eng::Image grabWindow(const std::string& display, unsigned long window, int width, int height) {
    eng::Image image;
    Display* dpy = XOpenDisplay(display.c_str());
    if (!dpy) return image;
    XImage* x = XGetImage(dpy, window, 0, 0, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (x) {
        image = eng::Image(width, height);
        for (int y = 0; y < height; ++y) {
            for (int xx = 0; xx < width; ++xx) {
                unsigned long p = XGetPixel(x, xx, y);
                image.set(xx, y,
                          {channel(p, x->red_mask), channel(p, x->green_mask),
                           channel(p, x->blue_mask), 255});
            }
        }
        XDestroyImage(x);
    }
    XCloseDisplay(dpy);
    return image;
}

}  // namespace e2e
