// CColor: red, green, blue and alpha, each 0..1.
#pragma once

// Carries four colour channels that start at zero, making a default colour transparent black;
// values are stored without clamping.
class CColor {
public:
    CColor() = default;
    CColor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    void Set(float r_, float g_, float b_, float a_) {
        r = r_;
        g = g_;
        b = b_;
        a = a_;
    }

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};
