// Generated WAV, OGG and XM files for the sound tests.
#include "sound/sound_files.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace soundtest {
namespace {

// Builds small WAV and XM files byte by byte in memory, and has sox convert a WAV on disk to OGG.
// The Put helpers append to a vector, low byte first, so the order of the calls is the file's
// layout. Sizes stand ahead of the data they describe, which is why MakeWav computes its samples
// and MakeXm packs its pattern before writing those headers.
void Put16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back((uint8_t)(v & 0xFF));
    out->push_back((uint8_t)((v >> 8) & 0xFF));
}

// Low half first: 276 becomes the bytes 0x14, 0x01, 0, 0.
void Put32(std::vector<uint8_t>* out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutText(std::vector<uint8_t>* out, const std::string& text, size_t width) {
    // Longer text is cut and shorter text padded with zeros, so the field is always exactly width
    // bytes.
    for (size_t i = 0; i < width; ++i) {
        out->push_back(i < text.size() ? (uint8_t)text[i] : 0);
    }
}

void PutZeros(std::vector<uint8_t>* out, size_t count) { out->insert(out->end(), count, 0); }

} // namespace

std::vector<uint8_t> MakeWav(const std::vector<Stretch>& stretches, int rate) {
    std::vector<int16_t> samples;
    for (const Stretch& s : stretches) {
        // Multiplied in 64 bits so that long stretches don't overflow; 100 ms at 22050 Hz make
        // 2205 samples.
        int count = (int)((int64_t)s.ms * rate / 1000);
        for (int i = 0; i < count; ++i) {
            // The phase restarts with each stretch. At 22050 Hz one period is exactly 50 samples.
            double v = s.sine ? s.level * std::sin(2.0 * M_PI * 441.0 * i / rate) : s.level;
            samples.push_back((int16_t)std::lround(v));
        }
    }
    uint32_t dataBytes = (uint32_t)samples.size() * 2;
    std::vector<uint8_t> out;
    PutText(&out, "RIFF", 4);
    // Counts the bytes after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's header, then the samples.
    Put32(&out, 36 + dataBytes);
    PutText(&out, "WAVE", 4);
    PutText(&out, "fmt ", 4);
    Put32(&out, 16);
    Put16(&out, 1); // PCM
    Put16(&out, 1); // mono
    Put32(&out, (uint32_t)rate);
    Put32(&out, (uint32_t)rate * 2);
    Put16(&out, 2);
    Put16(&out, 16);
    PutText(&out, "data", 4);
    Put32(&out, dataBytes);
    for (int16_t s : samples) {
        Put16(&out, (uint16_t)s);
    }
    return out;
}

std::vector<uint8_t> MakeXm(int rows, const std::vector<XmEvent>& events, int speed, int bpm,
                            int channels) {
    std::vector<uint8_t> out;
    PutText(&out, "Extended Module: ", 17);
    PutText(&out, "test tune", 20);
    out.push_back(0x1A);
    PutText(&out, "tests", 20);
    Put16(&out, 0x0104);
    Put32(&out, 276); // header size from this field on: 20 bytes of fields and the order table
    Put16(&out, 1);   // song length in orders
    Put16(&out, 0);   // restart position
    Put16(&out, (uint32_t)channels);
    Put16(&out, 1); // patterns
    Put16(&out, 1); // instruments
    Put16(&out, 1); // linear frequency table
    Put16(&out, (uint32_t)speed);
    Put16(&out, (uint32_t)bpm);
    PutZeros(&out, 256); // order table: pattern 0

    std::vector<uint8_t> packed;
    for (int row = 0; row < rows; ++row) {
        const XmEvent* event = nullptr;
        // Events may come in any order; if two share a row, the later one in the list wins.
        for (const XmEvent& e : events) {
            if (e.row == row) {
                event = &e;
            }
        }
        if (event == nullptr) {
            packed.push_back(0x80);
        } else {
            // The high bit marks a packed entry and the low bits say which bytes follow. Note 61
            // with effect 0x0C and param 32 becomes 0x9B, 61, 1, 12, 32.
            uint8_t mask = 0x80;
            if (event->note) {
                mask |= 0x01 | 0x02; // note and instrument
            }
            if (event->effect || event->param) {
                mask |= 0x08 | 0x10;
            }
            packed.push_back(mask);
            if (event->note) {
                packed.push_back((uint8_t)event->note);
                packed.push_back(1);
            }
            if (mask & 0x08) {
                packed.push_back((uint8_t)event->effect);
                packed.push_back((uint8_t)event->param);
            }
        }
        // Each row needs an entry for each channel, or the reader would take the next row's bytes
        // for this one.
        for (int channel = 1; channel < channels; ++channel) {
            packed.push_back(0x80); // empty
        }
    }
    // Pattern header length: 4 bytes for this field, 1 for packing, 2 for rows and 2 for the
    // packed size.
    Put32(&out, 9);
    out.push_back(0); // packing type
    Put16(&out, (uint32_t)rows);
    Put16(&out, (uint32_t)packed.size());
    out.insert(out.end(), packed.begin(), packed.end());

    const int instrumentHeader = 263;
    size_t start = out.size();
    Put32(&out, instrumentHeader);
    PutText(&out, "square", 22);
    out.push_back(0);
    Put16(&out, 1);               // samples
    Put32(&out, 40);              // sample header size
    PutZeros(&out, 96 + 48 + 48); // key map, volume and panning envelopes
    PutZeros(&out, 14);           // envelope counts and types, vibrato
    Put16(&out, 0);               // fade-out
    // Fills the header up to its declared length: 241 bytes are written by now, so 22 zeros
    // follow.
    PutZeros(&out, instrumentHeader - (out.size() - start));

    const int length = 32;
    Put32(&out, length);
    Put32(&out, 0);      // loop start
    Put32(&out, length); // loop length
    out.push_back(64);   // volume
    out.push_back(0);    // fine tune
    out.push_back(1);    // forward loop, 8-bit
    out.push_back(128);  // panning
    out.push_back(0);    // relative note
    out.push_back(0);
    PutText(&out, "square", 22);
    int previous = 0;
    for (int i = 0; i < length; ++i) {
        int value = i < length / 2 ? 100 : -100;
        // XM stores differences between samples: 100 first, then zeros, then -200 at index 16.
        // That wraps to 56 in 8 bits, and adding it to 100 wraps back to -100.
        out.push_back((uint8_t)(int8_t)(value - previous));
        previous = value;
    }
    return out;
}

bool EncodeOgg(const std::string& wavPath, const std::string& oggPath) {
    std::string command = "sox '" + wavPath + "' -t ogg '" + oggPath + "' 2>&1";
    int status = std::system(command.c_str());
    // A nonzero status also covers a shell that can't find sox.
    if (status != 0) {
        std::fprintf(stderr, "'%s' failed with status %d\n", command.c_str(), status);
        return false;
    }
    return true;
}

} // namespace soundtest
