// Preloaded into a program by the CPU benchmark: counts the program's buffer swaps, and keeps the
// monotonic time at which each of the latest ones returned, in the file named by
// TARNWICK_SWAP_COUNT (a SwapRecord), which the benchmark reads from outside.
#include "swap_record.h"

#include <SDL.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

SwapRecord* Record() {
    static SwapRecord* record = [] {
        const char* path = std::getenv("TARNWICK_SWAP_COUNT");
        if (!path)
            return static_cast<SwapRecord*>(nullptr);
        const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || ftruncate(fd, sizeof(SwapRecord)) != 0)
            return static_cast<SwapRecord*>(nullptr);
        void* map = mmap(nullptr, sizeof(SwapRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        return map == MAP_FAILED ? nullptr : static_cast<SwapRecord*>(map);
    }();
    return record;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    real(window);
    if (SwapRecord* record = Record()) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const uint64_t n = record->count.load(std::memory_order_relaxed);
        record->nanoseconds[n % kSwapTimes] = uint64_t(now.tv_sec) * 1000000000u + now.tv_nsec;
        record->count.store(n + 1, std::memory_order_release);
    }
}
