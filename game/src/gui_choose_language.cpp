// The language choice: ENGLISH or SVENSKA, stored by the engine so that later starts skip it.
#include "gui_choose_language.h"

#include "cursor_interface.h"
#include "engine_interface.h"
#include "font_interface.h"
#include "game_globals.h"
#include "gfx_interface.h"
#include "language.h"
#include "screen_tables.h"
#include "state_ids.h"

// Offers two languages in a menu on the first start and passes control to the intro. Init decides
// whether the screen is needed: with a language already stored it changes state at once. Otherwise
// it sets shown and active, which Render and Update test, and loads the menu and pictures. A
// choice in the menu leads from Update to Select, which stores the language before it asks for the
// intro.
CGui_ChooseLanguage::CGui_ChooseLanguage() : menu(g_languageMenuLayout) {}

CGui_ChooseLanguage::~CGui_ChooseLanguage() {}

bool CGui_ChooseLanguage::Init() {
    active = false;
    menu.Reset(0);
    // Registered before the early return below, because Exit releases the camera on both paths.
    camera.Register();

    if (g_engine->GetLanguage() != LANGUAGE_NONE) {
        g_engine->ChangeState(STATE_INTRO);
        return true;
    }

    active = true;
    g_cursor->SetVisible(true);
    g_cursor->SetSize(32);
    g_cursor->SetOffset(16.0f, 16.0f);
    g_cursor->SetPosition(384.0f, 120.0f);
    shown = true;
    menu.ResetBlink();
    menu.LoadMarkers();
    // The title's left edge is worked out once here, and Render reuses it.
    titleX = CentredTextX(g_chooseLanguageTexts[0]);
    menu.SetItemText(0, g_chooseLanguageTexts[1]);
    menu.SetItemText(1, g_chooseLanguageTexts[2]);
    menu.Reset(0);

    const int width = g_gfx->GetWidth();
    const int height = g_gfx->GetHeight();
    background.Load(float(width), float(height), "xmas_bkg");
    background.Place(float(width / 2), float(height / 2));
    logo.Load(512.0f, 64.0f, "logga", true);
    logo.Place(400.0f, 40.0f);
    return true;
}

void CGui_ChooseLanguage::Exit() {
    g_cursor->SetVisible(false);
    camera.Release();
}

void CGui_ChooseLanguage::Render() {
    if (!shown)
        return;
    g_gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    background.Draw();
    logo.Draw();
    g_font->DrawBegin();
    g_font->DrawString(g_chooseLanguageTexts[0], titleX, LANGUAGE_TITLE_TOP);
    menu.DrawItems();
    g_font->DrawEnd();
    menu.DrawMarkers();
}

void CGui_ChooseLanguage::Update(ActionBuffer* actions, float step) {
    (void)actions;
    if (!shown || !active)
        return;
    if (menu.Update(step))
        Select();
}

void CGui_ChooseLanguage::Select() {
    // Item 1 is Swedish, and any other selection gives English.
    g_engine->SetLanguage(menu.GetSelected() == 1 ? LANGUAGE_SWEDISH : LANGUAGE_ENGLISH);
    g_engine->ChangeState(STATE_INTRO);
}
