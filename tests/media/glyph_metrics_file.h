// Writes glyph-metrics files for the tests: 256 records of four little-endian int16.
#pragma once

#include "font_interface.h"
#include "imageformat/tga_writer.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Builds a glyph-metrics file in memory and puts it on disk; MakeFontDesc fills the font
// description that names such a file. The records start as zeros, a test sets those it needs, and
// Write passes the result of Bytes to WriteBytes. The order x, before, width, after is the file's
// layout and must stay as it is.
struct GlyphMetricsFile {
    GlyphMetrics records[256] = {};

    // The file's bytes, cut to size when size is smaller than 2048.
    std::vector<uint8_t> Bytes(size_t size = 2048) const {
        std::vector<uint8_t> out;
        for (const GlyphMetrics& r : records)
            for (int16_t v : {r.x, r.before, r.width, r.after}) {
                // Low byte first, whatever the host's byte order: -2 is 0xFFFE and gives FE FF.
                out.push_back(uint8_t(uint16_t(v) & 0xFF));
                out.push_back(uint8_t(uint16_t(v) >> 8));
            }
        // A size above 2048 appends zero bytes.
        out.resize(size);
        return out;
    }
    bool Write(const std::string& path, size_t size = 2048) const {
        return WriteBytes(path, Bytes(size));
    }
};

inline FontDesc MakeFontDesc(const char* texture, const char* metrics, int cellWidth,
                             int cellHeight, int columns, int rows, int firstChar, int blend) {
    FontDesc desc;
    // strncpy adds no terminator when it cuts a name at size - 1, so the last byte must already be
    // zero.
    std::memset(&desc, 0, sizeof desc);
    std::strncpy(desc.texture, texture, sizeof desc.texture - 1);
    std::strncpy(desc.metrics, metrics, sizeof desc.metrics - 1);
    desc.cellWidth = cellWidth;
    desc.cellHeight = cellHeight;
    desc.columns = columns;
    desc.rows = rows;
    desc.firstChar = firstChar;
    desc.blend = blend;
    return desc;
}
