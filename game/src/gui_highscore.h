// CGui_Highscore: the local high-score table beside the main menu, its newest row blinking until
// a game starts.
#pragma once

#include "screen.h"

class CGui_Highscore : public CScreen {
public:
    CGui_Highscore();
    ~CGui_Highscore() override;
    bool Init() override { return true; }
    void Exit() override {}
    const char* GetName() override { return "CGui_Highscore"; }
    void OnMessage(int message, void* param) override;
    uint32_t GetMessageMask() override;
    void Render() override;
    void Update(ActionBuffer* actions, float step) override;

    void ShowTable();
    // The newest row stops blinking for good.
    void HideTable();

    float blinkTimer = 0.0f;
    int blinkOn = 1; // 0: the newest row is not drawn
};
