// Loudness as a listener hears it, measured with libebur128.
#include "loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>

// Feeds the sound to a mono meter in 10 ms steps and keeps the highest momentary reading, skipping
// a step whose calls fail.
double LoudestWindow(const std::vector<double>& samples, double rate) {
    ebur128_state* meter = ebur128_init(1, (unsigned long)rate, EBUR128_MODE_M);
    if (meter == nullptr)
        return -HUGE_VAL;
    const size_t hop = (size_t)(rate / 100);
    const size_t window = (size_t)(rate * 0.4);
    std::vector<double> padded(samples);
    // The added zeros let the last samples pass through whole windows; at 44100 Hz that is 17640
    // zeros, fed in hops of 441.
    padded.resize(samples.size() + window, 0.0);
    double loudest = -HUGE_VAL;
    for (size_t at = 0; at < padded.size(); at += hop) {
        const size_t n = std::min(hop, padded.size() - at);
        double level = -HUGE_VAL;
        if (ebur128_add_frames_double(meter, &padded[at], n) == EBUR128_SUCCESS &&
            ebur128_loudness_momentary(meter, &level) == EBUR128_SUCCESS)
            loudest = std::max(loudest, level);
    }
    ebur128_destroy(&meter);
    return loudest;
}
