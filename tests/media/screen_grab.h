// The whole screen of the X server in DISPLAY, as the program's window shows on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    int r, g, b;
};

class CScreen {
public:
    // Reads the root window; false without an X server.
    bool Grab();
    Rgb At(int x, int y) const { return m_pixels[size_t(y) * width + x]; }
    // A binary PPM, for looking at after the run.
    void Save(const std::string& path) const;

    int width = 0;
    int height = 0;

private:
    std::vector<Rgb> m_pixels;
};
