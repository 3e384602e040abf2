// The game font: every glyph laid out once into a 16 x 16 grid of 32 x 32 cells, giving both
// the texture "xmasfont.tga" and the metrics "xmasfontdata.dat" from that one layout.
#pragma once

#include "image.h"

#include <cstdint>
#include <string>
#include <vector>

struct GlyphMetrics {
    int16_t x = 0;      // the cell's left edge in the texture
    int16_t before = 0; // from the pen to the glyph's quad (one transparent column before ink)
    int16_t width = 0;  // the quad: ink plus one transparent column each side
    int16_t after = 0;
};

struct GameFont {
    Image texture;                     // 512 x 512, straight alpha
    std::vector<GlyphMetrics> metrics; // 256 records
};

bool BuildGameFont(const std::string& recipePath, const std::string& fontDir, GameFont* font);
std::vector<uint8_t> EncodeMetrics(const std::vector<GlyphMetrics>& metrics);
// Builds the font from assetsDir/font/font.txt and writes both files into outDir.
bool MakeGameFont(const std::string& assetsDir, const std::string& fontDir,
                  const std::string& outDir);
