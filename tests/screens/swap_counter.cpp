// Preloaded into a program by the CPU benchmark: counts the program's buffer swaps into the
// eight bytes of the file named by TARNWICK_SWAP_COUNT, which the benchmark reads from outside.
#include <SDL.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

std::atomic<uint64_t>* Counter() {
    static std::atomic<uint64_t>* counter = [] {
        const char* path = std::getenv("TARNWICK_SWAP_COUNT");
        if (!path)
            return static_cast<std::atomic<uint64_t>*>(nullptr);
        const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || ftruncate(fd, sizeof(uint64_t)) != 0)
            return static_cast<std::atomic<uint64_t>*>(nullptr);
        void* map = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        return map == MAP_FAILED ? nullptr : static_cast<std::atomic<uint64_t>*>(map);
    }();
    return counter;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    real(window);
    if (std::atomic<uint64_t>* counter = Counter())
        counter->fetch_add(1, std::memory_order_relaxed);
}
