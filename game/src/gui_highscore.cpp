// The local high-score table.
#include "gui_highscore.h"

#include "font_interface.h"
#include "game_globals.h"
#include "game_messages.h"
#include "gfx_interface.h"
#include "highscore.h"
#include "screen_tables.h"

#include <cstdio>

// Draws the local high-score list and blinks the row added last. Messages about the menus and the
// game decide when the table shows or hides, and Update just runs the blink. The rows are read
// from g_highscore at each draw, so a newly inserted score appears without being passed here.
CGui_Highscore::CGui_Highscore() {}

CGui_Highscore::~CGui_Highscore() {}

void CGui_Highscore::ShowTable() {
    blinkTimer = 0.0f;
    shown = true;
    blinkOn = 1;
}

void CGui_Highscore::HideTable() {
    // Forgetting the index means no row blinks when the table is shown again.
    g_highscore.ResetLastIndex();
    shown = false;
}

void CGui_Highscore::OnMessage(int message, void* param) {
    (void)param;
    switch (message) {
    case MSG_SHOW_MAIN_MENU:
    case MSG_ONLINE_BACK:
        ShowTable();
        break;
    case MSG_NEW_GAME:
    case MSG_EXIT_MENUS:
    case MSG_SHOW_ONLINE:
        HideTable();
        break;
    default:
        break;
    }
}

uint32_t CGui_Highscore::GetMessageMask() { return MSGMASK_GUI; }

void CGui_Highscore::Render() {
    if (!shown)
        return;
    g_gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    g_font->DrawBegin();
    for (int i = 0; i < g_highscore.GetCount(); ++i) {
        // The newest row is left out in the dark half of the blink. The others stay in place,
        // since their height comes from i.
        if (blinkOn == 0 && i == g_highscore.lastIndex)
            continue;
        const HighscoreEntry& entry = g_highscore.entries[i];
        const int top = HIGHSCORE_ROW_TOP + HIGHSCORE_ROW_SPACING * i;
        // A stored name need not end within its field.
        g_font->DrawString(entry.GetName().text, HIGHSCORE_NAME_X, top);
        g_font->DrawIntR(int(entry.score), HIGHSCORE_SCORE_RIGHT, top);
        // Large enough for any 32-bit level: the longest text has 13 characters and a NUL.
        char level[16];
        std::snprintf(level, sizeof level, "(%d)", int(entry.level));
        g_font->DrawStringR(level, HIGHSCORE_LEVEL_RIGHT, top);
    }
    g_font->DrawEnd();
}

void CGui_Highscore::Update(ActionBuffer* actions, float step) {
    (void)actions;
    if (!shown)
        return;
    Blink(blinkTimer, blinkOn, step);
}
