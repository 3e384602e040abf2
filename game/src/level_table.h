// The table of the game's 24 levels: speeds, attacks, extras and bonus items of each.
#pragma once

#include "bonus_type.h"

#include <cstdint>

struct LevelTriple {
    // chosen = min when min = max (no random number drawn), else min + RandomBelow(max - min + 1).
    void Randomize();

    int32_t min;
    int32_t max;
    int32_t chosen; // the value last drawn; 0 before the first draw
};

// 45 four-byte values in this order.
struct LevelRow {
    float missileSpeed;
    float rocketSpeed;
    float attackInterval; // seconds between two attacks
    int32_t attackCount;  // 1..10
    int32_t scoreFactor;
    LevelTriple splitCount; // in the whole level
    int32_t splitChildren;  // a split releases 1 + RandomBelow(splitChildren - 1) missiles
    LevelTriple splitHeight;
    int32_t skipDeadTargets; // only its low byte is read
    LevelTriple missilesPerAttack;
    LevelTriple bonusCount; // in the whole level
    LevelTriple bonusInterval;
    LevelTriple homingCount; // in the whole level
    LevelTriple ufoCount;    // in the whole level, at most one per attack
    LevelTriple ufoSpeed;
    LevelTriple ufoFirstShot; // distance travelled in the firing zone; 0..0: the UFOs never fire
    LevelTriple ufoFireInterval;
    int32_t bonusAvailable[BONUS_TYPE_COUNT]; // uses left per type; 0: never offered
};

static_assert(sizeof(LevelRow) == 45 * 4, "a level row is 45 four-byte values");

constexpr int32_t LEVEL_COUNT = 24;

// Writable: the chosen values are drawn into the table itself and persist for the process.
extern LevelRow LevelTable[LEVEL_COUNT];
