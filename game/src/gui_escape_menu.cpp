// The pause menu.
#include "gui_escape_menu.h"

#include "engine_interface.h"
#include "game_globals.h"
#include "game_messages.h"
#include "language.h"
#include "screen_tables.h"
#include "sound_interface.h"

namespace {

// Pauses a running game and offers to resume, cancel or quit it. Two flags steer it: armed follows
// the start and end of a game, and open says whether the menu is up, so drawing and input need
// both. OnEscape is the toggle that other paths reuse, and it tells the other screens through
// MSG_PAUSE and MSG_RESUME. Select acts on the item that Update reports as chosen.
enum EscapeMenuItem : int {
    ESCAPE_MENU_RESUME = 0,
    ESCAPE_MENU_CANCEL = 1,
    ESCAPE_MENU_EXIT = 2,
};

} // namespace

CGui_EscapeMenu::CGui_EscapeMenu() : menu(g_escapeMenuLayout) {}

CGui_EscapeMenu::~CGui_EscapeMenu() {}

void CGui_EscapeMenu::OnDeactivate() {
    if (!armed)
        return;
    // OnEscape toggles, so clearing the flag first makes it end open, even if the menu was already
    // up.
    open = false;
    OnEscape();
}

bool CGui_EscapeMenu::OnEscape() {
    if (!armed)
        return false;
    open = !open;
    if (open) {
        if (g_sound)
            g_sound->Pause();
        Broadcast(MSGMASK_GUI, MSG_PAUSE, nullptr);
    } else {
        if (g_sound)
            g_sound->Resume();
        Broadcast(MSGMASK_GUI, MSG_RESUME, nullptr);
    }
    return true;
}

bool CGui_EscapeMenu::Init() {
    open = false;
    armed = false;
    menu.LoadMarkers();
    for (int item = 0; item < ESCAPE_MENU_ITEMS; ++item)
        menu.SetItemText(item, LanguageText(g_escapeMenuTexts, item));
    menu.Reset(0);
    return true;
}

void CGui_EscapeMenu::OnMessage(int message, void* param) {
    (void)param;
    switch (message) {
    case MSG_NEW_GAME:
        open = false;
        armed = true;
        menu.ResetBlink();
        break;
    case MSG_GAME_OVER:
    case MSG_CANCEL_GAME:
        // A game can end while paused, so the screens that froze on MSG_PAUSE are released here.
        Broadcast(MSGMASK_GUI, MSG_RESUME, nullptr);
        open = false;
        armed = false;
        break;
    case MSG_PAUSE:
        // A pause sent from elsewhere opens the menu without touching the sound, which OnEscape
        // handles.
        open = true;
        break;
    case MSG_RESUME:
        open = false;
        break;
    default:
        break;
    }
}

uint32_t CGui_EscapeMenu::GetMessageMask() { return MSGMASK_GUI; }

void CGui_EscapeMenu::Render() {
    if (armed && open)
        menu.Render();
}

void CGui_EscapeMenu::Update(ActionBuffer* actions, float step) {
    (void)actions;
    if (!armed || !open)
        return;
    if (menu.Update(step))
        Select();
}

void CGui_EscapeMenu::Select() {
    switch (menu.GetSelected()) {
    case ESCAPE_MENU_RESUME:
        // Update gets here only with the menu open, so the toggle closes it.
        OnEscape();
        break;
    case ESCAPE_MENU_CANCEL:
        // Every playing sound ends and the output, paused with the menu, runs again.
        if (g_sound) {
            g_sound->Stop();
            g_sound->Resume();
        }
        // This screen listens to the same mask, and its own handler for the message closes and
        // disarms the menu.
        Broadcast(MSGMASK_GUI, MSG_CANCEL_GAME, nullptr);
        break;
    case ESCAPE_MENU_EXIT:
        open = false;
        Broadcast(MSGMASK_GUI, MSG_CANCEL_GAME, nullptr);
        g_engine->Quit();
        Broadcast(MSGMASK_GUI, MSG_EXIT_MENUS, nullptr);
        break;
    default:
        break;
    }
}
