// Any bytes as a TGA file, read from disk through the engine's own file reader with the
// plug-in's size limit: a load that succeeds gives exactly the header's size in a block that
// holds every pixel, and a refused file keeps no block.
#include "tga_reader.h"

#include "file.h"
#include "support/fuzz_scratch.h"
#include "support/line_log.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Pixel blocks end at a page that may not be touched, so a write past a block faults at once;
// the pages stay mapped from run to run, so a picture at the size limit costs its zeroing only.
class CGuardedMemory : public IMemoryService {
public:
    CGuardedMemory() {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        m_capacity = (size_t(TGA_MAX_PIXELS) * 4 + page - 1) / page * page;
        void* region = mmap(nullptr, m_capacity + page, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (region == MAP_FAILED)
            std::abort();
        m_base = static_cast<uint8_t*>(region);
        if (mprotect(m_base + m_capacity, page, PROT_NONE) != 0)
            std::abort();
    }
    void* Alloc(void** out, int bytes) override {
        if (live != 0 || bytes < 0 || size_t(bytes) > m_capacity)
            std::abort();
        ++live;
        size = size_t(bytes);
        return *out = m_base + m_capacity - size;
    }
    void Free(void** block) override {
        if (*block)
            --live;
        *block = nullptr;
    }
    void CreateList(IPointerList** out) override { *out = nullptr; }
    void ReleaseList(IPointerList** list) override { *list = nullptr; }

    int live = 0;
    size_t size = 0;

private:
    uint8_t* m_base = nullptr;
    size_t m_capacity = 0;
};

int HeaderWord(const uint8_t* data, size_t size, size_t at) {
    return at + 1 < size ? data[at] | data[at + 1] << 8 : -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FuzzScratch::Get().Write("fuzz.tga", data, size);
    CFile file;
    if (!file.Open(path, FILE_READ))
        std::abort();
    static CGuardedMemory memory;
    memory.size = 0;
    CQuietLog log;
    CImage image;
    const bool loaded = TgaRead(&file, "fuzz.tga", &image, &memory, &log);
    file.Close();
    if (!loaded) {
        if (memory.live != 0 || image.pixels)
            std::abort();
        return 0;
    }
    if (image.width != HeaderWord(data, size, 12) || image.height != HeaderWord(data, size, 14))
        std::abort();
    if (image.bytesPerPixel != 3 && image.bytesPerPixel != 4)
        std::abort();
    const size_t bytes = size_t(image.width) * image.height * size_t(image.bytesPerPixel);
    if (bytes == 0) {
        if (memory.live != 0)
            std::abort();
        return 0;
    }
    if (memory.live != 1 || memory.size < bytes || !image.pixels)
        std::abort();
    // A block too small faults at its last byte.
    volatile uint8_t sink = image.pixels[0] ^ image.pixels[bytes - 1];
    (void)sink;
    memory.Free(reinterpret_cast<void**>(&image.pixels));
    return 0;
}
