// CGui_Scoreboard: the keeper and display of the score during play: a spare package every 50000
// points, the count of spare packages, the blinking low-ammunition warning, and at the end of a
// game the test whether the score enters the high-score list.
#pragma once

#include "screen.h"

#include <cstdint>

// Points that earn one spare package.
constexpr uint32_t SPARE_PACKAGE_POINTS = 50000;

class CGui_Scoreboard : public CScreen {
public:
    CGui_Scoreboard();
    ~CGui_Scoreboard() override;
    bool Init() override;
    void Exit() override {}
    const char* GetName() override { return "CGui_Scoreboard"; }
    void OnMessage(int message, void* param) override;
    uint32_t GetMessageMask() override;
    void Render() override;
    // The blinks run in every step, shown or not.
    void Update(ActionBuffer* actions, float step) override;

    // shown (CScreen) stays true once the first game has started, so the last score stays
    // behind the screens that follow a game.
    uint32_t score = 0;
    bool playing = false; // points count only while a game runs
    bool lowAmmo = false;
    float lowAmmoTimer = 0.0f;
    bool lowAmmoBlink = false; // the warning is drawn while true
    int32_t lowAmmoX = 0;
    CPicture icon;
    uint32_t nextSpareThreshold = 0; // points already turned into spare packages
    int32_t sparePackages = 0;
    const char* lowAmmoText = nullptr;
    bool iconShown = true;
    int32_t iconBlinkCount = 0;
    float iconBlinkTimer = 0.0f;
    bool scoreShown = false;
    int32_t scoreBlinkCount = 0;
    float scoreBlinkTimer = 0.0f;

private:
    void AddScore(uint32_t points);
    void GameOver();
};
