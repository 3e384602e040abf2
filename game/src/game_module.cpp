// Start-up and release of the game module.
#include "game_module.h"

#include "archive_check.h"
#include "engine_interface.h"
#include "game_globals.h"
#include "game_settings.h"
#include "highscore.h"
#include "log_interface.h"
#include "online_highscore.h"
#include "random.h"
#include "state_factory.h"

#include <cstdio>
#include <ctime>

namespace {

// Brings the module up and takes it down. Start-up checks the archives before touching any shared
// state, then seeds the random numbers, stores the engine's services in the globals, mounts the
// archives, makes the font and prepares the high-score list. The order matters: the later steps
// read globals set by the earlier ones. A failed archive check or a missing font ends start-up
// with false.
FontDesc GameFontDesc() {
    FontDesc desc{};
    std::snprintf(desc.texture, sizeof desc.texture, "%s", "xmasfont");
    std::snprintf(desc.metrics, sizeof desc.metrics, "%s", "xmasfontdata.dat");
    desc.cellWidth = 32;
    desc.cellHeight = 32;
    desc.columns = 16;
    desc.rows = 16;
    desc.firstChar = 0;
    desc.blend = 1;
    return desc;
}

} // namespace

bool GameModule_Init(IEngine* engine) {
    const char* damaged = nullptr;
    if (!CheckDataArchives(&damaged)) {
        // The engine only learns that the module did not start; this says which file to mend.
        std::fprintf(stderr,
                     "Tarnwick: the archive %s failed its check: it is damaged, cut short or not "
                     "the one delivered\n",
                     damaged);
        // The log is taken straight from the engine because g_log is not set yet, and a null
        // engine is tolerated on this path.
        if (ILog* log = engine ? engine->GetLog() : nullptr)
            log->Log("InitGameDLL FAILED archive %s failed its check", damaged);
        return false;
    }
    RandomSeed(static_cast<uint32_t>(std::time(nullptr)));

    // From here on the engine must not be null. The services themselves may be, which is why the
    // uses below test each pointer first.
    g_engine = engine;
    g_cameraHolder = engine->GetCameraHolder();
    g_fileSystem = engine->GetFileSystemManager();
    g_fontManager = engine->GetFontManager();
    g_gfx = engine->GetGfx();
    g_imageLoader = engine->GetImageManager();
    g_inputManager = engine->GetInputManager();
    g_input = engine->GetInput();
    g_log = engine->GetLog();
    g_memory = engine->GetMemoryService();
    g_cursor = engine->GetCursor();
    g_sound = engine->GetSound();
    g_timer = engine->GetTimer();

    engine->SetWindowTitle(GAME_WINDOW_TITLE);
    // A missing archive leaves the working directory and the other archive; the file-system
    // manager logs it.
    if (g_fileSystem) {
        g_fileSystem->MountFileSystem("gfx.bnd");
        g_fileSystem->MountFileSystem("sounds.bnd");
    }
    if (g_cursor)
        g_cursor->SetVisible(false);
    // Every screen draws with the font; without it the game cannot run.
    if (!CreateGameFont()) {
        // The globals stay set on this path while g_font is null, so a later GameModule_Free skips
        // the font.
        if (g_log)
            g_log->Log("InitGameDLL FAILED couldn't create game font");
        return false;
    }
    // Reached only once a font exists, so a start that fails earlier leaves the high-score list
    // uninitialised.
    g_highscore.Init("hs.dat");
    return true;
}

IEngineState* GameModule_CreateState(int id) { return CreateGameState(id); }

void GameModule_Free() {
    // Online workers are finished first, before any resource is released.
    OnlineHighscore_Shutdown();
    // Either pointer can be null when start-up stopped early.
    if (g_fontManager && g_font)
        g_fontManager->ReleaseFont(&g_font);
}

bool CreateGameFont() {
    // Without a font manager there is no font, which makes GameModule_Init fail as well.
    if (!g_fontManager)
        return false;
    FontDesc desc = GameFontDesc();
    g_font = g_fontManager->CreateFont(&desc);
    if (!g_font)
        return false;
    g_font->SetBaseSize(50, 50);
    return true;
}
