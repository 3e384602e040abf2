// The whole screen of the X server in DISPLAY, as the program's window shows on it.
#include "screen_grab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fstream>

// Copies the X root window into rows of 8-bit colours, which Save then writes out as a binary PPM.
// At and Save work on the last picture taken, so a successful Grab has to come first.
bool CScreen::Grab() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    width = attributes.width;
    height = attributes.height;
    XImage* image =
        XGetImage(display, root, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    // Cleared before the image is checked, so a failed XGetImage leaves no older picture behind
    // and the result is false.
    m_pixels.clear();
    if (image) {
        m_pixels.resize(size_t(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7: 0x0A141E
                // gives 10, 20, 30.
                const unsigned long p = XGetPixel(image, x, y);
                m_pixels[size_t(y) * width + x] = {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF),
                                                   int(p & 0xFF)};
            }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return !m_pixels.empty();
}

void CScreen::Save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (const Rgb& p : m_pixels) {
        const char bytes[3] = {char(p.r), char(p.g), char(p.b)};
        out.write(bytes, 3);
    }
}
