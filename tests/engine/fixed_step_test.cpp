// How the frame time is spent on fixed logic steps.
#include "fixed_step.h"

#include <gtest/gtest.h>

namespace {

// Feeds frame times to RunFixedSteps and checks how many logic steps run and how much time stays
// in the accumulator. The caller owns the accumulator and passes it to every call, so time too
// short for a step counts in a later frame.
TEST(FixedStep, LongFramesRunFourteenThenFifteenSteps) {
    float accumulator = 0.0f;
    const double clamped = (double)0.1f;
    int count = 0;
    EXPECT_EQ(RunFixedSteps(&accumulator, clamped, [&] { ++count; }), 14);
    EXPECT_EQ(count, 14);
    // Fifteen single-precision steps come to slightly more than 0.1f, so the first frame stops at
    // 14 and keeps nearly a whole step.
    EXPECT_GT(accumulator, kLogicStep * 0.99f);
    EXPECT_LT(accumulator, kLogicStep);
    EXPECT_EQ(RunFixedSteps(&accumulator, clamped, [] {}), 15);
    for (int frame = 0; frame < 1000; ++frame) {
        const int steps = RunFixedSteps(&accumulator, clamped, [] {});
        ASSERT_GE(steps, 14) << frame;
        ASSERT_LE(steps, 15) << frame;
    }
}

TEST(FixedStep, ShortFrameRunsNoStepAndCarriesItsTime) {
    float accumulator = 0.0f;
    EXPECT_EQ(RunFixedSteps(&accumulator, 0.004, [] {}), 0);
    EXPECT_FLOAT_EQ(accumulator, 0.004f);
    // The two frames add up to 0.008, enough for one step, and about 0.0013 is carried on.
    EXPECT_EQ(RunFixedSteps(&accumulator, 0.004, [] {}), 1);
    EXPECT_NEAR(accumulator, 0.008f - kLogicStep, 1e-7);
    EXPECT_EQ(RunFixedSteps(&accumulator, 0.0, [] {}), 0);
}

TEST(FixedStep, OneSecondOfFramesRuns150Steps) {
    const double frames[] = {1.0 / 60.0, 1.0 / 144.0, 1.0 / 1000.0, 0.05};
    for (double frame : frames) {
        SCOPED_TRACE(frame);
        float accumulator = 0.0f;
        int steps = 0;
        // Adding 0.5 rounds to the nearest whole frame count, where a bare cast could lose one.
        const int count = (int)(1.0 / frame + 0.5);
        for (int i = 0; i < count; ++i)
            steps += RunFixedSteps(&accumulator, frame, [] {});
        EXPECT_NEAR(steps, 150, 1);
    }
}

TEST(FixedStep, StepIsTheSinglePrecisionOneHundredFiftieth) {
    EXPECT_EQ(kLogicStep, 0.0066666668f);
}

} // namespace
