// A frame the real renderer kept, written out for looking at after the run.
#pragma once

#include "support/test_renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// The kept frame of the renderer as a binary PPM, for looking at after the run.
inline void SavePpm(const TestRenderer& renderer, int width, int height, const std::string& path) {
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr) << path;
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::fwrite(renderer.Pixel(x, y), 1, 3, out);
    std::fclose(out);
}
