// FastTracker 2 extended modules: the song's patterns, instruments and 16-bit samples, written
// in the published XM layout (version 0x0104, linear frequencies, delta-coded samples).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct XmCell {
    uint8_t note = 0;       // 0 none, 1..96 (49 = C-4), 97 key off
    uint8_t instrument = 0; // 0 none, else 1-based
    uint8_t volume = 0;     // the volume column: 0 none, 0x10..0x50 set volume 0..64
    uint8_t effect = 0, param = 0;
};

struct XmPattern {
    int rows = 64;
    std::vector<XmCell> cells; // rows x channels, row by row
};

struct XmEnvelope {
    std::vector<std::pair<uint16_t, uint16_t>> points; // (tick, value 0..64), at most 12
    int sustain = -1;                                  // point index, -1 none
    int loopStart = -1, loopEnd = -1;
};

struct XmSample {
    std::string name;
    std::vector<int16_t> data;
    uint32_t loopStart = 0, loopLength = 0; // in samples; length 0: no loop
    uint8_t volume = 64;
    int8_t finetune = 0;
    uint8_t panning = 128;
    int8_t relativeNote = 0;
};

struct XmInstrument {
    std::string name;
    XmSample sample; // one sample for every note
    XmEnvelope volume;
    uint16_t fadeout = 0;
    uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
};

struct XmModule {
    std::string name;
    int channels = 8;
    int speed = 6, bpm = 125; // ticks per row, and the tick rate (bpm x 2 / 5 ticks a second)
    int restart = 0;          // where the order goes on after its end
    std::vector<uint8_t> order;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

std::vector<uint8_t> EncodeXm(const XmModule& module);
