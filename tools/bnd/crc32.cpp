// The standard reflected CRC-32 (polynomial 0xEDB88320).
#include "crc32.h"

namespace {

// Entry i is what eight single-bit steps make of i, so a whole byte takes one lookup. For 128,
// seven shifts leave 1 and the eighth gives 0xEDB88320.
struct Table {
    uint32_t t[256];
    Table() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
    }
};

const Table kTable;

} // namespace

// Neither inverts nor resets the register, so data may be fed in pieces by passing each result on.
uint32_t Crc32Update(uint32_t reg, const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i)
        reg = kTable.t[(reg ^ data[i]) & 0xFF] ^ (reg >> 8);
    return reg;
}

uint32_t Crc32(const uint8_t* data, size_t size) {
    return Crc32Update(0xFFFFFFFFu, data, size) ^ 0xFFFFFFFFu;
}
