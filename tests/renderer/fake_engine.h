// A small engine for the renderer's tests: a recording log, a heap memory service that counts
// its blocks, an empty file system, and an image manager that makes pictures instead of
// reading files.
#pragma once

#include "engine_interface.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Gives renderer code the services it fetches from an engine and records what that code does with
// them: lines logged, blocks held and freed, pictures loaded and services asked for. FakeEngine
// owns its services and returns pointers to its own members, so they live exactly as long as it
// does. PictureImages takes its pixel blocks from the same CountingMemory that the renderer gets,
// so a picture that is never given back shows up in the live count. Services with nothing behind
// them come back null.
class RecordingLog : public ILog {
public:
    // A formatted line keeps at most 2047 characters; vsnprintf cuts off the rest and still ends
    // the text with a zero.
    void Log(const char* format, ...) override {
        char line[2048];
        va_list args;
        va_start(args, format);
        vsnprintf(line, sizeof(line), format, args);
        va_end(args);
        lines.push_back(line);
    }
    // Switching the log off is ignored, so lines are recorded whatever the caller sets.
    void SetEnabled(bool) override {}

    // Counts whole lines that match exactly; a line that merely contains the text adds nothing.
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : lines) {
            n += l == line;
        }
        return n;
    }

    std::vector<std::string> lines;
};

class CountingMemory : public IMemoryService {
public:
    // A size of zero or less still asks malloc for one byte, so an empty request gets a real block
    // that counts as live and has to be freed.
    void* Alloc(void** out, int bytes) override {
        *out = malloc(bytes > 0 ? bytes : 1);
        if (*out) {
            ++live;
        }
        return *out;
    }
    // Takes the address of the caller's pointer and nulls it, so a second Free through the same
    // variable changes neither count.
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

    // Blocks handed out and not yet returned, while freed only grows: two Allocs and one Free
    // leave live at 1 and freed at 1.
    int live = 0;
    int freed = 0;
};

class NoFiles : public IFileSystemManager {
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
    // May be left empty, which gives white pixels. A function set here must return at least one
    // value, because its size is used as a divisor.
    std::function<std::vector<uint8_t>(int x, int y)> pixel;
    // Makes loading fail for a name that is registered, with the same result as an unknown name.
    bool fails = false;
};

class PictureImages : public IImageManager {
public:
    explicit PictureImages(IMemoryService* memory) : m_memory(memory) {}

    // Notes the name before looking it up, so failed loads are listed too. On failure the image is
    // left untouched.
    bool LoadImage(const std::string& name, CImage* image) override {
        loads.push_back(name);
        auto it = pictures.find(name);
        if (it == pictures.end() || it->second.fails) {
            return false;
        }
        const Picture& p = it->second;
        int bytes = p.bytesPerPixel * p.width * p.height;
        void* block = nullptr;
        // The block passes to the image and is not remembered here; it stays in the live count
        // until someone frees it through the same service.
        m_memory->Alloc(&block, bytes);
        uint8_t* pixels = static_cast<uint8_t*>(block);
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                std::vector<uint8_t> c =
                    p.pixel ? p.pixel(x, y) : std::vector<uint8_t>{255, 255, 255, 255};
                for (int i = 0; i < p.bytesPerPixel; ++i) {
                    // Rows are packed without padding: in a 2 x 2 picture of 4 bytes per pixel,
                    // pixel (1, 1) starts at byte 12. A colour with fewer values than bytes is
                    // repeated, so {7} fills all four with 7.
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

class StillTimer : public ITimer {
public:
    int64_t GetTicks() override { return 0; }
    double SecondsSince(int64_t) override { return 0.0; }
    void Start() override {}
    float Stop(const char*) override { return 0.0f; }
    float Lap(const char*) override { return 0.0f; }
};

class FakeCamera : public ICamera {
public:
    const float* GetPosition() override { return position; }
    void Apply() override {}

    float position[3] = {0.0f, 0.0f, 0.0f};
};

class FakeEngine : public IEngine {
public:
    FakeEngine() : images(&memory) {}

    CCameraHolder* GetCameraHolder() override { return Got("GetCameraHolder", &cameras); }
    IFileSystemManager* GetFileSystemManager() override {
        return Got("GetFileSystemManager", &files);
    }
    IFontManager* GetFontManager() override { return Got<IFontManager>("GetFontManager", nullptr); }
    IImageManager* GetImageManager() override { return Got("GetImageManager", &images); }
    IInputManager* GetInputManager() override {
        return Got<IInputManager>("GetInputManager", nullptr);
    }
    IInput* GetInput() override { return Got<IInput>("GetInput", nullptr); }
    IGfxAPI* GetGfx() override { return Got<IGfxAPI>("GetGfx", nullptr); }
    // With withLog false the caller gets null, which lets a test run the renderer without a log;
    // the request is still recorded.
    ILog* GetLog() override { return Got("GetLog", withLog ? &log : nullptr); }
    IMemoryService* GetMemoryService() override { return Got("GetMemoryService", &memory); }
    IMouseCursor* GetCursor() override { return Got<IMouseCursor>("GetCursor", nullptr); }
    ISoundAPI* GetSound() override { return Got<ISoundAPI>("GetSound", nullptr); }
    ITimer* GetTimer() override { return Got("GetTimer", &timer); }
    IVarManager* GetVarManager() override { return Got<IVarManager>("GetVarManager", nullptr); }
    HINSTANCE GetInstance() override { return nullptr; }
    HWND GetWindow() override { return nullptr; }
    void Quit() override {}
    int GetLanguage() override { return 2; }
    void SetLanguage(int) override {}
    void BroadcastMessage(uint32_t, int, void*) override {}
    void SetWindowTitle(const char*) override {}
    void SetWindowMenu(const HMENU*) override {}
    void SetTimingLog(bool) override {}
    void EnterState(int) override {}
    void ChangeState(int) override {}
    void SetExitURLAndQuit(const char*) override {}
    void SetExitURL(const char*) override {}
    void SetTextInputReceiver(IEngineState*) override {}

    RecordingLog log;
    CountingMemory memory;
    NoFiles files;
    PictureImages images;
    StillTimer timer;
    CCameraHolder cameras;
    bool withLog = true;
    std::vector<std::string> asked;

private:
    // Records the request before returning, even when the service is null. T is deduced from a
    // typed pointer; a bare nullptr has no type to deduce, so those callers name T themselves.
    template <typename T> T* Got(const char* name, T* service) {
        asked.push_back(name);
        return service;
    }
};
