// The screen's pixels as the X server in DISPLAY shows them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

class ScreenShot {
public:
    // Takes the whole root window now.
    ScreenShot() { Grab(); }

    // Takes it again; false without an X server or a picture.
    bool Grab();
    Rgb At(int x, int y) const { return m_pixels[(size_t)y * width + x]; }
    bool Valid() const { return !m_pixels.empty(); }
    // A binary PPM, for looking at after the run.
    void Save(const std::string& path) const;

    int width = 0;
    int height = 0;

private:
    std::vector<Rgb> m_pixels;
};

// For messages: "(r, g, b)".
std::string ToString(const Rgb& colour);

// For the test framework's messages.
inline void PrintTo(const Rgb& colour, std::ostream* out) { *out << ToString(colour); }
