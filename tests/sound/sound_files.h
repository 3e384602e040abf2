// Sound files the tests make for themselves: PCM WAV, OGG (through sox) and tiny XM modules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

// One stretch of a generated mono sample: a constant level (sums exactly when copies overlap)
// or a 441 Hz sine of that amplitude.
struct Stretch {
    int ms;
    int level;
    bool sine = false;
};

// 16-bit PCM mono WAV at rate Hz.
std::vector<uint8_t> MakeWav(const std::vector<Stretch>& stretches, int rate = 22050);

// One note or effect in the first channel of an XM pattern. note 0: none; 61 is C-5,
// which plays the built-in square wave at about 523 Hz. effect 0x0C sets the volume to param.
struct XmEvent {
    int row;
    int note;
    int effect;
    int param;
};

// A module of one pattern of rows rows, played once per song pass, with one instrument: a looped
// square wave of amplitude 100 (8-bit). speed ticks a row, bpm as in the format (a tick lasts
// 2.5 / bpm seconds). The channels after the first stay empty.
std::vector<uint8_t> MakeXm(int rows, const std::vector<XmEvent>& events, int speed, int bpm,
                            int channels = 2);

// Encodes a WAV file as OGG Vorbis with sox; false (and the command's output on stderr) when
// that fails.
bool EncodeOgg(const std::string& wavPath, const std::string& oggPath);

} // namespace soundtest
