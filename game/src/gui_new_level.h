// CGui_NewLevel: the banner that opens every level: LEVEL n, the score factor and, on the first
// three levels, the instruction picture; a press or its time-out lets the attacks begin.
#pragma once

#include "game_messages.h"
#include "screen.h"

#include <cstdint>

class CGui_NewLevel : public CScreen {
public:
    CGui_NewLevel();
    ~CGui_NewLevel() override;
    bool Init() override;
    void Exit() override {}
    const char* GetName() override { return "CGui_NewLevel"; }
    void OnMessage(int message, void* param) override;
    uint32_t GetMessageMask() override;
    void Render() override;
    void Update(ActionBuffer* actions, float step) override;

    // shown (CScreen) is the banner's visibility; paused freezes it.
    float timer = 0.0f;    // seconds since the banner appeared
    float duration = 0.0f; // seconds after which it ends by itself
    char titleLine[32] = {0};
    char pointsLine[32] = {0};
    int32_t titleX = 0;
    int32_t pointsX = 0;
    bool pictureShown = false;
    CPicture picture;

private:
    void Start(const LevelStartMsg& start);
    void End();
};
