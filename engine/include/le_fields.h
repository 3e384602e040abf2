// Little-endian fields of the system's files, read and written byte by byte so that neither the
// host's byte order nor a buffer's alignment matters.
#pragma once

#include <cstdint>

inline uint16_t ReadLE16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

inline uint32_t ReadLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline int16_t ReadLEI16(const uint8_t* p) { return int16_t(ReadLE16(p)); }
inline int32_t ReadLEI32(const uint8_t* p) { return int32_t(ReadLE32(p)); }

inline void WriteLE16(uint8_t* out, uint16_t value) {
    out[0] = uint8_t(value);
    out[1] = uint8_t(value >> 8);
}

inline void WriteLE32(uint8_t* out, uint32_t value) {
    out[0] = uint8_t(value);
    out[1] = uint8_t(value >> 8);
    out[2] = uint8_t(value >> 16);
    out[3] = uint8_t(value >> 24);
}
