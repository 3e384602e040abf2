// The engine services the game keeps, and the game font.
#include "game_globals.h"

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
