// The title layer and the menu music.
#include "gui_logga.h"

#include "engine_interface.h"
#include "game_globals.h"
#include "game_messages.h"
#include "gfx_interface.h"
#include "language.h"
#include "sound_interface.h"

namespace {

// Draws the title pictures and keeps the menu music in step with GUI messages. The main-menu
// message shows the layer and starts the module again if it was stopped. A new game hides the
// layer, and Update then lowers the volume step by step until it stops the module. musicOn ties
// these together: the fade runs only while it is true, and the focus handlers touch the sound only
// then.
constexpr float kFullVolume = 100.0f;
constexpr float kFadePerSecond = 50.0f; // silent two seconds after play begins

} // namespace

CGui_Logga::CGui_Logga() {}

CGui_Logga::~CGui_Logga() {}

void CGui_Logga::OnActivate() {
    if (musicOn && g_sound)
        g_sound->Resume();
}

void CGui_Logga::OnDeactivate() {
    if (musicOn && g_sound)
        g_sound->Pause();
}

bool CGui_Logga::OnEscape() {
    if (!shown || !menuActive)
        return false;
    shown = false;
    g_engine->Quit();
    Broadcast(MSGMASK_GUI, MSG_EXIT_MENUS, nullptr);
    return true;
}

bool CGui_Logga::Init() {
    menuActive = true;
    logo.Load(512.0f, 64.0f, "logga", true);
    logo.Place(400.0f, 40.0f);
    banner.Load(512.0f, 32.0f, ByLanguage("10000", "10000_swe"), true);
    banner.sprite.SetBlendFunc(GFX_ONE, GFX_ONE_MINUS_SRC_ALPHA);
    banner.Place(400.0f, 585.0f);
    // The intro starts the module when its fade-out begins, so the first main menu finds it on.
    musicOn = true;
    volume = kFullVolume;
    return true;
}

void CGui_Logga::Exit() {
    musicOn = false;
    shown = false;
}

void CGui_Logga::OnMessage(int message, void* param) {
    (void)param;
    switch (message) {
    case MSG_SHOW_MAIN_MENU:
        shown = true;
        menuActive = true;
        // A module that is still on is not started again. Escape on the online screen sends this
        // message while the tune plays, and the tune must not jump back to its start.
        if (!musicOn) {
            volume = kFullVolume;
            if (g_sound) {
                g_sound->Mod_Play();
                g_sound->Mod_SetVolume(int(kFullVolume));
            }
            musicOn = true;
        }
        break;
    case MSG_NEW_GAME:
        shown = false;
        break;
    case MSG_EXIT_MENUS:
    case MSG_SHOW_ONLINE:
        // shown is left alone, so the pictures stay up and no fade begins. Only OnEscape changes:
        // it now returns false and leaves the key to others.
        menuActive = false;
        break;
    default:
        break;
    }
}

uint32_t CGui_Logga::GetMessageMask() { return MSGMASK_GUI; }

void CGui_Logga::Render() {
    if (!shown)
        return;
    g_gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    logo.Draw();
    banner.Draw();
}

void CGui_Logga::Update(ActionBuffer* actions, float step) {
    (void)actions;
    if (shown || !musicOn)
        return;
    // Scaled by the step, so the fade takes the same time at any frame rate: a step of 0.02 s
    // takes off 1 of 100.
    volume -= step * kFadePerSecond;
    if (volume <= 0.0f) {
        volume = 0.0f;
        musicOn = false;
        if (g_sound) {
            g_sound->Mod_Stop();
            g_sound->Mod_SetVolume(0);
        }
        return;
    }
    // Rounds to the nearest whole volume: 49.6 gives 50, where a plain cast would give 49.
    if (g_sound)
        g_sound->Mod_SetVolume(int(volume + 0.5f));
}
