// High-score check values over the reflected CRC-32 table.
#include "check_value.h"

#include "crc_table.h"

#include <cstdio>

// Folds text into a 32-bit value a byte at a time; numbers are formatted as text first. Each
// step's complement feeds the next, unlike plain CRC-32, so the results differ from a standard
// routine's.
uint32_t CheckValue_Step(uint8_t byte, uint32_t value) {
    uint32_t t = g_crcTable.t[(value ^ byte) & 0xFF] ^ (value >> 8);
    return ~t;
}

uint32_t CheckValue_String(const char* text, uint32_t start) {
    uint32_t value = start;
    for (const char* p = text; *p; ++p)
        value = CheckValue_Step(static_cast<uint8_t>(*p), value);
    return ~value;
}

uint32_t CheckValue_Int(int32_t number, uint32_t start) {
    // Room for the longest text, -2147483648, with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(number));
    return CheckValue_String(text, start);
}
