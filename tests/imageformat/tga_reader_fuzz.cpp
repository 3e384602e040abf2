// Any bytes as a TGA file: the reader must stay inside its memory and keep no block it refused.
#include "tga_reader.h"

#include "imageformat/memory_file.h"
#include "support/line_log.h"

#include <cstdlib>

namespace {

class CHeapMemory : public IMemoryService {
public:
    void* Alloc(void** out, int bytes) override { return *out = std::malloc(size_t(bytes)); }
    void Free(void** block) override {
        std::free(*block);
        *block = nullptr;
    }
    void CreateList(IPointerList** out) override { *out = nullptr; }
    void ReleaseList(IPointerList** list) override { *list = nullptr; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMemoryFile file(data, size);
    CHeapMemory memory;
    CQuietLog log;
    CImage image;
    // A smaller limit than the plug-in's keeps each run fast; the arithmetic is the same.
    if (TgaRead(&file, "fuzz.tga", &image, &memory, &log, int64_t(512) * 512)) {
        const size_t bytes = size_t(image.width) * image.height * size_t(image.bytesPerPixel);
        // Every byte of the record must lie inside the block the reader took.
        volatile uint8_t sink = 0;
        for (size_t i = 0; i < bytes; ++i)
            sink = sink ^ image.pixels[i];
        memory.Free(reinterpret_cast<void**>(&image.pixels));
    }
    return 0;
}
