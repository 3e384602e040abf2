// CGui_BonusTally: the screen between two levels that counts the unfired rockets and the
// standing packages into points, one at a time, then lets the game spend its spare packages and
// hands back to the game state.
#pragma once

#include "game_messages.h"
#include "package.h"
#include "player_rocket.h"
#include "screen.h"

#include <cstdint>

class CGui_BonusTally : public CScreen {
public:
    CGui_BonusTally();
    ~CGui_BonusTally() override;
    bool Init() override;
    void Exit() override {}
    // The level banner's name: the engine's log lines call both screens by it.
    const char* GetName() override { return "CGui_NewLevel"; }
    void OnMessage(int message, void* param) override;
    uint32_t GetMessageMask() override;
    void Render() override;
    void Update(ActionBuffer* actions, float step) override;

    // One counting step: a rocket, else a package, else the spare packages and the end.
    void Step();

    // shown (CScreen) is the screen's visibility; paused freezes it.
    float timer = 0.0f;
    const char* title = nullptr;
    int32_t rocketsToCount = 0;
    int32_t rocketsCounted = 0;
    int32_t rocketTotal = 0;
    uint32_t pointsPerRocket = 0; // sent by address with MSG_ADD_SCORE
    int32_t scoreFactor = 0;
    int32_t rocketRowX = 0;
    int32_t packagesToCount = 0;
    int32_t packagesCounted = 0;
    int32_t packageTotal = 0;
    uint32_t pointsPerPackage = 0;
    int32_t packageRowX = 0;
    bool done = false;
    bool skip = false;
    // Pictures only: never flown, never blown up by a missile.
    CPlayerRocket rocket;
    CPackage packages[PACKAGE_COUNT];

private:
    void Start(const LevelCompleteMsg& complete);
    void Close();
};
