// A small engine for the renderer's tests: a recording log, a heap memory service that counts
// its blocks, an empty file system, a still timer, and an image manager that makes pictures
// instead of reading files.
#pragma once

#include "engine_interface.h"
#include "support/line_log.h"
#include "support/service_engine.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Gives the renderer a set of engine services that a test can steer and inspect. A test fills a
// table of pictures by name; a load looks the name up, notes the request and builds the pixels in
// a block from the counting memory, whose live count then shows whether the block was given back.
// The engine object owns one of each service and publishes their addresses, so it has to outlive
// the renderer that uses them.
class CCountingMemory : public IMemoryService {
public:
    // A size of zero or less still asks for one byte, because malloc(0) may return null and would
    // look like a failure. Only a block that was really obtained counts as live.
    void* Alloc(void** out, int bytes) override {
        *out = malloc(bytes > 0 ? bytes : 1);
        if (*out) {
            ++live;
        }
        return *out;
    }
    // Clearing the caller's pointer makes a second Free through it do nothing, so live and freed
    // count each block once.
    void Free(void** block) override {
        if (*block) {
            free(*block);
            *block = nullptr;
            --live;
            ++freed;
        }
    }
    void CreateList(IPointerList** out) override { *out = nullptr; }
    void ReleaseList(IPointerList** list) override { *list = nullptr; }

    int live = 0;
    int freed = 0;
};

class CNoFiles : public IFileSystemManager {
public:
    void CloseFile(IFile** file) override { *file = nullptr; }
    bool FileExists(const std::string&) override { return false; }
    IFile* OpenFile(const std::string&, int) override { return nullptr; }
    void MountFileSystem(const std::string&) override {}
};

// A picture by name: its bytes per pixel, size, and the colour of each pixel.
struct Picture {
    int bytesPerPixel = 4;
    int width = 2;
    int height = 2;
    // May be left empty, which gives opaque white; a function set here must return at least one
    // byte.
    std::function<std::vector<uint8_t>(int x, int y)> pixel;
    bool fails = false;
};

class CPictureImages : public IImageManager {
public:
    explicit CPictureImages(IMemoryService* memory) : m_memory(memory) {}

    bool LoadImage(const std::string& name, CImage* image) override {
        // Noted before the lookup, so failed loads are listed too.
        loads.push_back(name);
        auto it = pictures.find(name);
        if (it == pictures.end() || it->second.fails) {
            return false;
        }
        const Picture& p = it->second;
        int bytes = p.bytesPerPixel * p.width * p.height;
        void* block = nullptr;
        m_memory->Alloc(&block, bytes);
        uint8_t* pixels = static_cast<uint8_t*>(block);
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                std::vector<uint8_t> c =
                    p.pixel ? p.pixel(x, y) : std::vector<uint8_t>{255, 255, 255, 255};
                // A colour shorter than the pixel repeats: {9} at 4 bytes a pixel gives 9, 9, 9,
                // 9. With a pixel size of 0 or -1 nothing is written.
                for (int i = 0; i < p.bytesPerPixel; ++i) {
                    pixels[(y * p.width + x) * p.bytesPerPixel + i] = c[i % c.size()];
                }
            }
        }
        image->pixels = pixels;
        image->bytesPerPixel = p.bytesPerPixel;
        image->width = p.width;
        image->height = p.height;
        return true;
    }

    std::map<std::string, Picture> pictures;
    std::vector<std::string> loads;

private:
    IMemoryService* m_memory;
};

class CStillTimer : public ITimer {
public:
    int64_t GetTicks() override { return 0; }
    double SecondsSince(int64_t) override { return 0.0; }
    void Start() override {}
    float Stop(const char*) override { return 0.0f; }
    float Lap(const char*) override { return 0.0f; }
};

class CStillCamera : public ICamera {
public:
    const float* GetPosition() override { return position; }
    void Apply() override {}

    float position[3] = {0.0f, 0.0f, 0.0f};
};

class CRendererEngine : public CServiceEngine {
public:
    // The image manager keeps the address of memory, which is declared before it and so is
    // constructed first and destroyed after it.
    CRendererEngine() : images(&memory) {
        services.files = &files;
        services.images = &images;
        services.log = &log;
        services.memory = &memory;
        services.timer = &timer;
        language = 2;
    }

    CLineLog log;
    CCountingMemory memory;
    CNoFiles files;
    CPictureImages images;
    CStillTimer timer;
};
