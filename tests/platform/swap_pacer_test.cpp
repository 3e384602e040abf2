// The refresh schedule of paced swaps, driven by a clock the test sets: one swap per refresh at
// most, a late frame waiting for the next refresh, and the rate when the display gives none.
#include "swap_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::SwapPacer;

namespace {

constexpr double kPeriod60 = 1.0 / 60.0;

// A main loop whose frames take frameSeconds before they swap, for loopSeconds of its clock;
// the number of swaps, and the shortest time between two of them.
int SwapsOfLoop(SwapPacer* pacer, double frameSeconds, double loopSeconds, double* shortest) {
    double now = 1000.0;
    const double end = now + loopSeconds;
    double previous = -1.0;
    *shortest = 1e9;
    int swaps = 0;
    while (now < end) {
        now += frameSeconds;
        const double shown = pacer->NextSwap(now);
        EXPECT_GE(shown, now - 1e-9) << "a swap is never shown before it was asked for";
        if (previous >= 0.0)
            *shortest = std::min(*shortest, shown - previous);
        previous = shown;
        now = shown; // the swap returns at its refresh
        ++swaps;
    }
    return swaps;
}

} // namespace

TEST(SwapPacer, TheFirstSwapIsShownAtOnceAndTheNextAtTheFollowingRefresh) {
    SwapPacer pacer;
    EXPECT_DOUBLE_EQ(pacer.NextSwap(5.0), 5.0);
    EXPECT_DOUBLE_EQ(pacer.NextSwap(5.001), 5.0 + kPeriod60);
    // Asked exactly at a refresh: shown at it.
    EXPECT_DOUBLE_EQ(pacer.NextSwap(5.0 + 2 * kPeriod60), 5.0 + 2 * kPeriod60);
}

TEST(SwapPacer, ALateFrameWaitsForTheNextRefresh) {
    SwapPacer pacer;
    pacer.NextSwap(0.0);
    EXPECT_NEAR(pacer.NextSwap(1.3 * kPeriod60), 2 * kPeriod60, 1e-12);
    // A long pause lands on the refresh grid too.
    EXPECT_NEAR(pacer.NextSwap(10.5 * kPeriod60), 11 * kPeriod60, 1e-12);
    EXPECT_NEAR(pacer.NextSwap(11 * kPeriod60), 12 * kPeriod60, 1e-12)
        << "never two swaps at one refresh";
}

TEST(SwapPacer, TheRefreshRateOfTheDisplayAndTheDefault) {
    const struct {
        int hertz;
        double period;
    } cases[] = {
        {60, kPeriod60}, {0, kPeriod60}, {-5, kPeriod60}, {75, 1.0 / 75}, {144, 1.0 / 144}};
    for (const auto& c : cases) {
        SwapPacer pacer;
        pacer.SetRefreshRate(c.hertz);
        EXPECT_DOUBLE_EQ(pacer.Period(), c.period) << c.hertz;
    }
}

TEST(SwapPacer, ALoopSwapsAtMostOncePerRefresh) {
    // Frame costs from none (a loop that never blocks) to more than a refresh.
    const struct {
        int hertz;
        double frame;
        int swaps; // in 10 s
    } cases[] = {{60, 0.0, 601},  {60, 0.0002, 601}, {60, 0.0127, 601},
                 {60, 0.02, 301}, {75, 0.0, 751},    {0, 0.001, 601}};
    for (const auto& c : cases) {
        SwapPacer pacer;
        pacer.SetRefreshRate(c.hertz);
        double shortest = 0.0;
        const int swaps = SwapsOfLoop(&pacer, c.frame, 10.0, &shortest);
        EXPECT_NEAR(swaps, c.swaps, 1) << c.hertz << " Hz, frames of " << c.frame << " s";
        EXPECT_GE(shortest, pacer.Period() - 1e-9) << c.hertz << " Hz, frames of " << c.frame;
    }
}
