// The game's sound table, and CEngineState_Sound, which plays its effects on mask-4 broadcasts.
#pragma once

#include "engine_state.h"
#include "game_messages.h"

#include <cstdint>
#include <iterator>

struct SoundSample {
    int id;
    const char* name; // a sound member of sounds.bnd; ".wav", else ".ogg", is added by the plug-in
    int maxPlaybacks;
};

// One row for every sound id, in ascending order. The build fails on a row that breaks this
// (sound_state.cpp) or whose name is not a sound member of sounds.bnd in assets/archives.txt,
// and on such a member without a row.
inline constexpr SoundSample g_soundSamples[] = {
    {SND_LAUNCH_ROCKET, "launch_rocket", 4},
    {SND_BONUS_TICK, "bonus_tick", 1},
    {SND_PAKET_EXPLODE, "paket_explode", 3},
    {SND_PLAYER_ROCKET_EXPLODE, "player_rocket_explode", 5},
    {SND_ENEMY_MISSILE_EXPLODE, "enemy_missile_explode", 5},
    {SND_ROCKET_TOWER_EXPLODE, "rocket_tower_explode", 2},
    {SND_LOW_AMMO_WARNING, "low_ammo_warning", 1},
    {SND_MISSILE, "missile", 1},
    {SND_GAMEOVER, "gameover", 1},
    {SND_PLAYER_GOT_BONUS_PAKET, "player_got_bonus_paket", 1},
    {SND_PLAYER_USED_BONUS_PAKET, "player_used_bonus_paket", 1},
    {SND_MISSILE_SPLIT, "missile_split", 4},
    {SND_NY_BONUS_KOMMER_FRAM, "ny_bonus_kommer_fram", 1},
    {SND_PLAYER_MISSED_BONUS, "player_missed_bonus", 1},
    {SND_PLAYER_GOT_BONUS, "player_got_bonus", 1},
    {SND_SHIELD_GOT_HIT, "shield_got_hit", 2},
    {SND_MULTIPLE_HIT_BONUS, "multiple_hit_bonus", 6},
    {SND_RYMDSKEPP_ARRIVES, "rymdskepp_arrives", 1},
    {SND_RYMDSKEPP_EXPLODE, "rymdskepp_explode", 2},
    {SND_HIGHSCORE, "highscore", 1},
    {SND_UFO_FIRE_MISSILE, "ufo_fire_missile", 2},
    {SND_NO_AMMO, "no_ammo", 2},
};

constexpr int SOUND_SAMPLE_COUNT = int(std::size(g_soundSamples));

class CEngineState_Sound : public IEngineState {
public:
    // Adds the samples; true whatever the adds give.
    bool Init() override;
    // Deletes them in descending order.
    void Exit() override;
    const char* GetName() override { return "CEngineState_Sound"; }
    // The message is the sound id; 7 starts the repeating low-ammunition warning, 8 stops it.
    void OnMessage(int message, void* param) override;
    uint32_t GetMessageMask() override;
    void Render() override {}
    void Update(ActionBuffer* actions, float step) override;

    bool repeat = false;
    float repeatTimer = 0.0f; // seconds since the last warning
};
