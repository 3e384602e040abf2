// The broadcast catalogue of the game: masks, message ids, sound ids and parameter records.
#pragma once

#include <cstdint>

// A broadcast reaches every state whose mask shares a bit with the sender's.
enum MessageMask : uint32_t {
    MSGMASK_GAME = 1,
    MSGMASK_GUI = 2,
    MSGMASK_SOUND = 4,
};

// Ids of masks 1 and 2: one numbering. Sound ids (mask 4) overlap them freely, so a message is
// always its mask and its id together.
enum GameMessage : int {
    // Mask 1, game logic.
    MSG_ADD_SCORE = 1,         // uint32_t* points
    MSG_EXPLOSION_START = 2,   // PositionMsg
    MSG_EXPLOSION_GROWING = 3, // ExplosionHitMsg
    MSG_TAKE_ROCKET = 4,
    MSG_BURST = 5, // PositionMsg
    MSG_HIDE_NEXT_PACKAGE = 6,
    MSG_HIDE_ALL_PACKAGES = 7,
    MSG_MISSILE_EXPLODED = 10, // MissileExplodedMsg
    MSG_MISSILE_ARRIVED = 11,  // MissileArrivedMsg
    MSG_LAUNCH_ATTACK = 14,    // int32_t* number of missiles
    MSG_EXTRA_PACKAGE = 27,
    MSG_PACKAGE_USED = 28,
    MSG_MARKER_DONE = 29, // int32_t* package slot 0..6
    MSG_USE_PACKAGES = 30,
    MSG_LOW_AMMO_ON = 31,
    MSG_LOW_AMMO_OFF = 32,
    MSG_SPLIT_MISSILE = 38, // PositionMsg
    MSG_SPAWN_BONUS = 39,   // int32_t* bonus type
    MSG_ADD_ROCKETS = 40,   // int32_t* count
    MSG_SHIELD_BONUS = 41,
    MSG_SLOW_BONUS = 42,
    MSG_BIG_BONUS = 43,
    MSG_UFO_FIRE = 46, // PositionMsg
    MSG_LAST_LEVEL_DONE = 47,

    // Mask 2, screens and the flow of a game.
    MSG_BONUS_DONE = 20,
    MSG_LEVEL_START = 21, // LevelStartMsg
    MSG_LEVEL_INTRO_DONE = 22,
    MSG_LEVEL_COMPLETE = 23, // LevelCompleteMsg
    MSG_SHOW_MAIN_MENU = 24,
    MSG_NEW_GAME = 25,
    MSG_GAME_OVER = 26,
    MSG_PAUSE = 33,
    MSG_RESUME = 34,
    MSG_CANCEL_GAME = 35,
    MSG_SHOW_GAME_OVER = 36,
    MSG_ENTER_HIGHSCORE = 37,
    MSG_NO_HIGHSCORE = 44,
    MSG_NEW_HIGHSCORE = 45, // uint32_t* score
    MSG_EXIT_MENUS = 48,
    MSG_SHOW_ONLINE = 51,
    MSG_ONLINE_BACK = 52,
};

// Mask 4: the id is the sound to play; senders pass no parameter.
enum SoundId : int {
    SND_LAUNCH_ROCKET = 1,
    SND_BONUS_TICK = 2,
    SND_PAKET_EXPLODE = 3,
    SND_PLAYER_ROCKET_EXPLODE = 4,
    SND_ENEMY_MISSILE_EXPLODE = 5,
    SND_ROCKET_TOWER_EXPLODE = 6,
    SND_LOW_AMMO_WARNING = 7, // the sample; as a message, 7 starts its repetition
    MSG_LOW_AMMO_SOUND_ON = 7,
    MSG_LOW_AMMO_SOUND_OFF = 8, // stops the repetition; there is no sound 8
    SND_MISSILE = 9,
    SND_GAMEOVER = 10,
    SND_PLAYER_GOT_BONUS_PAKET = 11,
    SND_PLAYER_USED_BONUS_PAKET = 12,
    SND_MISSILE_SPLIT = 13,
    SND_NY_BONUS_KOMMER_FRAM = 14,
    SND_PLAYER_MISSED_BONUS = 15,
    SND_PLAYER_GOT_BONUS = 16,
    SND_SHIELD_GOT_HIT = 17,
    SND_MULTIPLE_HIT_BONUS = 18,
    SND_RYMDSKEPP_ARRIVES = 19,
    SND_RYMDSKEPP_EXPLODE = 20,
    SND_HIGHSCORE = 21,
    SND_UFO_FIRE_MISSILE = 22,
    SND_NO_AMMO = 23,
    SND_ID_END, // one past the last sound id: a new sound id goes above it
};

// Parameter records. The sender owns the record; a receiver reads it only during the call and
// copies what it keeps.

// index: the explosion slot (2), burst slot (5), target id (38) or UFO slot (46).
struct PositionMsg {
    int32_t index;
    float x;
    float y;
    float z;
};

struct ExplosionHitMsg {
    int32_t explosion; // slot 0..29
    float radius;      // half the explosion's current drawn size
    float x;
    float y;
    float z;
};

struct MissileExplodedMsg {
    int32_t missile; // slot 0..39
    float x;
    float y;
    float z;
    uint8_t wasHoming;
};

struct MissileArrivedMsg {
    int32_t missile; // slot 0..39
    int32_t target;  // 0..6 a package, 7 the left launcher, 8 the right launcher
};

struct LevelStartMsg {
    uint32_t level; // 0 for the first level
    uint32_t multiplier;
};

struct LevelCompleteMsg {
    uint32_t rocketsLeft; // both launchers together
    uint32_t multiplier;
    uint8_t intact[7]; // 1 for each package that stands
};
