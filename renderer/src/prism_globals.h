// The engine services the renderer module keeps from its export on.
#pragma once

#include "camera_interface.h"
#include "file_interface.h"
#include "image_interface.h"
#include "log_interface.h"
#include "memory_interface.h"
#include "timer_interface.h"

extern IFileSystemManager* g_fileSystem;
extern IImageManager* g_imageLoader;
extern ILog* g_log;
extern IMemoryService* g_memory;
extern CCameraHolder* g_cameraHolder;
// Kept, never used.
extern ITimer* g_timer;
