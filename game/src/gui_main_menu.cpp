// The main menu.
#include "gui_main_menu.h"

#include "engine_interface.h"
#include "game_globals.h"
#include "game_messages.h"
#include "game_settings.h"
#include "language.h"
#include "screen_tables.h"
#include "sound_interface.h"
#include "web_links.h"

namespace {

// Shows the main menu on GUI messages and turns the chosen item into a broadcast or a quit. Each
// showing restarts two guards, justShown and shownFor, and Update must get past both before
// menu.Update can report a press and lead to Select. PLAY and ONLINE do not hide the menu in
// Select: their broadcasts come back to OnMessage, which clears shown.
enum MainMenuItem : int {
    MAIN_MENU_PLAY = 0,
    MAIN_MENU_WEB = 1,
    MAIN_MENU_ONLINE = 2,
    MAIN_MENU_EXIT = 3,
};

constexpr float kPressGuardSeconds = 0.3f;

} // namespace

CGui_MainMenu::CGui_MainMenu() : menu(g_mainMenuLayout) {}

CGui_MainMenu::~CGui_MainMenu() {}

bool CGui_MainMenu::Init() {
    shown = false;
    justShown = true;
    shownFor = 0.0f;
    menu.ResetBlink();
    menu.LoadMarkers();
    // The index picks the text here and the action in Select, so the text table and MainMenuItem
    // must keep the same order.
    for (int item = 0; item < MAIN_MENU_ITEMS; ++item)
        menu.SetItemText(item, LanguageText(g_mainMenuTexts, item));
    menu.Reset(0);
    return true;
}

void CGui_MainMenu::OnMessage(int message, void* param) {
    (void)param;
    switch (message) {
    case MSG_SHOW_MAIN_MENU:
    case MSG_ONLINE_BACK:
        shown = true;
        justShown = true;
        shownFor = 0.0f;
        break;
    case MSG_NEW_GAME:
    case MSG_EXIT_MENUS:
    case MSG_SHOW_ONLINE:
        shown = false;
        break;
    default:
        break;
    }
}

uint32_t CGui_MainMenu::GetMessageMask() { return MSGMASK_GUI; }

void CGui_MainMenu::Render() {
    if (shown)
        menu.Render();
}

void CGui_MainMenu::Update(ActionBuffer* actions, float step) {
    (void)actions;
    if (!shown)
        return;
    shownFor += step;
    if (justShown) {
        // The flag is needed beside the timer: a first step of 0.5 s would pass the 0.3 s guard by
        // itself.
        justShown = false;
        return;
    }
    // Hover and blink go on, but a press is not acted on. With steps of 0.125 s the first is
    // skipped above, the second (0.25) ends here, and the third (0.375) is the first that can
    // select.
    if (shownFor <= kPressGuardSeconds) {
        menu.Hover();
        menu.Blink(step);
        return;
    }
    if (menu.Update(step))
        Select();
}

void CGui_MainMenu::Select() {
    switch (menu.GetSelected()) {
    case MAIN_MENU_PLAY:
        Broadcast(MSGMASK_GUI, MSG_NEW_GAME, nullptr);
        break;
    case MAIN_MENU_WEB:
        // Without an address nothing opens, but the program still ends as the player asked.
        OpenUrl(IsSwedish() ? GetHomePageUrlSwe(WEB_LINK_KEY) : GetHomePageUrlEng(WEB_LINK_KEY));
        if (g_sound)
            g_sound->Stop();
        g_engine->Quit();
        break;
    case MAIN_MENU_ONLINE:
        Broadcast(MSGMASK_GUI, MSG_SHOW_ONLINE, nullptr);
        break;
    case MAIN_MENU_EXIT:
        shown = false;
        g_engine->Quit();
        Broadcast(MSGMASK_GUI, MSG_EXIT_MENUS, nullptr);
        break;
    default:
        break;
    }
}
