// The engine services the game keeps from InitGameDLL, and the game's one font.
#pragma once

#include <cstdint>

class CCameraHolder;
class IEngine;
class IFileSystemManager;
class IFont;
class IFontManager;
class IGfxAPI;
class IImageManager;
class IInput;
class IInputManager;
class ILog;
class IMemoryService;
class IMouseCursor;
class ISoundAPI;
class ITimer;

// Borrowed from the engine: never released by the game, valid until FreeGameDLL returns.
extern IEngine* g_engine;
extern CCameraHolder* g_cameraHolder;
extern IFileSystemManager* g_fileSystem;
extern IFontManager* g_fontManager;
extern IGfxAPI* g_gfx;
extern IImageManager* g_imageLoader;
extern IInputManager* g_inputManager;
extern IInput* g_input;
extern ILog* g_log;
extern IMemoryService* g_memory;
extern IMouseCursor* g_cursor;
extern ISoundAPI* g_sound;
extern ITimer* g_timer;

// Made by CreateGameFont, released by FreeGameDLL; every text is drawn with it.
extern IFont* g_font;

// Reaching the engine before InitGameDLL or after FreeGameDLL does nothing: the play objects and
// screens are also driven by tests that run without an engine.
void Broadcast(uint32_t mask, int message, void* param);
// Starts a sound effect through the sound state.
void Sound(int soundMessage);
// A line that may hold data, logged through "%s" so that it is never read as a format.
void LogLine(const char* line);
