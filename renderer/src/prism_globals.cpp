// The engine services the renderer module keeps.
#include "prism_globals.h"

IFileSystemManager* g_fileSystem = nullptr;
IImageManager* g_imageLoader = nullptr;
ILog* g_log = nullptr;
IMemoryService* g_memory = nullptr;
CCameraHolder* g_cameraHolder = nullptr;
ITimer* g_timer = nullptr;
