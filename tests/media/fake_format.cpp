// An image format for the image loader's tests. Its extension, priority, name and entry point
// come from the build; each Load is logged, so a test sees which format read which file.
#include "engine_interface.h"
#include "image_format_interface.h"

#include <new>

namespace {

ILog* g_log = nullptr;

class CFakeFormat : public IImageLoader {
public:
    const char* GetExtension() override { return FAKE_EXTENSION; }
    int GetPriority() override { return FAKE_PRIORITY; }
    bool SupportsExtension(const std::string& extension) override {
        (void)extension;
        return false;
    }
    bool Load(const std::string& path, CImage* image) override {
        g_log->Log("%s Load %s", FAKE_NAME, path.c_str());
        image->width = FAKE_PRIORITY;
        return true;
    }
    std::string GetDescription() override { return FAKE_NAME; }
};

} // namespace

#if FAKE_ENTRY == 1
MODULE_EXPORT IImageLoader* GetImageFormat(IEngine* engine) {
    g_log = engine->GetLog();
    return new (std::nothrow) CFakeFormat;
}
#elif FAKE_ENTRY == 0
MODULE_EXPORT IImageLoader* GetImageFormat(IEngine* engine) {
    (void)engine;
    return nullptr;
}
#else
MODULE_EXPORT IImageLoader* GetSomethingElse(IEngine* engine) {
    g_log = engine->GetLog();
    return new (std::nothrow) CFakeFormat;
}
#endif
