// The module's one random generator: integers 0..32767, the range every random formula assumes.
#pragma once

#include <cstdint>

constexpr int32_t RANDOM_MAX = 32767;

void RandomSeed(uint32_t seed);
// The next value, 0..RANDOM_MAX.
int32_t RandomValue();
// trunc(RandomValue() / (32767 / (n - 0.01))): 0..n-1 for n >= 1, 0 for n = 0.
int32_t RandomBelow(int32_t n);
// While the slow-motion counter is above 0 a step counts 0.8 of its time, however high it is.
void ApplySlowMotion(int32_t counter, float* dt);
