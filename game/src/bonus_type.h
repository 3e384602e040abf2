// The kinds of bonus item; the level table's bonusAvailable counts are indexed by them.
#pragma once

#include <cstdint>

enum BonusType : int32_t {
    BONUS_ROCKETS = 0,
    BONUS_SHIELD = 1,
    BONUS_PACKAGE = 2,
    BONUS_ROCKETS_5 = 3,
    BONUS_SLOW = 4,
    BONUS_BIG = 5,
    BONUS_ROCKETS_7 = 6,
    BONUS_ROCKETS_9 = 7,
};

constexpr int BONUS_TYPE_COUNT = 8;
