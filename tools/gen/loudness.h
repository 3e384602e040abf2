// Loudness as a listener hears it: the K-weighted level of the loudest 400 ms of a sound.
#pragma once

#include <vector>

// LUFS of the loudest 400 ms window (EBU R 128's momentary measure, taken every 10 ms); the
// windows run into silence before and after the sound, so a short sound counts over 400 ms.
// -HUGE_VAL for silence or when the meter cannot be set up.
double LoudestWindow(const std::vector<double>& samples, double rate);
