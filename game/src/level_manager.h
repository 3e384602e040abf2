// CLevelManager: walks the level table, times the attacks and bonus items of a level and plans
// which attacks carry a splitting missile, a homing missile or a UFO.
#pragma once

#include "bonus_type.h"
#include "level_table.h"

#include <cstdint>

// Called only by the game state; it owns nothing and draws nothing. Its messages go out on
// MSGMASK_GAME through g_engine.
class CLevelManager {
public:
    // Before the first level, on row 0.
    CLevelManager();

    // A new game: the next NextLevel prepares row 0.
    void Reset();
    // The next row with its draws and plans; after the last row only MSG_LAST_LEVEL_DONE.
    void NextLevel();
    // Also before the first level: row 0.
    LevelRow* GetLevelRow() { return row; }
    // The level number from 0.
    int32_t GetLevelsStarted() const { return levelsStarted; }
    // Sends MSG_LAUNCH_ATTACK (at most one per call) and MSG_SPAWN_BONUS.
    void Update(float dt);
    // The next Update launches the next attack at once.
    void PrimeAttackTimer();
    bool AttacksDone() const { return attacksLeft == 0; }
    // No further attack and no further bonus item in this level.
    void ClearAttacks() { attacksLeft = 0; }

    // The current attack's extras still to give out; false before the first attack.
    bool HasSplit() const { return Pending(splits); }
    bool HasHoming() const { return Pending(homing); }
    bool HasUfo() const { return Pending(ufos); }
    void UseSplit() { Use(splits); }
    void UseHoming() { Use(homing); }
    void UseUfo() { Use(ufos); }

    // False when the row's first-shot distance is 0..0.
    bool UfosFire() const;
    // Draw the row's triple again and return the new chosen value.
    int32_t RandomUfoSpeed();
    int32_t RandomUfoFirstShot();
    int32_t RandomUfoFireInterval();

    // Withdraws one use of a type in the list; its last use takes it off the list.
    void RemoveBonus(int32_t type, int32_t slot);
    void RemoveBigBonus() { RemoveBonus(BONUS_BIG, BONUS_BIG); }
    void RemovePackageBonus() { RemoveBonus(BONUS_PACKAGE, BONUS_PACKAGE); }
    void RemoveShieldBonus() { RemoveBonus(BONUS_SHIELD, BONUS_SHIELD); }
    void RemoveSlowBonus() { RemoveBonus(BONUS_SLOW, BONUS_SLOW); }
    // The shield bonus is offered again, also in a level whose row never offers it.
    void PlayerLostShield();

    static constexpr int32_t MAX_ATTACKS = 10;

    int32_t rowIndex = -1;
    int32_t levelsStarted = -1;
    int32_t attacksLeft = 0;
    int32_t currentAttack = -1;
    int32_t bonusItemsLeft = 0;
    float bonusCountdown = 0.0f;
    float attackTimer = 0.0f;
    // Per attack number: the extras it still has to give out.
    int32_t splits[MAX_ATTACKS + 1] = {};
    int32_t homing[MAX_ATTACKS + 1] = {};
    int32_t ufos[MAX_ATTACKS + 1] = {};
    // The types the level may still offer, each at most once, in ascending order at first.
    int32_t bonusList[BONUS_TYPE_COUNT] = {};
    int32_t bonusListCount = 0;
    LevelRow* row;
    // Taken when the level begins; only its bonusAvailable counts change, the table keeps its own.
    LevelRow workingRow;

private:
    bool Pending(const int32_t* perAttack) const;
    void Use(int32_t* perAttack);
};
