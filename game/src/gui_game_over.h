// CGui_GameOver: the game-over picture brightens from black, holds until a press or its time is
// up, darkens again and sends the player to the name entry or the main menu.
#pragma once

#include "fade.h"
#include "screen.h"

class CGui_GameOver : public CScreen {
public:
    CGui_GameOver();
    ~CGui_GameOver() override;
    // While shown, Escape is one of the presses: nothing else takes it then, and the engine would
    // end the program with the score not yet entered.
    bool OnEscape() override;
    bool Init() override;
    void Exit() override {}
    const char* GetName() override { return "CGui_GameOver"; }
    void OnMessage(int message, void* param) override;
    uint32_t GetMessageMask() override;
    void Render() override;
    void Update(ActionBuffer* actions, float step) override;

    CPicture picture;
    CFade fade{1.0f, 1.0f};
    bool newHighscore = false;  // the scoreboard's verdict on the game that ended
    bool escapePressed = false; // since the last step
};
