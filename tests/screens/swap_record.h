// The file a preloaded shim fills with a program's buffer swaps for the CPU benchmark.
#pragma once

#include <atomic>
#include <cstdint>

constexpr uint64_t kSwapTimes = 4096;

struct SwapRecord {
    // Swaps so far; swap i (from 0) returned at nanoseconds[i % kSwapTimes] of CLOCK_MONOTONIC.
    std::atomic<uint64_t> count;
    uint64_t nanoseconds[kSwapTimes];
};
