// The engine clock driven by a fake counter and a fake millisecond clock.
#include "timer.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// Drives CTimer by hand: the tests move plain numbers, and the functions in kFakeClock hand them
// to the timer as clock readings. SetUp resets the numbers before each test. A test that wants the
// other clock changes them before it builds its timer, because the choice is already made when the
// constructor returns. After that a test moves the counter, calls Update or a stopwatch method,
// and compares the seconds.
int64_t g_counter = 0;
int64_t g_frequency = 0;
DWORD g_milliseconds = 0;

// A frequency of 0 reports failure, which sends the timer to the millisecond clock.
BOOL FakeFrequency(LARGE_INTEGER* frequency) {
    frequency->QuadPart = g_frequency;
    return g_frequency > 0;
}

BOOL FakeCounter(LARGE_INTEGER* counter) {
    counter->QuadPart = g_counter;
    return TRUE;
}

DWORD FakeMilliseconds() { return g_milliseconds; }

const TimerClock kFakeClock{FakeFrequency, FakeCounter, FakeMilliseconds};

class Timer : public ::testing::Test {
protected:
    void SetUp() override {
        // At this frequency one tick is a microsecond. The start lies well above 0, so the counter
        // can go back without turning negative.
        g_counter = 5000000;
        g_frequency = 1000000;
        g_milliseconds = 0;
    }
    CapturedLog log;
};

TEST_F(Timer, ElapsedIsTheTimeBetweenTheLastTwoUpdates) {
    CTimer timer(kFakeClock);
    EXPECT_TRUE(timer.UsesCounter());
    g_counter += 5000; // 5 ms
    timer.Update();
    EXPECT_DOUBLE_EQ(timer.Elapsed(), 0.005);
    EXPECT_EQ(timer.Delta(), 5000);
    timer.Update();
    EXPECT_DOUBLE_EQ(timer.Elapsed(), 0.0);
}

TEST_F(Timer, LongGapCountsAsTheSinglePrecisionTenth) {
    CTimer timer(kFakeClock);
    g_counter += 2000000; // 2 s
    timer.Update();
    // The cap is 0.1f widened to double, so an exact comparison with 0.1 would fail.
    EXPECT_EQ(timer.Elapsed(), (double)0.1f);
    EXPECT_EQ(timer.Elapsed(), 0.10000000149011612);
}

TEST_F(Timer, ClockGoingBackGivesNoNegativeTime) {
    CTimer timer(kFakeClock);
    g_counter -= 300000;
    timer.Update();
    // Delta keeps the raw -300000 ticks; only Elapsed is held at 0.
    EXPECT_LT(timer.Delta(), 0);
    EXPECT_EQ(timer.Elapsed(), 0.0);
}

TEST_F(Timer, WithoutCounterTheMillisecondClockIsUsed) {
    g_frequency = 0;
    g_milliseconds = 4000;
    CTimer timer(kFakeClock);
    EXPECT_FALSE(timer.UsesCounter());
    EXPECT_EQ(timer.Frequency(), 1000);
    EXPECT_DOUBLE_EQ(timer.SecondsPerTick(), 0.001);
    EXPECT_EQ(timer.GetTicks(), 4000);

    g_milliseconds = 4020;
    timer.Update();
    EXPECT_DOUBLE_EQ(timer.Elapsed(), 0.020);

    // The millisecond clock starting again from 0.
    g_milliseconds = 3;
    // The reading falls from 4020 to 3. No time is counted, but 3 becomes the new base, so 13 then
    // gives 10 ms.
    timer.Update();
    EXPECT_EQ(timer.Elapsed(), 0.0);
    g_milliseconds = 13;
    timer.Update();
    EXPECT_DOUBLE_EQ(timer.Elapsed(), 0.010);
}

TEST_F(Timer, ActivationUpdateCountsOnlyTimeSinceThen) {
    CTimer timer(kFakeClock);
    g_counter += 30000000; // a long inactive spell
    // This update takes up the 30 s gap, leaving 4000 ticks for the next.
    timer.Update();        // as on activation
    g_counter += 4000;
    timer.Update(); // the next frame
    EXPECT_DOUBLE_EQ(timer.Elapsed(), 0.004);
}

TEST_F(Timer, SecondsSinceMeasuresFromAReading) {
    CTimer timer(kFakeClock);
    const int64_t start = timer.GetTicks();
    g_counter += 250000;
    EXPECT_DOUBLE_EQ(timer.SecondsSince(start), 0.25);
}

TEST_F(Timer, StopLogsLabelAndValueAndLapRestarts) {
    CTimer timer(kFakeClock);
    timer.Start();
    g_counter += 500000;
    EXPECT_FLOAT_EQ(timer.Lap("load"), 0.5f);
    g_counter += 250000;
    // 0.25 and not 0.75, because the first Lap restarted the measurement.
    EXPECT_FLOAT_EQ(timer.Lap("draw"), 0.25f);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "load 0.500000");
    EXPECT_EQ(log.Lines()[1], "draw 0.250000");
}

TEST_F(Timer, StopWithLoggingOffReturnsTheValueAndWritesNothing) {
    CTimer timer(kFakeClock);
    g_log->SetEnabled(false);
    timer.Start();
    g_counter += 125000;
    EXPECT_FLOAT_EQ(timer.Stop("quiet"), 0.125f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Timer, LabelIsNeverAFormat) {
    CTimer timer(kFakeClock);
    timer.Start();
    timer.Stop("%s%n");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "%s%n 0.000000");
}

} // namespace
