// The renderer module's one export.
#include "gfx_interface.h"
#include "prism.h"
#include "prism_globals.h"

#include "engine_interface.h"

#include <new>

// Stores the engine's services in the module's globals before building the renderer, whose methods
// read them; a null engine or a failed allocation gives null.
MODULE_EXPORT IGfxAPI* GetGfxAPI(IEngine* engine) {
    if (!engine) {
        return nullptr;
    }
    g_fileSystem = engine->GetFileSystemManager();
    g_imageLoader = engine->GetImageManager();
    g_log = engine->GetLog();
    g_memory = engine->GetMemoryService();
    g_cameraHolder = engine->GetCameraHolder();
    g_timer = engine->GetTimer();
    return new (std::nothrow) CPrism;
}
