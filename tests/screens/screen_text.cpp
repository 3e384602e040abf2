// The game font's glyphs laid out as the engine's font lays them out, and matched with a frame.
#include "screen_text.h"

#include "file_interface.h"
#include "le_fields.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Rebuilds from the font's texture and metrics where each glyph of a text falls, then scores how
// well a frame shows that text. Load must succeed before anything is measured or sampled.
// TextWidth and Texel advance by the same truncated steps, so the measured box and the sampled
// glyphs agree. TextMatch samples the text over such a box, estimates the background from the
// pixels left uncovered, and correlates the blended result with the frame.
constexpr int kCell = 32; // texture pixels per cell, 16 x 16 cells
constexpr int kColumns = 16;

// The whole member's bytes.
bool ReadArchiveBytes(const std::string& archive, const std::string& member,
                      std::vector<uint8_t>* bytes) {
    return ReadArchiveMember(archive, member, [&](IFile* file, ILog*) {
        bytes->resize(size_t(file->GetSize()));
        // An empty member succeeds without a read; Load then turns it down by its size.
        return bytes->empty() || file->Read(bytes->data(), int(bytes->size()));
    });
}

} // namespace

bool CScreenFontPicture::Load(const std::string& archive) {
    std::vector<uint8_t> metrics;
    if (!ReadArchivePicture(archive, "xmasfont.tga", &m_texture) ||
        !ReadArchiveBytes(archive, "xmasfontdata.dat", &metrics) || metrics.size() != 2048)
        return false;
    // 256 records of 8 bytes make the 2048 required above; the record of character 65 starts at
    // byte 520.
    for (int i = 0; i < 256; ++i) {
        const uint8_t* r = metrics.data() + i * 8;
        m_glyphs[i] = {ReadLEI16(r), ReadLEI16(r + 2), ReadLEI16(r + 4), ReadLEI16(r + 6)};
    }
    // Texel steps four bytes per pixel and finds a glyph's row by sixteen cells of 32, so the
    // texture must be 512 wide with four channels.
    return m_texture.width == kCell * kColumns && m_texture.bytesPerPixel == 4;
}

int CScreenFontPicture::TextWidth(const std::string& text, int size) const {
    const float scale = float(size) / kCell;
    int width = 0;
    // Read as unsigned, so that a Latin-1 letter such as 0xC5 indexes glyph 197 and not a negative
    // one.
    for (unsigned char c : text) {
        const Glyph& g = m_glyphs[c];
        // Each advance truncates by itself: a glyph 21 wide at size 50 takes int(32.8) = 32
        // pixels, so ten of them take 320, not 328.
        width += int((g.before + g.width + g.after) * scale);
    }
    return width;
}

int CScreenFontPicture::CentredX(const std::string& text, int size) const {
    return (800 - TextWidth(text, size)) / 2;
}

bool CScreenFontPicture::Texel(const std::string& text, int x, int y, int size, int px, int py,
                               float rgba[4]) const {
    // Cleared first, so a pixel that no glyph covers reads as fully transparent even if the caller
    // ignores the result.
    rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0.0f;
    if (py < y || py >= y + size)
        return false;
    const float scale = float(size) / kCell;
    int pen = 0;
    for (unsigned char c : text) {
        const Glyph& g = m_glyphs[c];
        const int x0 = x + pen + g.before;
        const int x1 = x0 + int(g.width * scale);
        // Moved on before the cover test, since skipped glyphs push the later ones along too.
        pen += int((g.before + g.width + g.after) * scale);
        if (px < x0 || px >= x1 || x1 == x0)
            continue;
        // The texel under the pixel's centre: a nearest sample of the drawn quad.
        const float s = g.x + g.before + (px - x0 + 0.5f) * float(g.width) / float(x1 - x0);
        // The integer division picks the cell row: character 65 is in row 4, from texel 128. At
        // size 64, ten pixels down adds 10.5 * 32 / 64 = 5.25, which gives texel row 133.
        const float t = (c / kColumns) * kCell + (py - y + 0.5f) * kCell / float(size);
        const int tx = std::min(int(s), m_texture.width - 1);
        const int ty = std::min(int(t), m_texture.height - 1);
        const uint8_t* p = &m_texture.pixels[(size_t(ty) * m_texture.width + tx) * 4];
        for (int i = 0; i < 4; ++i)
            rgba[i] = p[i] / 255.0f;
        return true;
    }
    return false;
}

double TextMatch(const CFrame& frame, const CScreenFontPicture& font, const std::string& text,
                 int x, int y, int size) {
    // The border around the text supplies uncovered pixels for the background estimate.
    const int margin = 6;
    const int x0 = std::max(0, x - margin);
    const int x1 = std::min(frame.width, x + font.TextWidth(text, size) + margin);
    const int y0 = std::max(0, y - margin);
    const int y1 = std::min(frame.height, y + size + margin);
    if (x1 <= x0 || y1 <= y0)
        return 0.0;
    const size_t count = size_t(x1 - x0) * size_t(y1 - y0);
    std::vector<float> texels(count * 4);
    // The background: the mean of the pixels the text leaves uncovered.
    double background[3] = {0, 0, 0};
    long uncovered = 0;
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            float* t = &texels[(size_t(py - y0) * (x1 - x0) + (px - x0)) * 4];
            font.Texel(text, x, y, size, px, py, t);
            // Partly transparent edge pixels are left out, as they already carry some of the
            // text's colour.
            if (t[3] == 0.0f) {
                background[0] += frame.R(px, py);
                background[1] += frame.G(px, py);
                background[2] += frame.B(px, py);
                ++uncovered;
            }
        }
    }
    for (double& channel : background)
        channel = uncovered ? channel / uncovered : 0.0;
    // The text as the font blends it over that background, against what the frame shows.
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    long n = 0;
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            const float* t = &texels[(size_t(py - y0) * (x1 - x0) + (px - x0)) * 4];
            const int shown[3] = {frame.R(px, py), frame.G(px, py), frame.B(px, py)};
            for (int c = 0; c < 3; ++c) {
                // A white texel at alpha 0.5 over a background of 40 is expected to show 127.5 +
                // 20 = 147.5.
                const double a = 255.0 * t[c] * t[3] + background[c] * (1.0 - t[3]);
                const double b = shown[c];
                sa += a;
                sb += b;
                saa += a * a;
                sbb += b * b;
                sab += a * b;
                ++n;
            }
        }
    }
    // Covariance and variances over all three channels together. The box is not empty, so n is at
    // least 3.
    const double cov = sab / n - (sa / n) * (sb / n);
    const double va = saa / n - (sa / n) * (sa / n);
    const double vb = sbb / n - (sb / n) * (sb / n);
    // The correlation runs from -1 to 1 and ignores overall brightness and contrast, so a text
    // faded evenly towards black still scores high. A side with no variation has no correlation
    // and scores 0 instead of dividing by zero.
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0.0;
}
