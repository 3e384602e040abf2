// RIFF WAV files of 16-bit PCM, mono.
#include "wav_file.h"

#include "file_util.h"

// Builds the whole file in memory as a 44-byte header followed by the samples.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, uint32_t rate) {
    std::vector<uint8_t> out;
    const uint32_t dataSize = (uint32_t)samples.size() * 2;
    PutText(&out, "RIFF", 4);
    // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the samples.
    PutU32(&out, 36 + dataSize);
    PutText(&out, "WAVE", 4);
    PutText(&out, "fmt ", 4);
    PutU32(&out, 16);
    PutU16(&out, 1); // PCM
    PutU16(&out, 1); // mono
    PutU32(&out, rate);
    PutU32(&out, rate * 2);
    PutU16(&out, 2);
    PutU16(&out, 16);
    PutText(&out, "data", 4);
    PutU32(&out, dataSize);
    for (int16_t s : samples)
        PutU16(&out, (uint16_t)s);
    return out;
}
