// The sound plug-in's entry point and the engine services it keeps.
#include "chime.h"

#include "engine_interface.h"

#include <new>

IFileSystemManager* g_fileSystem = nullptr;
ILog* g_log = nullptr;
ITimer* g_timer = nullptr;

MODULE_EXPORT ISoundAPI* GetSoundAPI(IEngine* engine) {
    g_fileSystem = engine->GetFileSystemManager();
    g_log = engine->GetLog();
    g_timer = engine->GetTimer();
    return new (std::nothrow) CChime();
}
