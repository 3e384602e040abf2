// The sound state: the sample catalogue and the low-ammunition repeat.
#include "sound_state.h"

#include "game_globals.h"
#include "game_messages.h"
#include "sound_interface.h"

const SoundSample g_soundSamples[SOUND_SAMPLE_COUNT] = {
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

bool CEngineState_Sound::Init() {
    if (g_sound) {
        for (const SoundSample& sample : g_soundSamples)
            g_sound->Sfx_Add(sample.id, sample.name, sample.maxPlaybacks);
    }
    return true;
}

void CEngineState_Sound::Exit() {
    if (!g_sound)
        return;
    for (int i = SOUND_SAMPLE_COUNT - 1; i >= 0; --i)
        g_sound->Sfx_Delete(g_soundSamples[i].id);
}

void CEngineState_Sound::OnMessage(int message, void* param) {
    (void)param;
    if (message == MSG_LOW_AMMO_SOUND_OFF) {
        repeat = false;
    } else if (message == MSG_LOW_AMMO_SOUND_ON) {
        repeat = true;
        // The first warning sounds in the next step.
        repeatTimer = 1.0f;
    } else if (g_sound) {
        g_sound->Sfx_Play(message);
    }
}

uint32_t CEngineState_Sound::GetMessageMask() { return MSGMASK_SOUND; }

void CEngineState_Sound::Update(ActionBuffer* actions, float step) {
    (void)actions;
    if (!repeat)
        return;
    repeatTimer += step;
    if (repeatTimer > 1.0f) {
        repeatTimer -= 1.0f;
        if (g_sound)
            g_sound->Sfx_Play(SND_LOW_AMMO_WARNING);
    }
}
