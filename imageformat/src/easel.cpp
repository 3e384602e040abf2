// The TGA image format of the easel plug-in and the module's entry point.
#include "easel.h"

#include "engine_interface.h"
#include "tga_reader.h"

#include <new>

namespace {

// Serves as the plug-in's entry and its file handling. GetImageFormat stores the engine's services
// in these globals, which Load uses without a check, so it has to run before any Load. Load leaves
// the decoding to TgaRead and closes the file whether that succeeds or not.
IFileSystemManager* g_fileSystem = nullptr;
ILog* g_log = nullptr;
IMemoryService* g_memory = nullptr;

} // namespace

bool CEasel::SupportsExtension(const std::string& extension) {
    // Just these two spellings match, without a dot; "Tga" does not.
    return extension == "tga" || extension == "TGA";
}

bool CEasel::Load(const std::string& path, CImage* image) {
    IFile* file = g_fileSystem->OpenFile(path, FILE_READ);
    if (!file) {
        g_log->Log("CEasel::Load FAILED couldn't open file: %s", path.c_str());
        return false;
    }
    const bool loaded = TgaRead(file, path, image, g_memory, g_log);
    g_fileSystem->CloseFile(&file);
    return loaded;
}

MODULE_EXPORT IImageLoader* GetImageFormat(IEngine* engine) {
    g_fileSystem = engine->GetFileSystemManager();
    g_log = engine->GetLog();
    g_memory = engine->GetMemoryService();
    return new (std::nothrow) CEasel;
}
