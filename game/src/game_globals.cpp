// The engine services the game keeps, and the game font.
#include "game_globals.h"

#include "engine_interface.h"
#include "log_interface.h"
#include "game_messages.h"

// Holds the service pointers the whole game shares, with small helpers for messages and logging.
// Every pointer starts null, and the helpers test the one they need, so calling them before
// start-up has filled it in has no effect.
IEngine* g_engine = nullptr;
CCameraHolder* g_cameraHolder = nullptr;
IFileSystemManager* g_fileSystem = nullptr;
IFontManager* g_fontManager = nullptr;
IGfxAPI* g_gfx = nullptr;
IImageManager* g_imageLoader = nullptr;
IInputManager* g_inputManager = nullptr;
IInput* g_input = nullptr;
ILog* g_log = nullptr;
IMemoryService* g_memory = nullptr;
IMouseCursor* g_cursor = nullptr;
ISoundAPI* g_sound = nullptr;
ITimer* g_timer = nullptr;

IFont* g_font = nullptr;

void Broadcast(uint32_t mask, int message, void* param) {
    if (g_engine)
        g_engine->BroadcastMessage(mask, message, param);
}

// Goes through Broadcast and so inherits its test for a missing engine.
void Sound(int soundMessage) { Broadcast(MSGMASK_SOUND, soundMessage, nullptr); }

void LogLine(const char* line) {
    if (g_log)
        g_log->Log("%s", line);
}
