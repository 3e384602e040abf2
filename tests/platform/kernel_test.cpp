// The version answer, the clocks and sleeping.
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The engine reads the counter while it is constructed, before main and before any window.
const int64_t g_counterAtStart = [] {
    // Minus one stands for a failed read, so the later test that this value is above zero fails
    // instead of taking a zeroed counter for a time.
    LARGE_INTEGER counter{};
    return QueryPerformanceCounter(&counter) ? counter.QuadPart : -1;
}();

int64_t Counter() {
    LARGE_INTEGER counter{};
    EXPECT_TRUE(QueryPerformanceCounter(&counter));
    return counter.QuadPart;
}

TEST(Version, AnswersAVersionTheProgramAcceptsOnlyForTheRightSize) {
    // The size must match exactly: five DWORDs and a 128-byte text make 20 + 128 = 148. One byte
    // less is refused, and so is 156, the size of the longer OSVERSIONINFOEXA.
    const std::pair<DWORD, BOOL> cases[] = {
        {148, TRUE}, {0, FALSE}, {147, FALSE}, {156, FALSE}, {0xFFFFFFFF, FALSE}};
    for (const auto& [size, expected] : cases) {
        OSVERSIONINFOA info{};
        info.dwOSVersionInfoSize = size;
        EXPECT_EQ(GetVersionExA(&info), expected) << "size " << size;
        if (expected) {
            EXPECT_EQ(info.dwMajorVersion, 5u);
            EXPECT_EQ(info.dwPlatformId, (DWORD)VER_PLATFORM_WIN32_NT);
        }
    }
    EXPECT_FALSE(GetVersionExA(nullptr));
}

TEST(Clocks, CounterWorksBeforeMainAndCountsNanoseconds) {
    EXPECT_GT(g_counterAtStart, 0);
    EXPECT_LE(g_counterAtStart, Counter());
    LARGE_INTEGER frequency{};
    EXPECT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 1000000000);
    EXPECT_FALSE(QueryPerformanceFrequency(nullptr));
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

TEST(Clocks, CounterNeverGoesBackAndAgreesWithTheMonotonicClock) {
    int64_t previous = Counter();
    for (int i = 0; i < 100000; ++i) {
        int64_t now = Counter();
        // An assertion, not an expectation, so the first backward step ends the test instead of
        // adding up to 100000 failures.
        ASSERT_GE(now, previous);
        previous = now;
    }
    // Two steady clock readings enclose one counter reading. This holds only if both count from
    // the same starting point, not merely at the same rate.
    auto before = std::chrono::steady_clock::now().time_since_epoch();
    int64_t counter = Counter();
    auto after = std::chrono::steady_clock::now().time_since_epoch();
    EXPECT_GE(counter, std::chrono::duration_cast<std::chrono::nanoseconds>(before).count());
    EXPECT_LE(counter, std::chrono::duration_cast<std::chrono::nanoseconds>(after).count());
}

TEST(Clocks, MillisecondClockIsTheCounterInMilliseconds) {
    int64_t before = Counter();
    DWORD ms = timeGetTime();
    int64_t after = Counter();
    // Both bounds are cut to 32 bits as the DWORD result is, because milliseconds since the
    // clock's start can outgrow it.
    EXPECT_GE(ms, (DWORD)(before / 1000000));
    EXPECT_LE(ms, (DWORD)(after / 1000000));
}

TEST(Sleeping, SleepWaitsAtLeastItsTimeAndZeroOnlyYields) {
    int64_t start = Counter();
    Sleep(30);
    EXPECT_GE(Counter() - start, 30 * 1000000LL);
    start = Counter();
    for (int i = 0; i < 1000; ++i)
        Sleep(0);
    // A thousand calls in under one second leaves each less than a millisecond on average, so a
    // Sleep(0) that waited a full millisecond would fail.
    EXPECT_LT(Counter() - start, 1000 * 1000000LL) << "Sleep(0) only gives up the processor";
}

} // namespace
