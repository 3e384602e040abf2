// Process-wide pointers of the engine's own services.
#include "engine_globals.h"

IEngine* g_engine = nullptr;
ILog* g_log = nullptr;
IFileSystemManager* g_fileSystem = nullptr;
ITimer* g_timer = nullptr;
IGfxAPI* g_gfx = nullptr;
IInput* g_input = nullptr;
