// Process-wide pointers through which the engine's own services reach each other. Each is set
// when its object exists; other modules never see them.
#pragma once

class IEngine;
class ILog;
class IFileSystemManager;
class ITimer;
class IGfxAPI;
class IInput;

extern IEngine* g_engine;
extern ILog* g_log;
extern IFileSystemManager* g_fileSystem;
extern ITimer* g_timer;
extern IGfxAPI* g_gfx; // set as soon as GetGfxAPI has returned, before IGfxAPI::Create
extern IInput* g_input;
