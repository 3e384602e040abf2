// CGui_EscapeMenu: the pause menu of a game: RESUME GAME, CANCEL GAME and EXIT GAME, opened by
// Escape, by the window losing the focus and by MSG_PAUSE.
#pragma once

#include "menu.h"
#include "screen.h"

class CGui_EscapeMenu : public CScreen {
public:
    CGui_EscapeMenu();
    ~CGui_EscapeMenu() override;
    // During a game it opens the menu, whether or not it was open, and pauses the sound.
    void OnDeactivate() override;
    // Taken only during a game: opens or closes the menu, pausing or resuming the sound.
    bool OnEscape() override;
    bool Init() override;
    void Exit() override {}
    const char* GetName() override { return "CGui_EscapeMenu"; }
    void OnMessage(int message, void* param) override;
    uint32_t GetMessageMask() override;
    // Only the three lines: the game stays visible behind them.
    void Render() override;
    void Update(ActionBuffer* actions, float step) override;

    int HitTest() const { return menu.HitTest(); }
    // Activates the selected item.
    void Select();

    CMenu menu;
    bool armed = false; // a game is running
    bool open = false;
};
