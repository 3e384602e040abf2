// The module's linear congruential random generator.
#include "random.h"

namespace {

// One 32-bit state, stepped by RandomValue, feeds RandomBelow, so a seed fixes the whole sequence.
uint32_t g_randomState = 1;

} // namespace

void RandomSeed(uint32_t seed) { g_randomState = seed; }

int32_t RandomValue() {
    g_randomState = g_randomState * 214013u + 2531011u;
    return static_cast<int32_t>((g_randomState >> 16) & 0x7FFFu);
}

int32_t RandomBelow(int32_t n) {
    // For n = 6 the top value 32767 gives 5.99, so 5.
    return static_cast<int32_t>(RandomValue() / (static_cast<double>(RANDOM_MAX) / (n - 0.01)));
}

void ApplySlowMotion(int32_t counter, float* dt) {
    if (counter > 0)
        *dt *= 0.8f;
}
