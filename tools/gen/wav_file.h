// RIFF WAV files of 16-bit PCM, mono.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, uint32_t rate);
