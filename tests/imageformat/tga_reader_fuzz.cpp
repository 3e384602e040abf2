// Any bytes as a TGA file, read from disk through the engine's own file reader with the
// plug-in's size limit: a load that succeeds gives exactly the header's size in a block that
// holds every pixel, and a refused file keeps no block.
#include "tga_reader.h"

#include "file.h"
#include "support/fuzz_scratch.h"
#include "support/line_log.h"

#include <cstdlib>

namespace {

class CCountingMemory : public IMemoryService {
public:
    void* Alloc(void** out, int bytes) override {
        ++live;
        size = size_t(bytes);
        return *out = std::malloc(size_t(bytes));
    }
    void Free(void** block) override {
        if (*block)
            --live;
        std::free(*block);
        *block = nullptr;
    }
    void CreateList(IPointerList** out) override { *out = nullptr; }
    void ReleaseList(IPointerList** list) override { *list = nullptr; }

    int live = 0;
    size_t size = 0;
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
    CCountingMemory memory;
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
    // The sanitizer sees a block too small at its last byte; walking every pixel of a picture at
    // the size limit would only slow the search.
    volatile uint8_t sink = image.pixels[0] ^ image.pixels[bytes - 1];
    (void)sink;
    memory.Free(reinterpret_cast<void**>(&image.pixels));
    return 0;
}
