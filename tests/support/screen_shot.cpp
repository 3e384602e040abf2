// The screen's pixels through Xlib.
#include "support/screen_shot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

// Copies the root window's pixels out of the X server into one row-by-row array, which Save turns
// into a picture file. Grab empties the old picture first, so after a failure the size is 0 by 0
// and Valid() is false. Its display connection lasts for the one call and is closed on the success
// and failure paths alike.
bool ScreenShot::Grab() {
    m_pixels.clear();
    width = 0;
    height = 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XSync(display, False);
    XImage* image =
        XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image) {
        width = attributes.width;
        height = attributes.height;
        m_pixels.resize((size_t)width * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Red is taken from bits 16 to 23, green from 8 to 15 and blue from 0 to 7:
                // 0xFF8040 gives (255, 128, 64).
                unsigned long p = XGetPixel(image, x, y);
                m_pixels[(size_t)y * width + x] = {(int)((p >> 16) & 0xFF), (int)((p >> 8) & 0xFF),
                                                   (int)(p & 0xFF)};
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return Valid();
}

void ScreenShot::Save(const std::string& path) const {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return;
    fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (const Rgb& p : m_pixels) {
        unsigned char bytes[3] = {(unsigned char)p.r, (unsigned char)p.g, (unsigned char)p.b};
        fwrite(bytes, 1, 3, file);
    }
    fclose(file);
}

std::string ToString(const Rgb& colour) {
    // Three ints of at most 11 characters, 6 of punctuation and the final zero need 40 bytes.
    char text[48];
    snprintf(text, sizeof(text), "(%d, %d, %d)", colour.r, colour.g, colour.b);
    return text;
}
