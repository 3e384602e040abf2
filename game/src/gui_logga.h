// CGui_Logga: the title layer: the logo and the banner at the main menu, the menu music, and
// Escape at the main menu, which ends the program.
#pragma once

#include "screen.h"

class CGui_Logga : public CScreen {
public:
    CGui_Logga();
    ~CGui_Logga() override;
    // The window's focus pauses and resumes the music while it is on.
    void OnActivate() override;
    void OnDeactivate() override;
    // Taken only while shown with the menu active.
    bool OnEscape() override;
    bool Init() override;
    void Exit() override;
    const char* GetName() override { return "CGui_Logga"; }
    void OnMessage(int message, void* param) override;
    uint32_t GetMessageMask() override;
    void Render() override;
    // Fades the music out while hidden.
    void Update(ActionBuffer* actions, float step) override;

    CPicture logo;
    CPicture banner;
    bool menuActive = false;
    bool musicOn = false;
    float volume = 0.0f; // 0 to 100
};
