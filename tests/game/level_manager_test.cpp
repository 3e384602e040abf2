// The level manager with a message recorder and a seeded generator: the attack timing of the
// first level, the plans of UFOs, splits and homing missiles, bonus timing and the bonus list,
// and the end of the table.
#include "level_manager.h"

#include "game_globals.h"
#include "message_recorder.h"
#include "random.h"
#include "saved_level_table.h"
#include "support/line_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr float kStep = 1.0f / 150.0f;

class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_engine = &engine;
        g_log = &log;
        RandomSeed(1234);
    }
    void TearDown() override {
        g_engine = nullptr;
        g_log = nullptr;
    }

    // A new game, then levels until the given row is current.
    void StartRow(int row) {
        manager.Reset();
        for (int r = 0; r <= row; ++r)
            manager.NextLevel();
        ASSERT_EQ(manager.rowIndex, row);
        engine.messages.clear();
    }

    int Sum(const int32_t* perAttack) const {
        int sum = 0;
        for (int i = 0; i <= CLevelManager::MAX_ATTACKS; ++i)
            sum += perAttack[i];
        return sum;
    }

    CSavedLevelTable saved;
    CMessageRecorder engine;
    CLineLog log;
    CLevelManager manager;
};

} // namespace

TEST_F(LevelManagerTest, StartsBeforeTheFirstLevelOnRowZero) {
    EXPECT_EQ(manager.rowIndex, -1);
    EXPECT_EQ(manager.GetLevelsStarted(), -1);
    EXPECT_EQ(manager.GetLevelRow(), &LevelTable[0]);
    // No level yet: priming leaves the timer alone.
    manager.PrimeAttackTimer();
    EXPECT_EQ(manager.attackTimer, 0.0f);

    manager.NextLevel();
    EXPECT_EQ(manager.GetLevelsStarted(), 0);
    EXPECT_EQ(manager.GetLevelRow(), &LevelTable[0]);
}

TEST_F(LevelManagerTest, RowZeroSendsThreeAttacksOfThree9Point8SecondsApart) {
    RandomSeed(5);
    int32_t untouched = RandomValue();
    RandomSeed(5);
    manager.Reset();
    manager.NextLevel();

    std::vector<int> attackSteps;
    engine.onMessage = [&](uint32_t mask, int id, void* param) {
        if (mask != MSGMASK_GAME || id != MSG_LAUNCH_ATTACK)
            return;
        EXPECT_EQ(*static_cast<int32_t*>(param), 3);
        EXPECT_EQ(param, &LevelTable[0].missilesPerAttack.chosen);
        EXPECT_FALSE(manager.HasSplit());
        EXPECT_FALSE(manager.HasHoming());
        EXPECT_FALSE(manager.HasUfo());
    };
    // The game state primes the timer while no missile flies: the first attack comes in the
    // first step. Afterwards missiles are in flight, so the interval alone paces the attacks.
    for (int step = 1; step <= 5000; ++step) {
        if (step == 1)
            manager.PrimeAttackTimer();
        size_t before = engine.messages.size();
        manager.Update(kStep);
        if (engine.messages.size() != before)
            attackSteps.push_back(step);
    }
    ASSERT_EQ(attackSteps.size(), 3u);
    EXPECT_EQ(attackSteps[0], 1);
    // 9.8 s at 150 steps per second, give or take the float sum's last step.
    EXPECT_NEAR(attackSteps[1] - attackSteps[0], 1470, 1);
    EXPECT_NEAR(attackSteps[2] - attackSteps[1], 1470, 1);
    EXPECT_EQ(engine.Count(MSGMASK_GAME, MSG_LAUNCH_ATTACK), 3);
    EXPECT_EQ(engine.Count(MSGMASK_GAME, MSG_SPAWN_BONUS), 0);
    EXPECT_TRUE(manager.AttacksDone());
    EXPECT_EQ(manager.currentAttack, 2);
    // Every triple of row 0 has min = max: the level drew no random number.
    EXPECT_EQ(RandomValue(), untouched);
}

TEST_F(LevelManagerTest, PrimingLaunchesTheNextAttackInTheSameStep) {
    StartRow(0);
    manager.PrimeAttackTimer();
    manager.Update(kStep);
    ASSERT_EQ(engine.Count(MSGMASK_GAME, MSG_LAUNCH_ATTACK), 1);
    for (int i = 0; i < 10; ++i)
        manager.Update(kStep);
    EXPECT_EQ(engine.Count(MSGMASK_GAME, MSG_LAUNCH_ATTACK), 1);
    // The attack was cleared: the next comes at once, however little time has passed.
    manager.PrimeAttackTimer();
    manager.Update(kStep);
    EXPECT_EQ(engine.Count(MSGMASK_GAME, MSG_LAUNCH_ATTACK), 2);
    // Cleared attacks: nothing more, primed or not.
    manager.ClearAttacks();
    manager.PrimeAttackTimer();
    manager.Update(kStep);
    EXPECT_EQ(engine.Count(MSGMASK_GAME, MSG_LAUNCH_ATTACK), 2);
    EXPECT_TRUE(manager.AttacksDone());
}

TEST_F(LevelManagerTest, RowEightHasOneUfoThatNeverFires) {
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        RandomSeed(seed);
        StartRow(8);
        EXPECT_EQ(Sum(manager.ufos), 1) << "seed " << seed;
        EXPECT_FALSE(manager.UfosFire());
    }
    StartRow(9);
    EXPECT_TRUE(manager.UfosFire());
    EXPECT_EQ(manager.RandomUfoFireInterval(), 800);
    int32_t firstShot = manager.RandomUfoFirstShot();
    EXPECT_GE(firstShot, 500);
    EXPECT_LE(firstShot, 600);
    EXPECT_EQ(LevelTable[9].ufoFirstShot.chosen, firstShot);
    int32_t speed = manager.RandomUfoSpeed();
    EXPECT_GE(speed, 60);
    EXPECT_LE(speed, 80);
}

TEST_F(LevelManagerTest, RowTwentyPutsTwoUfosOnTwoDifferentAttacks) {
    int twoUfoLevels = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        RandomSeed(seed);
        StartRow(20);
        int32_t drawn = LevelTable[20].ufoCount.chosen;
        ASSERT_GE(drawn, 1);
        ASSERT_LE(drawn, 2);
        EXPECT_EQ(Sum(manager.ufos), drawn) << "seed " << seed;
        for (int i = 0; i <= CLevelManager::MAX_ATTACKS; ++i) {
            EXPECT_LE(manager.ufos[i], 1) << "seed " << seed << " attack " << i;
            if (i >= LevelTable[20].attackCount) {
                EXPECT_EQ(manager.ufos[i], 0);
            }
        }
        twoUfoLevels += drawn == 2;
    }
    EXPECT_GT(twoUfoLevels, 0);

    // A UFO count above the attack count is lowered to it in the table: every attack one UFO.
    LevelTable[1].ufoCount = {5, 5, 0};
    StartRow(1);
    EXPECT_EQ(LevelTable[1].ufoCount.chosen, 3);
    EXPECT_EQ(manager.ufos[0] + manager.ufos[1] + manager.ufos[2], 3);
}

TEST_F(LevelManagerTest, ASharedAttackGivesItsSplitsBeforeItsHomingMissiles) {
    StartRow(0);
    manager.splits[0] = 2;
    manager.homing[0] = 2;
    std::string kinds;
    // As the game state prepares each missile of an attack.
    engine.onMessage = [&](uint32_t mask, int id, void* param) {
        if (mask != MSGMASK_GAME || id != MSG_LAUNCH_ATTACK)
            return;
        for (int32_t n = 0; n < *static_cast<int32_t*>(param); ++n) {
            if (manager.HasSplit()) {
                manager.UseSplit();
                kinds += 'S';
            } else if (manager.HasHoming()) {
                manager.UseHoming();
                kinds += 'H';
            } else {
                kinds += '-';
            }
        }
        kinds += '|';
    };
    manager.PrimeAttackTimer();
    manager.Update(kStep);
    manager.PrimeAttackTimer();
    manager.Update(kStep);
    // The homing missile left over from the first attack is lost with it.
    EXPECT_EQ(kinds, "SSH|---|");
    EXPECT_EQ(manager.homing[0], 1);
    // Using what is not there changes nothing.
    manager.UseSplit();
    manager.UseHoming();
    manager.UseUfo();
    EXPECT_EQ(manager.splits[1] + manager.homing[1] + manager.ufos[1], 0);
}

TEST_F(LevelManagerTest, BeforeTheFirstAttackNoExtraIsPending) {
    StartRow(13);
    for (int i = 0; i <= CLevelManager::MAX_ATTACKS; ++i)
        manager.splits[i] = manager.homing[i] = manager.ufos[i] = 1;
    EXPECT_EQ(manager.currentAttack, -1);
    EXPECT_FALSE(manager.HasSplit());
    EXPECT_FALSE(manager.HasHoming());
    EXPECT_FALSE(manager.HasUfo());
    manager.UseSplit();
    EXPECT_EQ(Sum(manager.splits), CLevelManager::MAX_ATTACKS + 1);
}

TEST_F(LevelManagerTest, PlansStayWithinTheRowsAttacks) {
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        RandomSeed(seed);
        StartRow(22);
        const LevelRow& row = LevelTable[22];
        EXPECT_EQ(Sum(manager.splits), row.splitCount.chosen);
        EXPECT_EQ(Sum(manager.homing), row.homingCount.chosen);
        for (int i = row.attackCount; i <= CLevelManager::MAX_ATTACKS; ++i)
            EXPECT_EQ(manager.splits[i] + manager.homing[i] + manager.ufos[i], 0);
        EXPECT_EQ(manager.attacksLeft, row.attackCount);
        EXPECT_EQ(manager.bonusItemsLeft, row.bonusCount.chosen);
        EXPECT_EQ(manager.bonusCountdown, float(row.bonusInterval.chosen));
    }
}

TEST_F(LevelManagerTest, ABonusItemComesWhenItsCountdownRunsOutAndOnlyWhileAttacksRemain) {
    RandomSeed(8);
    StartRow(4); // one rockets bonus, 5..7 s apart
    int32_t interval = LevelTable[4].bonusInterval.chosen;
    ASSERT_GE(interval, 5);
    ASSERT_LE(interval, 7);
    std::vector<int> spawnSteps;
    for (int step = 1; step <= 3000; ++step) {
        size_t before = engine.Count(MSGMASK_GAME, MSG_SPAWN_BONUS);
        manager.Update(kStep);
        if (size_t(engine.Count(MSGMASK_GAME, MSG_SPAWN_BONUS)) != before)
            spawnSteps.push_back(step);
    }
    ASSERT_EQ(spawnSteps.size(), 1u);
    EXPECT_NEAR(spawnSteps[0], interval * 150 + 1, 1);
    EXPECT_EQ(engine.Of(MSGMASK_GAME, MSG_SPAWN_BONUS)[0].value, BONUS_ROCKETS);

    // After the last attack has gone out no bonus item comes, and the countdown stands.
    RandomSeed(8);
    StartRow(12); // two or three items, 4..6 s apart
    manager.ClearAttacks();
    float countdown = manager.bonusCountdown;
    for (int step = 0; step < 2000; ++step)
        manager.Update(kStep);
    EXPECT_EQ(engine.Count(MSGMASK_GAME, MSG_SPAWN_BONUS), 0);
    EXPECT_EQ(manager.bonusCountdown, countdown);
}

TEST_F(LevelManagerTest, TheBonusListLosesATypeWithItsLastUse) {
    StartRow(20); // types 0, 1, 3, 4, 5
    ASSERT_EQ(manager.bonusListCount, 5);
    const int32_t offered[] = {0, 1, 3, 4, 5};
    EXPECT_TRUE(std::equal(offered, offered + 5, manager.bonusList));

    // The spare package is in no list: nothing changes.
    manager.RemovePackageBonus();
    EXPECT_EQ(manager.bonusListCount, 5);
    EXPECT_TRUE(std::equal(offered, offered + 5, manager.bonusList));

    manager.RemoveSlowBonus();
    manager.RemoveShieldBonus();
    const int32_t left[] = {0, 3, 5};
    ASSERT_EQ(manager.bonusListCount, 3);
    EXPECT_TRUE(std::equal(left, left + 3, manager.bonusList));
    EXPECT_EQ(manager.workingRow.bonusAvailable[BONUS_SLOW], 0);
    EXPECT_EQ(LevelTable[20].bonusAvailable[BONUS_SLOW], 1) << "the table keeps its counts";
    // Withdrawn already: a second withdrawal changes nothing.
    manager.RemoveSlowBonus();
    EXPECT_EQ(manager.bonusListCount, 3);
    manager.RemoveBigBonus();
    EXPECT_EQ(manager.bonusListCount, 2);

    // The next level starts from the table's counts again.
    manager.NextLevel();
    EXPECT_EQ(manager.bonusListCount, 5);
}

TEST_F(LevelManagerTest, ALostShieldOffersTheShieldBonusAgainOnce) {
    StartRow(4); // only the rockets bonus
    ASSERT_EQ(manager.bonusListCount, 1);
    manager.PlayerLostShield();
    ASSERT_EQ(manager.bonusListCount, 2);
    EXPECT_EQ(manager.bonusList[1], BONUS_SHIELD);
    EXPECT_EQ(manager.workingRow.bonusAvailable[BONUS_SHIELD], 1);
    EXPECT_EQ(log.Count("PlayerLostShieldBonus 2 \t 1"), 1);

    // Still in the list: the second call changes nothing and logs nothing.
    manager.PlayerLostShield();
    EXPECT_EQ(manager.bonusListCount, 2);
    EXPECT_EQ(manager.workingRow.bonusAvailable[BONUS_SHIELD], 1);
    EXPECT_EQ(log.lines.size(), 1u);

    // Raised again, it is withdrawn; lost again, it comes back.
    manager.RemoveShieldBonus();
    EXPECT_EQ(manager.bonusListCount, 1);
    manager.PlayerLostShield();
    EXPECT_EQ(manager.bonusListCount, 2);
    EXPECT_EQ(log.Count("PlayerLostShieldBonus 2 \t 1"), 2);
}

TEST_F(LevelManagerTest, AfterTheLastRowOnlyTheLastLevelMessageComes) {
    StartRow(23);
    LevelRow* last = manager.GetLevelRow();
    int32_t attacksLeft = manager.attacksLeft;
    manager.NextLevel();
    ASSERT_EQ(engine.messages.size(), 1u);
    EXPECT_EQ(engine.messages[0].mask, uint32_t(MSGMASK_GAME));
    EXPECT_EQ(engine.messages[0].id, MSG_LAST_LEVEL_DONE);
    EXPECT_FALSE(engine.messages[0].hasParam);
    EXPECT_EQ(manager.GetLevelsStarted(), 23);
    EXPECT_EQ(manager.GetLevelRow(), last);
    EXPECT_EQ(manager.attacksLeft, attacksLeft);

    // A new game starts from row 0 again.
    manager.Reset();
    manager.NextLevel();
    EXPECT_EQ(manager.GetLevelsStarted(), 0);
    EXPECT_EQ(manager.GetLevelRow(), &LevelTable[0]);
}
