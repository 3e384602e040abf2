// The rules of a game as the game state applies them to its messages: target lists, arrivals,
// shields, rocket bonuses, cancel, a stale pause, the last level, hits and failed launches.
#include "game_state_fixture.h"

#include <algorithm>
#include <set>

namespace {

// Slot number and target travel separately, so a test can report an arrival at a target other than
// the one the missile was launched at. The message lives on this stack frame and is passed by
// address. The callers read the results straight after the call, so they rely on the state acting
// on it during the broadcast.
void Arrive(CGameStateEngine* engine, int missile, int target) {
    MissileArrivedMsg arrived = {missile, target};
    engine->BroadcastMessage(MSGMASK_GAME, MSG_MISSILE_ARRIVED, &arrived);
}

// Every package but these is destroyed before the level begins.
void KeepOnly(CEngineState_Game* state, const std::set<int>& standing) {
    // This destroys packages and never brings one back, so a caller that loops has to start a new
    // game first. It must also run before MSG_LEVEL_INTRO_DONE if the target list is to reflect
    // it, as the tests read the list right after that message.
    for (int k = 0; k < 7; ++k) {
        if (!standing.count(k))
            state->packages[k].SetDestroyed();
    }
}

// Targets 0 to 6 are the packages, 7 is the left launcher and 8 the right one. Entries 0 and 1 of
// the list are the launchers; entries 2 to 4 depend on how many packages stand, which gives the
// four branches below.
TEST_F(GameStateTest, TheTargetListHoldsTheLaunchersAndUpToThreeAvailablePackages) {
    struct Case {
        std::set<int> standing;
    };
    // The sets cover one, two, three, four and seven standing packages. Those counts matter
    // because three list entries are open to packages: fewer than three leaves entries to fill,
    // exactly three fits, and more forces a choice.
    const Case cases[] = {{{4}},       {{0}},         {{1, 5}}, {{2, 6}}, {{0, 1, 2, 3, 4, 5, 6}},
                          {{1, 2, 6}}, {{0, 3, 5, 6}}};
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << c.standing.size() << " packages, seed " << seed);
            Send(MSG_NEW_GAME);
            KeepOnly(state.get(), c.standing);
            // Seeding after the new game and just before the list is built keeps random draws made
            // while starting the game from shifting the choice, so a failing seed in the trace can
            // be replayed.
            RandomSeed(seed);
            Send(MSG_LEVEL_INTRO_DONE);
            const int32_t* t = state->targets;
            EXPECT_EQ(t[0], TARGET_LEFT_LAUNCHER);
            EXPECT_EQ(t[1], TARGET_RIGHT_LAUNCHER);
            // A std::set iterates in ascending order, so this vector is sorted. The exact
            // comparisons below therefore also check that packages enter the list from the lowest
            // number up.
            const std::vector<int> packages(c.standing.begin(), c.standing.end());
            // With package 4 alone, entry 2 must be 4, while entries 3 and 4 may each be 7, 8 or 4
            // again. Repeats are accepted here, so the check allows a set of values instead of one
            // fixed answer.
            if (packages.size() == 1) {
                EXPECT_EQ(t[2], packages[0]);
                for (int entry : {3, 4})
                    EXPECT_TRUE(t[entry] == 7 || t[entry] == 8 || t[entry] == packages[0])
                        << t[entry];
            } else if (packages.size() == 2) {
                // With packages 1 and 5 the list starts 7, 8, 1, 5. The last entry alone is open,
                // and may repeat a launcher or one of the two packages.
                EXPECT_EQ(t[2], packages[0]);
                EXPECT_EQ(t[3], packages[1]);
                EXPECT_TRUE(t[4] == 7 || t[4] == 8 || t[4] == packages[0] || t[4] == packages[1])
                    << t[4];
            } else if (packages.size() == 3) {
                // Exactly three packages leave nothing to chance: 1, 2 and 6 give 7, 8, 1, 2, 6
                // for all forty seeds.
                EXPECT_EQ(std::vector<int>(t + 2, t + 5), packages);
            } else {
                // Collecting the three entries in a set drops duplicates, so a size of 3 proves
                // they differ. Their order is left unchecked in this branch.
                const std::set<int> chosen(t + 2, t + 5);
                EXPECT_EQ(chosen.size(), 3u) << "three different packages";
                for (int k : chosen)
                    EXPECT_TRUE(c.standing.count(k)) << k << " is not available";
            }
        }
    }
}

// Sixty seeds give 180 picks among seven packages. The seeds are fixed, so the test does not vary
// from run to run; a package missing from the set would mean the choice can't reach it.
TEST_F(GameStateTest, WithSevenPackagesEveryPackageIsSometimesATarget) {
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        Send(MSG_NEW_GAME);
        RandomSeed(seed);
        Send(MSG_LEVEL_INTRO_DONE);
        seen.insert(state->targets + 2, state->targets + 5);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(GameStateTest, APackageBeingReplacedCountsAsAvailable) {
    Send(MSG_NEW_GAME);
    KeepOnly(state.get(), {2});
    // Package 5 was destroyed by KeepOnly a line earlier, so it enters the list through its
    // replacing mark. Packages 2 and 5 then fill entries 2 and 3 as two standing ones would.
    state->packages[5].MarkReplacing();
    Send(MSG_LEVEL_INTRO_DONE);
    EXPECT_EQ(state->targets[2], 2);
    EXPECT_EQ(state->targets[3], 5);
}

TEST_F(GameStateTest, AMissileAtADestroyedPackageOrAnEmptyLauncherOnlySounds) {
    struct Case {
        const char* name;
        int target;
    };
    const Case cases[] = {
        {"destroyed package", 3}, {"empty left launcher", 7}, {"empty right launcher", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting the level again inside the loop gives each case standing packages and full
        // launchers, so that damage from the case before does not carry over.
        PlayLevel();
        state->packages[3].Destroy(3);
        UseRockets(0, 15);
        UseRockets(1, 15);
        Step();
        CMissile& missile = state->missiles[10];
        // The missile has to be in flight before the arrival is sent, or the later check that it
        // is still active would prove nothing. The broadcast count is taken after the launch so
        // that the launch itself stays out of the compared lines.
        missile.SetStart(300, 0);
        missile.Launch(c.target, 300, 500);
        const size_t first = engine.broadcasts.size();
        Arrive(&engine, 10, c.target);
        EXPECT_EQ(engine.Lines(first),
                  (std::vector<std::string>{"1 11", "4 5"})) // the arrival, then sound 5 alone
            << "no burst, no debris, no other sound";
        EXPECT_TRUE(missile.IsActive()) << "the missile was not exploded";
        // Having no rockets is a different condition from being destroyed: a launcher emptied of
        // all 15 must not be marked as lost, even after a missile reaches it.
        EXPECT_FALSE(state->launcherDestroyed[0] || state->launcherDestroyed[1]);
    }
}

TEST_F(GameStateTest, AnIllegalTargetIsLoggedAndDestroysNothing) {
    // The valid targets end at 8, so 9 is the first number past them; -1 and 100 cover the
    // negative side and a value far outside.
    for (int target : {9, -1, 100}) {
        PlayLevel();
        engine.log.lines.clear();
        const size_t first = engine.broadcasts.size();
        Arrive(&engine, 0, target);
        // The log was cleared after the level began, so this whole-list comparison also proves
        // that the arrival writes exactly one line.
        EXPECT_EQ(LogLines(), std::vector<std::string>{
                                  "CEngineState_Game::Command_KillTarget - FAILED illegal target "
                                  "ID " +
                                  std::to_string(target)});
        EXPECT_EQ(engine.Lines(first), (std::vector<std::string>{"1 11", "4 5"}));
        for (const CPackage& package : state->packages)
            EXPECT_FALSE(package.IsDestroyed());
        EXPECT_EQ(StandingRockets(0) + StandingRockets(1), 30);
        // The same bad number goes through the launching side, which has its own check: it returns
        // false, logs under its own name and leaves slot 0 unused. The earlier log line is still
        // there, hence the look at the last line.
        EXPECT_FALSE(state->Command_LaunchNewAttack(0, target));
        EXPECT_EQ(LogLines().back(), "CEngineState_Game::Command_LaunchNewAttack - FAILED "
                                     "illegal ID " +
                                         std::to_string(target));
        EXPECT_FALSE(state->missiles[0].IsActive());
    }
}

TEST_F(GameStateTest, AMissileAtAStandingPackageDestroysItAndExplodes) {
    PlayLevel();
    // Slot 4 and target 3 differ on purpose of the checks below: the package burst is found under
    // the target number, the debris burst under the missile's slot. Equal numbers would hide a
    // mix-up of the two.
    CMissile& missile = state->missiles[4];
    missile.SetStart(400, 0);
    missile.Launch(3, 400, 539);
    const size_t first = engine.broadcasts.size();
    Arrive(&engine, 4, 3);
    EXPECT_TRUE(state->packages[3].IsDestroyed());
    EXPECT_EQ(state->packagesLostThisLevel, 1);
    EXPECT_TRUE(state->packageBursts[3].IsActive()) << "the package's own burst";
    EXPECT_FALSE(missile.IsActive());
    EXPECT_TRUE(state->debrisBursts[4].IsActive());
    // The order is part of the check: the arrival, sound 3 and the burst message for the package,
    // then sound 5 and the debris message for the missile.
    EXPECT_EQ(engine.Lines(first), (std::vector<std::string>{"1 11", "4 3", "1 5", "4 5", "1 10"}));
}

// One shield absorbs one hit. The first arrival takes down the left shield and costs no rockets;
// the second finds no shield, destroys the launcher and empties it, while the right launcher keeps
// its 15.
TEST_F(GameStateTest, AShieldedLauncherKeepsItsRocketsOnceAndFallsToTheSecondHit) {
    PlayLevel();
    Step();
    Send(MSG_SHIELD_BONUS);
    ASSERT_TRUE(state->shieldLeft.IsActive());
    ASSERT_TRUE(state->shieldRight.IsActive());
    // This flag changes twice in the test: false while both shields stand, true once the left one
    // is lost, and false again after the unshielded hit on the same launcher.
    EXPECT_FALSE(state->shieldBonusReturned);

    size_t first = engine.broadcasts.size();
    Arrive(&engine, 0, TARGET_LEFT_LAUNCHER);
    EXPECT_FALSE(state->shieldLeft.IsActive());
    EXPECT_EQ(StandingRockets(0), 15);
    EXPECT_FALSE(state->launcherDestroyed[0]);
    EXPECT_TRUE(state->shieldBonusReturned) << "the bonus goes back to the level manager once";
    EXPECT_EQ(Messages(MSGMASK_GAME, MSG_BURST), 0);
    EXPECT_EQ(engine.Lines(first), (std::vector<std::string>{"1 11", "4 17", "4 5"}));

    // The second hit, with the right shield still up: the bonus is taken out again.
    CMissile& missile = state->missiles[1];
    // Unlike the first hit, this arrival comes from a missile launched here at the same launcher,
    // so the test can also check that a hit which destroys its target ends the missile.
    missile.SetStart(45, 0);
    missile.Launch(TARGET_LEFT_LAUNCHER, 45, 550);
    first = engine.broadcasts.size();
    Arrive(&engine, 1, TARGET_LEFT_LAUNCHER);
    EXPECT_TRUE(state->launcherDestroyed[0]);
    EXPECT_FALSE(state->shieldBonusReturned);
    EXPECT_EQ(state->smokeCounter[0], 10);
    EXPECT_EQ(StandingRockets(0), 0);
    EXPECT_EQ(StandingRockets(1), 15);
    const std::vector<SentMessage> bursts = engine.Of(MSGMASK_GAME, MSG_BURST);
    ASSERT_EQ(bursts.size(), 1u);
    // Bursts are numbered by target, so the left launcher's burst has index 7 and uses slot 7 of
    // the burst array, after the seven package slots.
    EXPECT_EQ(bursts[0].position.index, 7);
    EXPECT_FLOAT_EQ(bursts[0].position.x, 45.0f);
    EXPECT_FLOAT_EQ(bursts[0].position.y, 550.0f);
    EXPECT_TRUE(state->packageBursts[7].IsActive());
    EXPECT_EQ(engine.Lines(first), (std::vector<std::string>{"1 11", "1 5", "4 6", "4 5", "1 10"}));
    EXPECT_FALSE(missile.IsActive());

    // The smoke rises from the next step on, one particle every fourth step.
    Step();
    // Counted from the hit, step 1 gives the first particle, steps 2 to 4 add none and step 5
    // gives the second. The launcher still standing must have no smoke.
    EXPECT_EQ(state->launcherSmoke[0].liveCount, 1);
    Steps(3);
    EXPECT_EQ(state->launcherSmoke[0].liveCount, 1);
    Step();
    EXPECT_EQ(state->launcherSmoke[0].liveCount, 2);
    EXPECT_EQ(state->launcherSmoke[1].liveCount, 0);
}

// The refill starts at the highest rocket index and works down over both launchers, stopping when
// the bonus or the used rockets run out. The warning ends if more than 10 rockets stand
// afterwards, which is judged on the total and not on how many were added.
TEST_F(GameStateTest, ARocketBonusRefillsUsedRocketsFromTheBackAndMayEndTheWarning) {
    struct Case {
        int used[2];
        int count;
        int standingAfter[2];
        bool warningOff;
    };
    // In the second case 7 and 0 rockets stand. Indexes 14 to 8 are used on the right alone and
    // take seven of the nine; index 7 is used on both sides and takes the last two, giving 8 and
    // 8.
    const Case cases[] = {
        {{4, 0}, 9, {15, 15}, true}, // only 4 used: those 4; 30 left is above 10
        {{8, 15}, 9, {8, 8}, true},  // right 14..8, then left 7 and right 7: 16
        {{8, 15}, 3, {7, 3}, false}, // right 14..12: 10 is not above 10
        {{0, 0}, 5, {15, 15}, true}, // nothing used: nothing refilled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.used[0] << "+" << c.used[1] << " used, " << c.count);
        PlayLevel();
        Step();
        UseRockets(0, c.used[0]);
        UseRockets(1, c.used[1]);
        Step();
        const size_t first = engine.broadcasts.size();
        int32_t count = c.count;
        Send(MSG_ADD_ROCKETS, &count);
        EXPECT_EQ(StandingRockets(0), c.standingAfter[0]);
        EXPECT_EQ(StandingRockets(1), c.standingAfter[1]);
        // The counters are read without a step in between, so the bonus handler itself must bring
        // rocketsLeft up to date along with the rockets.
        EXPECT_EQ(state->rocketsLeft[0], c.standingAfter[0]);
        EXPECT_EQ(state->rocketsLeft[1], c.standingAfter[1]);
        // The first line is the bonus message sent by the test. The sound and message 32 follow
        // when the total is above 10, even in the last case, where no rocket was refilled.
        const std::vector<std::string> expected =
            c.warningOff ? std::vector<std::string>{"1 40", "4 8", "1 32"}
                         : std::vector<std::string>{"1 40"};
        EXPECT_EQ(engine.Lines(first), expected);
    }
}

// A rocket in the air has left its place on the launcher, but it does not count as used: the left
// side stays at 14 standing and 1 flying although the bonus offers 9. The right side had used
// rockets too, yet its destroyed launcher takes none.
TEST_F(GameStateTest, ARocketBonusLeavesFlyingRocketsAndADestroyedLauncherAlone) {
    PlayLevel();
    Step();
    AimAt(30, 200);
    input.buttons.insert(0);
    Step();
    ASSERT_EQ(FlyingRockets(0), 1);
    UseRockets(1, 3);
    state->Command_KillTarget(TARGET_RIGHT_LAUNCHER);
    ASSERT_TRUE(state->launcherDestroyed[1]);
    int32_t count = 9;
    Send(MSG_ADD_ROCKETS, &count);
    EXPECT_EQ(FlyingRockets(0), 1);
    EXPECT_EQ(StandingRockets(0), 14);
    EXPECT_EQ(StandingRockets(1), 0);
}

TEST_F(GameStateTest, WithBothLaunchersDestroyedARocketBonusDoesNothing) {
    PlayLevel();
    Step();
    ASSERT_TRUE(state->Command_KillTarget(TARGET_LEFT_LAUNCHER));
    ASSERT_TRUE(state->Command_KillTarget(TARGET_RIGHT_LAUNCHER));
    Step();
    // With no launcher left the handler sends neither the sound nor the warning message, unlike a
    // bonus that merely finds nothing to refill.
    ASSERT_EQ(state->rocketsLeft[0] + state->rocketsLeft[1], 0);
    const size_t first = engine.broadcasts.size();
    int32_t count = 9;
    Send(MSG_ADD_ROCKETS, &count);
    EXPECT_EQ(engine.Lines(first), std::vector<std::string>{"1 40"}) << "nothing but the bonus";
    EXPECT_EQ(StandingRockets(0) + StandingRockets(1), 0);
    EXPECT_EQ(state->rocketsLeft[0] + state->rocketsLeft[1], 0);
}

// Cancelling ends play and clears the missiles, but the UFO goes on being updated. Its shot after
// the cancel is real, with message and sound, and it takes the next new game to remove both the
// UFO and its missile.
TEST_F(GameStateTest, CancelWhileAUfoCrossesLeavesItFlyingAndFiringUntilTheNextGame) {
    PlayLevel();
    Step();
    CUfo& ufo = state->ufos[1];
    ufo.Launch(120.0f);
    ufo.ArmFiring(10.0f, 40.0f);
    Send(MSG_CANCEL_GAME);
    EXPECT_FALSE(state->playing);
    EXPECT_EQ(Messages(MSGMASK_GUI, MSG_SHOW_MAIN_MENU), 1);
    for (const CMissile& missile : state->missiles)
        EXPECT_FALSE(missile.IsActive());
    EXPECT_TRUE(ufo.IsActive());

    const float x = ufo.x;
    int steps = 0;
    // The moment of the shot isn't fixed here, so the loop steps until the message appears. The
    // limit of 3000 steps turns a UFO that never fires into a failed assertion instead of an
    // endless loop.
    while (Messages(MSGMASK_GAME, MSG_UFO_FIRE) == 0 && steps < 3000) {
        Step();
        ++steps;
    }
    EXPECT_NE(ufo.x, x) << "the UFO flies on";
    ASSERT_EQ(Messages(MSGMASK_GAME, MSG_UFO_FIRE), 1) << "and fires";
    EXPECT_EQ(Sounds(SND_UFO_FIRE_MISSILE), 1);
    // The single attack counted here was sent by the step before the cancel. The count staying at
    // 1 through all the later steps shows that attacks have stopped.
    EXPECT_EQ(Messages(MSGMASK_GAME, MSG_LAUNCH_ATTACK), 1) << "but no attack comes";

    Send(MSG_NEW_GAME);
    EXPECT_FALSE(ufo.IsActive());
    for (const CMissile& missile : state->missiles)
        EXPECT_FALSE(missile.IsActive());
}

TEST_F(GameStateTest, ANewGameAfterAStalePauseStartsResumed) {
    // A pause left standing when no game runs, with the sound paused.
    Send(MSG_PAUSE);
    // The sound is paused by hand so that the new game has something to resume; the resume counter
    // then tells whether it did so exactly once.
    engine.sound.Pause();
    ASSERT_TRUE(state->paused);

    const size_t first = engine.broadcasts.size();
    Send(MSG_NEW_GAME);
    EXPECT_FALSE(state->paused);
    EXPECT_EQ(engine.sound.resumes, 1);
    const std::vector<std::string> lines = engine.Lines(first);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "2 25");
    EXPECT_EQ(lines[1], "2 34") << "MSG_RESUME before anything else";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "2 21"), 1) << "the level starts";

    Send(MSG_LEVEL_INTRO_DONE);
    Step();
    // An attack after one step proves that the old pause no longer holds back the updates, which
    // the flag alone would not show.
    EXPECT_EQ(Messages(MSGMASK_GAME, MSG_LAUNCH_ATTACK), 1) << "the game runs";

    // Without a pause, a new game sends no MSG_RESUME.
    const size_t again = engine.broadcasts.size();
    Send(MSG_NEW_GAME);
    const std::vector<std::string> later = engine.Lines(again);
    EXPECT_EQ(std::count(later.begin(), later.end(), "2 34"), 0);
    EXPECT_EQ(engine.sound.resumes, 1);
}

TEST_F(GameStateTest, AfterTheLastLevelTheTallysEndLeadsToGameOver) {
    PlayLevel();
    Step();
    // The test jumps to the last level instead of playing up to it. Index and row pointer are
    // separate fields and must be set together, or the level manager would hold two different
    // levels at once.
    state->levelManager.rowIndex = LEVEL_COUNT - 1;
    state->levelManager.row = &LevelTable[LEVEL_COUNT - 1];
    // With no attacks pending and no missiles in the air, the level can complete by itself within
    // the steps that follow.
    state->levelManager.ClearAttacks();
    for (CMissile& missile : state->missiles)
        missile.Reset();
    Steps(300);
    ASSERT_EQ(Messages(MSGMASK_GUI, MSG_LEVEL_COMPLETE), 1);
    EXPECT_EQ(Messages(MSGMASK_GAME, MSG_LAST_LEVEL_DONE), 1);
    EXPECT_TRUE(state->lastLevelDone);
    // The tally takes the rockets and hides the packages, then closes.
    state->packages[2].Destroy(2);
    // Each message takes one rocket, so emptying both launchers needs 2 times 15, or 30, of them.
    for (int i = 0; i < 2 * CEngineState_Game::ROCKETS; ++i)
        Send(MSG_TAKE_ROCKET);
    Send(MSG_HIDE_ALL_PACKAGES);
    ASSERT_EQ(StandingRockets(0) + StandingRockets(1), 0);
    const size_t first = engine.broadcasts.size();
    // The same message normally starts the next level; the lastLevelDone mark set above makes it
    // end the game instead.
    Send(MSG_BONUS_DONE);
    EXPECT_EQ(Messages(MSGMASK_GUI, MSG_GAME_OVER), 1);
    EXPECT_TRUE(state->gameOver);
    EXPECT_FALSE(state->playing);
    // The field under game over as after any game: the packages as they stand, the rockets home.
    EXPECT_EQ(StandingRockets(0), CEngineState_Game::ROCKETS);
    EXPECT_EQ(StandingRockets(1), CEngineState_Game::ROCKETS);
    for (int k = 0; k < CEngineState_Game::PACKAGES; ++k) {
        EXPECT_FALSE(state->packages[k].hidden) << k;
        EXPECT_EQ(state->packages[k].IsDestroyed(), k == 2) << k;
    }
    // The state flags could be right while the picture is not, so the drawn frame is counted too:
    // 30 rocket pictures bound for 30 rockets.
    EXPECT_EQ(Binds("raket", Frame()), 2 * CEngineState_Game::ROCKETS);
    const std::vector<std::string> lines = engine.Lines(first);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "2 21"), 0) << "no level starts";
    // A new game clears the mark and starts at the first level.
    Send(MSG_NEW_GAME);
    EXPECT_FALSE(state->lastLevelDone);
    EXPECT_FALSE(state->gameOver);
    EXPECT_EQ(state->levelManager.rowIndex, 0);
}

TEST_F(GameStateTest, BeforeTheLastLevelTheTallysEndStartsTheNextLevel) {
    PlayLevel();
    state->CompleteLevel();
    const size_t first = engine.broadcasts.size();
    Send(MSG_BONUS_DONE);
    const std::vector<SentMessage> starts = engine.Of(MSGMASK_GUI, MSG_LEVEL_START);
    // One start comes from the new game in PlayLevel and the second from the end of the tally. The
    // level manager's own count still reads 1 at this point.
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(Messages(MSGMASK_GUI, MSG_GAME_OVER), 0);
    EXPECT_EQ(state->levelManager.GetLevelsStarted(), 1);
    EXPECT_GT(engine.broadcasts.size(), first);
}

// The near missile sits at the centre of the explosion, and the bonus item and the UFO are 10 off
// in both directions, about 14 away. The far missile is about 283 away and must survive.
TEST_F(GameStateTest, AGrowingExplosionScoresMissilesBonusItemsAndUfos) {
    PlayLevel();
    const uint32_t f = uint32_t(state->levelManager.GetLevelRow()->scoreFactor);
    CMissile& near = state->missiles[0];
    near.SetStart(400, 300);
    near.Launch(3, 400, 539);
    CMissile& far = state->missiles[1];
    far.SetStart(600, 100);
    far.Launch(3, 400, 539);
    state->bonusItems[2].Spawn(BONUS_SHIELD);
    state->bonusItems[2].node.transform->SetPosition(410, 310, 0);
    CUfo& ufo = state->ufos[0];
    ufo.Launch(100.0f);
    // The hit centre is written directly and no step runs before the explosion message, so the
    // positions are exactly those given here.
    ufo.hitCentre[0] = 390;
    ufo.hitCentre[1] = 290;
    state->explosions[5].Start(400, 300);

    const size_t first = engine.broadcasts.size();
    ExplosionHitMsg hit = {5, 40.0f, 400, 300, 0};
    engine.BroadcastMessage(MSGMASK_GAME, MSG_EXPLOSION_GROWING, &hit);
    EXPECT_FALSE(near.IsActive());
    EXPECT_TRUE(far.IsActive());
    EXPECT_FALSE(ufo.IsActive());
    std::vector<int64_t> scores;
    for (const SentMessage& b : engine.Of(MSGMASK_GAME, MSG_ADD_SCORE))
        scores.push_back(b.value);
    // The order shows how the handler goes through its targets: missile 25, bonus item 200, UFO
    // 50, each times the level's score factor. The explosion's own tally leaves the item out, so
    // it has 2 hits and 25 + 50 = 75 points before the factor.
    EXPECT_EQ(scores, (std::vector<int64_t>{25 * f, 200 * f, 50 * f}));
    EXPECT_EQ(state->explosions[5].hits, 2) << "the bonus item does not count";
    EXPECT_EQ(state->explosions[5].points, int32_t(75 * f));
    // The missile's sound and debris come before its score.
    const std::vector<std::string> lines = engine.Lines(first);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 4),
              (std::vector<std::string>{"4 5", "1 10", "1 1"}));
    EXPECT_TRUE(state->debrisBursts[0].IsActive());
}

TEST_F(GameStateTest, AnAttackLaunchesItsMissilesAtTheTargetsAndLogsWhenNoneIsFree) {
    PlayLevel();
    int32_t count = 4;
    Send(MSG_LAUNCH_ATTACK, &count);
    int flying = 0;
    for (const CMissile& missile : state->missiles) {
        if (!missile.IsActive())
            continue;
        ++flying;
        EXPECT_TRUE(std::count(state->targets, state->targets + 5, missile.targetId) == 1 ||
                    std::count(state->targets, state->targets + 5, missile.targetId) > 0);
        // New missiles start above the visible field, at a y from 0 up to just short of -100, with
        // x from 10 to just under 790.
        const float* at = missile.motion.position;
        EXPECT_GE(at[0], 10.0f);
        EXPECT_LT(at[0], 790.0f);
        EXPECT_LE(at[1], 0.0f);
        EXPECT_GT(at[1], -100.0f);
    }
    EXPECT_EQ(flying, 4);
    // Four missiles, one sound: it belongs to the attack and not to the single missile.
    EXPECT_EQ(Sounds(SND_MISSILE), 1);
    EXPECT_EQ(g_missileCursor, 4) << "the next search starts after the last slot taken";

    // Every slot busy: logged, nothing more.
    for (int i = 0; i < 40; ++i) {
        if (!state->missiles[i].IsActive()) {
            state->missiles[i].SetStart(100, 0);
            state->missiles[i].Launch(7, 45, 550);
        }
    }
    engine.log.lines.clear();
    Send(MSG_LAUNCH_ATTACK, &count);
    // The attack asks for four missiles but logs one line, so it gives up at the first failed
    // search. That search also leaves the cursor at 4, where the last successful one put it.
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{
                  "CEngineState_Game::Command_LaunchNewAttack FAILED, no free missiles"});
    EXPECT_EQ(state->FindFreeMissile(), -1);
    EXPECT_EQ(g_missileCursor, 4);
}

TEST_F(GameStateTest, AUfoShotWithoutAFreeMissileIsLoggedAndTheNextIntervalStillSet) {
    PlayLevel();
    for (CMissile& missile : state->missiles) {
        missile.SetStart(100, 0);
        missile.Launch(7, 45, 550);
    }
    state->ufos[2].Launch(100.0f);
    // A negative interval serves as a marker: finding it at 0 or above afterwards proves that a
    // new one was set although no missile could be launched. Without that the UFO would keep a
    // spent interval.
    state->ufos[2].fireInterval = -5.0f;
    engine.log.lines.clear();
    PositionMsg shot = {2, 300, 120, 0};
    engine.BroadcastMessage(MSGMASK_GAME, MSG_UFO_FIRE, &shot);
    EXPECT_EQ(LogLines(), std::vector<std::string>{
                              "CEngineState_Game::UfoFireMissile FAILED, no free missiles"});
    EXPECT_EQ(Sounds(SND_UFO_FIRE_MISSILE), 0);
    EXPECT_GE(state->ufos[2].fireInterval, 0.0f);

    // With a free missile the shot flies in the UFO's colours from the firing point.
    state->missiles[9].Reset();
    // A reset missile can be inactive and still busy, so it is updated until it lets go of its
    // slot. All other slots stay taken, which forces the next shot into slot 9.
    while (state->missiles[9].IsBusy())
        state->missiles[9].Update(nullptr, kStep);
    engine.BroadcastMessage(MSGMASK_GAME, MSG_UFO_FIRE, &shot);
    EXPECT_EQ(Sounds(SND_UFO_FIRE_MISSILE), 1);
    EXPECT_TRUE(state->missiles[9].IsActive());
    EXPECT_TRUE(state->missiles[9].ufoMissile);
}

TEST_F(GameStateTest, ASplitSendsANewMissileElsewhereFromTheSplitPoint) {
    PlayLevel();
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        RandomSeed(seed);
        // The missile launched for the previous seed must be gone, and its slot no longer busy,
        // before the next split; otherwise the count of one launched missile would not hold.
        for (CMissile& missile : state->missiles)
            missile.Reset();
        for (CMissile& missile : state->missiles) {
            while (missile.IsBusy())
                missile.Update(nullptr, kStep);
        }
        const int own = state->targets[2];
        // The index in this message is the target of the missile that splits. The new missile may
        // go to any listed target except that one, and starts at the given point, 250, 200.
        PositionMsg split = {own, 250, 200, 0};
        const int sounds = Sounds(SND_MISSILE_SPLIT);
        engine.BroadcastMessage(MSGMASK_GAME, MSG_SPLIT_MISSILE, &split);
        EXPECT_EQ(Sounds(SND_MISSILE_SPLIT), sounds + 1);
        int launched = 0;
        for (const CMissile& missile : state->missiles) {
            if (!missile.IsActive())
                continue;
            ++launched;
            EXPECT_NE(missile.targetId, own);
            EXPECT_FLOAT_EQ(missile.motion.position[0], 250.0f);
            EXPECT_FLOAT_EQ(missile.motion.position[1], 200.0f);
        }
        EXPECT_EQ(launched, 1);
    }
}

TEST_F(GameStateTest, SparePackagesReplaceDestroyedOnesThroughTheirMarkers) {
    PlayLevel();
    state->packages[1].Destroy(1);
    state->packages[4].Destroy(4);
    state->packages[6].Destroy(6);
    // Two spares for three destroyed packages show the order of use: the lowest slots, 1 and 4,
    // are served and 6 stays destroyed.
    Send(MSG_EXTRA_PACKAGE);
    Send(MSG_EXTRA_PACKAGE);
    const size_t first = engine.broadcasts.size();
    Send(MSG_USE_PACKAGES);
    // There is one marker message for each replaced package, but a single sound for the whole use.
    EXPECT_EQ(engine.Lines(first), (std::vector<std::string>{"1 30", "1 28", "1 28", "4 12"}));
    EXPECT_EQ(state->sparePackages, 0);
    EXPECT_TRUE(state->packages[1].IsReplacing());
    EXPECT_TRUE(state->packages[4].IsReplacing());
    EXPECT_FALSE(state->packages[6].IsReplacing());
    EXPECT_TRUE(state->markers[1].IsActive());
    int32_t slot = 1;
    // Using a spare does not restore the package at once; it stands again when its marker reports
    // back with the slot number.
    Send(MSG_MARKER_DONE, &slot);
    EXPECT_FALSE(state->packages[1].IsDestroyed());
    // Nothing left to use: no sound.
    const size_t again = engine.broadcasts.size();
    Send(MSG_USE_PACKAGES);
    EXPECT_EQ(engine.Lines(again), std::vector<std::string>{"1 30"});
}

// A marker still pulsing at CANCEL GAME stops with the next new game: no pulse and no
// MSG_MARKER_DONE over a package that stands again.
TEST_F(GameStateTest, ANewGameStopsTheMarkersOfTheLastOne) {
    PlayLevel();
    state->packages[3].Destroy(3);
    Send(MSG_EXTRA_PACKAGE);
    Send(MSG_USE_PACKAGES);
    ASSERT_TRUE(state->markers[3].IsActive());
    // Stepping on both sides of the cancel leaves the marker partway through its run, so the new
    // game has a live marker to stop.
    Steps(20);
    Send(MSG_CANCEL_GAME);
    Steps(20);
    Send(MSG_NEW_GAME);
    EXPECT_FALSE(state->markers[3].IsActive());
    EXPECT_EQ(Binds("nyttpaket", Frame()), 0);
    const size_t first = engine.broadcasts.size();
    Send(MSG_LEVEL_INTRO_DONE);
    // These 900 steps give a marker that was merely hidden time to finish and send its message,
    // which the count below would catch.
    Steps(6 * 150);
    const std::vector<std::string> lines = engine.Lines(first);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "1 " + std::to_string(MSG_MARKER_DONE)), 0);
}

TEST_F(GameStateTest, TheTallyHidesPackagesOneByOneAndTakesRocketsLeftFirst) {
    PlayLevel();
    state->packages[0].Destroy(0);
    // One message hides one standing package. Package 0 is destroyed, so it is hidden in passing
    // and the message goes on to package 1.
    Send(MSG_HIDE_NEXT_PACKAGE);
    EXPECT_TRUE(state->packages[0].hidden);
    EXPECT_TRUE(state->packages[1].hidden);
    EXPECT_FALSE(state->packages[2].hidden);
    UseRockets(0, 14);
    // One rocket is left on the left side. The first message takes it; the second finds that side
    // empty and moves to the right, leaving 14.
    Send(MSG_TAKE_ROCKET);
    EXPECT_EQ(StandingRockets(0), 0);
    Send(MSG_TAKE_ROCKET);
    EXPECT_EQ(StandingRockets(1), 14);
    Send(MSG_HIDE_ALL_PACKAGES);
    for (const CPackage& package : state->packages)
        EXPECT_TRUE(package.hidden);
    // The next level shows them and reloads the rockets.
    state->CompleteLevel();
    Send(MSG_BONUS_DONE);
    for (const CPackage& package : state->packages)
        EXPECT_FALSE(package.hidden);
    EXPECT_EQ(StandingRockets(0) + StandingRockets(1), 30);
}

TEST_F(GameStateTest, TheLastPackageFallingEndsTheGameOnce) {
    PlayLevel();
    Step();
    for (int k = 0; k < 6; ++k)
        state->packages[k].Destroy(k);
    Step();
    EXPECT_EQ(Messages(MSGMASK_GUI, MSG_GAME_OVER), 0);
    state->packages[6].Destroy(6);
    // The end of the game is noticed during a step, not inside Destroy. With six packages gone the
    // step above sends nothing; this one sees the seventh gone.
    Step();
    EXPECT_EQ(Messages(MSGMASK_GUI, MSG_GAME_OVER), 1);
    EXPECT_TRUE(state->gameOver);
    EXPECT_FALSE(state->playing);
    for (const CMissile& missile : state->missiles)
        EXPECT_FALSE(missile.IsActive()) << "every missile in the air exploded";
    // The long run afterwards checks that the game over message is not repeated while all packages
    // remain destroyed, and that the empty sky isn't taken for a completed level.
    Steps(600);
    EXPECT_EQ(Messages(MSGMASK_GUI, MSG_GAME_OVER), 1);
    EXPECT_EQ(Messages(MSGMASK_GUI, MSG_LEVEL_COMPLETE), 0);
}

TEST_F(GameStateTest, SlowAndBigBonusesLastUntilTheLevelEnds) {
    PlayLevel();
    Send(MSG_SLOW_BONUS);
    Send(MSG_BIG_BONUS);
    // These values are globals and static members, not part of the state object, so completing the
    // level has to set them back: the flags to 0 and the maximum radius from 160 to 120. Otherwise
    // they would carry over into the next level.
    EXPECT_EQ(CMissile::g_missileSlowMotion, 1);
    EXPECT_EQ(CUfo::g_ufoSlowMotion, 1);
    EXPECT_EQ(g_explosionMaxRadius, 160.0f);
    state->CompleteLevel();
    EXPECT_EQ(CMissile::g_missileSlowMotion, 0);
    EXPECT_EQ(CUfo::g_ufoSlowMotion, 0);
    EXPECT_EQ(g_explosionMaxRadius, 120.0f);
}

} // namespace
