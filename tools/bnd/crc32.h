// The standard reflected CRC-32 (polynomial 0xEDB88320).
#pragma once

#include <cstddef>
#include <cstdint>

// The running register, without the final complement: start at 0xFFFFFFFF.
uint32_t Crc32Update(uint32_t reg, const uint8_t* data, size_t size);
// The standard CRC-32 of a whole buffer.
uint32_t Crc32(const uint8_t* data, size_t size);
