// The published reflected CRC-32 table (polynomial 0xEDB88320) of the archive and score checks.
#pragma once

#include <cstdint>

struct CrcTable {
    uint32_t t[256];
};

constexpr CrcTable BuildCrcTable() {
    CrcTable table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table.t[i] = c;
    }
    return table;
}

inline constexpr CrcTable g_crcTable = BuildCrcTable();
static_assert(g_crcTable.t[1] == 0x77073096u, "the published table");
