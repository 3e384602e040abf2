// CGui_MainMenu: the menu between games: PLAY, GO TO WEB, ONLINE HIGH SCORE and EXIT.
#pragma once

#include "menu.h"
#include "screen.h"

class CGui_MainMenu : public CScreen {
public:
    CGui_MainMenu();
    ~CGui_MainMenu() override;
    bool Init() override;
    void Exit() override {}
    // The escape menu's name: the engine's log lines call both menus by it.
    const char* GetName() override { return "CGui_EscapeMenu"; }
    void OnMessage(int message, void* param) override;
    uint32_t GetMessageMask() override;
    void Render() override;
    // Skips the first step after each showing, so the click that showed it is not taken, and
    // takes no press for a moment after: the second click of a double click on the screen before
    // would land on its items.
    void Update(ActionBuffer* actions, float step) override;

    int HitTest() const { return menu.HitTest(); }
    // Activates the selected item.
    void Select();

    CMenu menu;
    bool justShown = false;
    float shownFor = 0.0f; // seconds since it was last shown
};
