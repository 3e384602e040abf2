// CLevelManager: level preparation, attack and bonus timing, the per-attack extras and the
// bonus list.
#include "level_manager.h"

#include "game_globals.h"
#include "game_messages.h"
#include "log_interface.h"
#include "random.h"

// Turns a level row into timed attacks and bonus offers. NextLevel picks the row, draws its random
// values and scatters the extras over attack numbers; Update then runs two separate timers and
// broadcasts what is due, while Pending and Use track the extras of the current attack. Draws are
// written into the shared table through row, whereas bonus uses are counted down in the copy,
// workingRow. Reset only rewinds the level counters, so NextLevel has to follow it before play.
CLevelManager::CLevelManager() : row(&LevelTable[0]), workingRow(LevelTable[0]) {}

void CLevelManager::Reset() {
    rowIndex = -1;
    levelsStarted = -1;
}

void CLevelManager::NextLevel() {
    if (rowIndex >= LEVEL_COUNT - 1) {
        Broadcast(MSGMASK_GAME, MSG_LAST_LEVEL_DONE, nullptr);
        return;
    }
    ++rowIndex;
    ++levelsStarted;
    row = &LevelTable[rowIndex];
    // Copied afresh for each level, so bonus uses withdrawn in an earlier level do not carry over.
    workingRow = *row;

    row->missilesPerAttack.Randomize();
    row->splitCount.Randomize();
    row->splitHeight.Randomize();
    row->homingCount.Randomize();
    row->ufoCount.Randomize();
    row->ufoFirstShot.Randomize();
    row->ufoFireInterval.Randomize();

    attacksLeft = row->attackCount < MAX_ATTACKS ? row->attackCount : MAX_ATTACKS;

    row->bonusCount.Randomize();
    bonusItemsLeft = row->bonusCount.chosen;
    row->bonusInterval.Randomize();
    bonusCountdown = static_cast<float>(row->bonusInterval.chosen);

    attackTimer = 0.0f;
    currentAttack = -1;
    for (int i = 0; i <= MAX_ATTACKS; ++i) {
        splits[i] = 0;
        homing[i] = 0;
        ufos[i] = 0;
    }

    // The plans use the row's own attack count, which the table keeps within 1..10.
    const int32_t attacks = row->attackCount;
    // Draws may repeat, so one attack can carry several splits or homing missiles.
    for (int32_t n = 0; n < row->splitCount.chosen; ++n)
        ++splits[RandomBelow(attacks)];
    for (int32_t n = 0; n < row->homingCount.chosen; ++n)
        ++homing[RandomBelow(attacks)];
    // Without this cap the loop below would never end: with 3 attacks and 4 UFOs, no free attack
    // is left for the fourth.
    if (row->ufoCount.chosen > attacks)
        row->ufoCount.chosen = attacks;
    // No attack carries two UFOs: an attack already given one is drawn again.
    for (int32_t placed = 0; placed < row->ufoCount.chosen;) {
        int32_t j = RandomBelow(attacks);
        if (ufos[j] == 0) {
            ufos[j] = 1;
            ++placed;
        }
    }

    bonusListCount = 0;
    for (int32_t type = 0; type < BONUS_TYPE_COUNT; ++type) {
        if (row->bonusAvailable[type] != 0)
            bonusList[bonusListCount++] = type;
    }
}

void CLevelManager::Update(float dt) {
    attackTimer += dt;
    if (attackTimer >= row->attackInterval && attacksLeft > 0) {
        // Subtracting keeps the overshoot: at 9.85 with an interval of 9.8, the next attack starts
        // with 0.05 already counted.
        attackTimer -= row->attackInterval;
        row->missilesPerAttack.Randomize();
        --attacksLeft;
        // Advanced before the broadcast, so that HasSplit and its siblings already refer to the
        // attack being launched.
        ++currentAttack;
        Broadcast(MSGMASK_GAME, MSG_LAUNCH_ATTACK, &row->missilesPerAttack.chosen);
    }

    // The countdown stands still while nothing is left to offer.
    if (bonusListCount > 0 && attacksLeft > 0 && bonusItemsLeft > 0) {
        bonusCountdown -= dt;
        if (bonusCountdown < 0.0f) {
            --bonusItemsLeft;
            row->bonusInterval.Randomize();
            bonusCountdown = static_cast<float>(row->bonusInterval.chosen);
            int32_t type = bonusList[RandomBelow(bonusListCount)];
            Broadcast(MSGMASK_GAME, MSG_SPAWN_BONUS, &type);
        }
    }
}

// Lifts the timer to the interval but leaves it alone if it is already there or beyond, which
// keeps any overshoot.
void CLevelManager::PrimeAttackTimer() {
    if (rowIndex != -1 && row->attackInterval - attackTimer > 0.0f)
        attackTimer = row->attackInterval;
}

bool CLevelManager::Pending(const int32_t* perAttack) const {
    if (currentAttack < 0 || currentAttack > MAX_ATTACKS)
        return false;
    return perAttack[currentAttack] > 0;
}

void CLevelManager::Use(int32_t* perAttack) {
    if (Pending(perAttack))
        --perAttack[currentAttack];
}

bool CLevelManager::UfosFire() const {
    return !(row->ufoFirstShot.min == 0 && row->ufoFirstShot.max == 0);
}

int32_t CLevelManager::RandomUfoSpeed() {
    row->ufoSpeed.Randomize();
    return row->ufoSpeed.chosen;
}

int32_t CLevelManager::RandomUfoFirstShot() {
    row->ufoFirstShot.Randomize();
    return row->ufoFirstShot.chosen;
}

int32_t CLevelManager::RandomUfoFireInterval() {
    row->ufoFireInterval.Randomize();
    return row->ufoFireInterval.chosen;
}

void CLevelManager::RemoveBonus(int32_t type, int32_t slot) {
    if (slot < 0 || slot >= BONUS_TYPE_COUNT)
        return;
    for (int32_t i = 0; i < bonusListCount; ++i) {
        if (bonusList[i] != type || workingRow.bonusAvailable[slot] <= 0)
            continue;
        // A type with 2 uses stays listed after the first call and leaves the list on the second;
        // closing the gap keeps the order of the rest.
        if (--workingRow.bonusAvailable[slot] == 0) {
            for (int32_t k = i; k + 1 < bonusListCount; ++k)
                bonusList[k] = bonusList[k + 1];
            --bonusListCount;
        }
    }
}

void CLevelManager::PlayerLostShield() {
    for (int32_t i = 0; i < bonusListCount; ++i) {
        if (bonusList[i] == BONUS_SHIELD)
            return;
    }
    // The list holds each type once, so a type that is missing always finds room.
    if (bonusListCount >= BONUS_TYPE_COUNT)
        return;
    // The count must rise along with the list entry, since RemoveBonus ignores a type whose count
    // is 0.
    ++workingRow.bonusAvailable[BONUS_SHIELD];
    bonusList[bonusListCount++] = BONUS_SHIELD;
    if (g_log)
        g_log->Log("PlayerLostShieldBonus %d \t %d", bonusListCount, BONUS_SHIELD);
}
