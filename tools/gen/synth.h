// Small synthesis kit for the sound effects and the music's instrument samples: oscillators,
// noise, a resonant filter, bell partials and envelopes, all deterministic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Fixed-seed noise so that the same recipe gives the same samples.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    double Next(); // -1..1

private:
    uint32_t state_;
};

// Zero-delay state-variable filter; the cutoff may change every sample.
class Filter {
public:
    enum Kind { LowPass, HighPass, BandPass };
    Filter(Kind kind, double q) : kind_(kind), q_(q) {}
    double Process(double in, double cutoff, double rate);

private:
    Kind kind_;
    double q_;
    double s1_ = 0, s2_ = 0;
};

// One layer of a sound: a voice with its own envelope, added into the sound at its start.
struct SynthLayer {
    std::string kind = "tone"; // tone, noise, bell, fm
    std::string wave = "sine"; // tone: sine, square, saw, triangle
    double start = 0, length = 0.2, gain = 1;
    double attack = 0.005, hold = 0, decay = 0.1; // decay: seconds to fall to 1/e after hold
    double release = 0.01;                        // fade at the layer's end
    double freq = 440, freqEnd = -1;              // -1: no sweep
    double sweepCurve = 1;                        // >1 sweeps late, <1 early
    double vibratoRate = 0, vibratoDepth = 0;     // depth in semitones
    double tremoloRate = 0, tremoloDepth = 0;
    std::string filter; // noise/tone: lowpass, highpass, bandpass
    double cutoff = 2000, cutoffEnd = -1, q = 0.7;
    std::vector<double> partials;               // bell: frequency ratios
    double brightness = 0.6;                    // bell: upper partials' level and decay
    double ratio = 2, index = 0, indexEnd = -1; // fm: modulator ratio and index
    double pulseWidth = 0.5;
    double pan = 0; // unused in mono, kept for the music
    uint32_t seed = 1;
};

// Adds the layer into out (rate samples a second), growing out if needed.
void RenderLayer(const SynthLayer& layer, double rate, std::vector<double>* out);
// Scales so that the largest magnitude is peak.
void Normalise(std::vector<double>* samples, double peak);
// A feedback echo (delay seconds, feedback 0..1) and a short fade at the end.
void AddEcho(std::vector<double>* samples, double rate, double delay, double feedback, double mix);
void FadeEnd(std::vector<double>* samples, double rate, double seconds);
std::vector<int16_t> ToPcm16(const std::vector<double>& samples);
