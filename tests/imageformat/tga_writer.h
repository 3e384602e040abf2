// Builds TGA files byte by byte for the tests: every header field, the id field, a colour map
// and the pixel bytes exactly as given.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Holds the parts of a TGA file and joins them into bytes, with helpers that prepare pixel data
// and write files to disk. A test fills a TgaFile directly, or gets one from TopDownRgb or
// TopDownRgba, then passes the result of Bytes on to be written or cut. Only the id length is
// derived from the data; the other header fields go out as set, so a header can contradict what
// follows it.
struct TgaFile {
    uint8_t colourMapType = 0;
    uint8_t imageType = 2;
    uint16_t colourMapFirst = 0;
    uint16_t colourMapLength = 0;
    uint8_t colourMapEntryBits = 0;
    uint16_t xOrigin = 0;
    uint16_t yOrigin = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t depth = 24;
    uint8_t descriptor = 0;
    std::vector<uint8_t> id;
    std::vector<uint8_t> colourMap;
    std::vector<uint8_t> data;

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out;
        auto u8 = [&](uint8_t v) { out.push_back(v); };
        // Low byte first, whatever the host's byte order: 300 becomes 0x2C, 0x01.
        auto u16 = [&](uint16_t v) {
            out.push_back(uint8_t(v & 0xFF));
            out.push_back(uint8_t(v >> 8));
        };
        // The length field is one byte, so an id must stay within 255 bytes to match it.
        u8(uint8_t(id.size()));
        u8(colourMapType);
        u8(imageType);
        u16(colourMapFirst);
        u16(colourMapLength);
        u8(colourMapEntryBits);
        u16(xOrigin);
        u16(yOrigin);
        u16(width);
        u16(height);
        u8(depth);
        u8(descriptor);
        out.insert(out.end(), id.begin(), id.end());
        out.insert(out.end(), colourMap.begin(), colourMap.end());
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }
};

// Little-endian 16-bit pixel words as file bytes.
inline std::vector<uint8_t> Words(const std::vector<uint16_t>& words) {
    std::vector<uint8_t> out;
    for (uint16_t w : words) {
        out.push_back(uint8_t(w & 0xFF));
        out.push_back(uint8_t(w >> 8));
    }
    return out;
}

inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// A 24-bit, bottom-up TGA whose memory rows (top first, R, G, B) are rgb.
inline TgaFile TopDownRgb(uint16_t width, uint16_t height, const std::vector<uint8_t>& rgb) {
    TgaFile tga;
    tga.width = width;
    tga.height = height;
    tga.depth = 24;
    // The default descriptor means bottom-up, so the last memory row is stored first.
    for (int row = height - 1; row >= 0; --row)
        for (int x = 0; x < width; ++x) {
            // With a width of 2, row 1 starts at (1 * 2 + 0) * 3 = 6.
            const uint8_t* p = &rgb[(size_t(row) * width + x) * 3];
            tga.data.insert(tga.data.end(), {p[2], p[1], p[0]});
        }
    return tga;
}

// The same for 32 bits with alpha.
inline TgaFile TopDownRgba(uint16_t width, uint16_t height, const std::vector<uint8_t>& rgba) {
    TgaFile tga;
    tga.width = width;
    tga.height = height;
    tga.depth = 32;
    for (int row = height - 1; row >= 0; --row)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(size_t(row) * width + x) * 4];
            // Only red and blue change places; alpha stays fourth.
            tga.data.insert(tga.data.end(), {p[2], p[1], p[0], p[3]});
        }
    return tga;
}
