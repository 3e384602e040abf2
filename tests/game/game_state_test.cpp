// The game state over its real play objects: its start, what it draws, and its fixed step.
#include "game_state_fixture.h"

#include "game_keys.h"
#include "transform.h"

namespace {

TEST_F(GameStateTest, InitSetsTheCursorUpAndRegistersTheCamera) {
    EXPECT_EQ(engine.cursor.size, 32);
    EXPECT_EQ(engine.cursor.offset[0], 16.0f);
    EXPECT_EQ(engine.cursor.offset[1], 16.0f);
    EXPECT_EQ(engine.cameraHolder.camera, &state->camera);
    EXPECT_FALSE(state->playing);
    EXPECT_EQ(state->rocketsLeft[0], 15);
    EXPECT_EQ(state->rocketsLeft[1], 15);
    // Deleted, the state leaves no camera behind in the holder.
    state.reset();
    engine.state = nullptr;
    EXPECT_EQ(engine.cameraHolder.camera, nullptr);
}

TEST_F(GameStateTest, LaunchersPackagesAndShieldsStandAtTheirPlaces) {
    EXPECT_FLOAT_EQ(state->launcherCentre[0].x, 45.0f);
    EXPECT_FLOAT_EQ(state->launcherCentre[0].y, 550.0f);
    EXPECT_FLOAT_EQ(state->launcherCentre[1].x, 755.0f);
    EXPECT_FLOAT_EQ(state->launcherCentre[1].y, 550.0f);
    // Five columns 10 apart in three rows, mirrored on the right.
    EXPECT_EQ(state->leftRockets[0].GetHome().x, 25.0f);
    EXPECT_EQ(state->leftRockets[0].GetHome().y, 540.0f);
    EXPECT_EQ(state->leftRockets[14].GetHome().x, 65.0f);
    EXPECT_EQ(state->leftRockets[14].GetHome().y, 560.0f);
    EXPECT_EQ(state->rightRockets[0].GetHome().x, 775.0f);
    EXPECT_EQ(state->rightRockets[14].GetHome().x, 735.0f);
    const float xs[7] = {130, 220, 309, 400, 490, 579, 669};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(state->packages[k].GetPosition()[0], xs[k]) << k;
        EXPECT_EQ(state->packages[k].GetPosition()[1], 539.0f) << k;
    }
    const float* shield = state->shieldLeft.node.transform->GetPosition();
    EXPECT_FLOAT_EQ(shield[0], 45.0f);
    EXPECT_FLOAT_EQ(shield[1], 535.0f);
    shield = state->shieldRight.node.transform->GetPosition();
    EXPECT_FLOAT_EQ(shield[0], 755.0f);
    EXPECT_FLOAT_EQ(shield[1], 535.0f);
    EXPECT_FLOAT_EQ(state->launcherSmoke[1].position.x, 755.0f);
    EXPECT_FLOAT_EQ(state->launcherSmoke[1].position.y, 560.0f);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(state->missiles[i].index, i);
}

TEST_F(GameStateTest, BeforeTheFirstGameTheFieldShowsBackgroundRocketsAndIntactPackages) {
    const size_t frame = Frame();
    EXPECT_EQ(Binds("xmas_bkg", frame), 1);
    EXPECT_EQ(Binds("raket", frame), 30) << "every rocket at its home point";
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(Binds("paket" + std::to_string(k), frame), 1) << k;
        EXPECT_EQ(Binds("blownup" + std::to_string(k), frame), 0) << k;
    }
    for (const char* absent : {"rymdskepp", "shield", "explosion", "particle_smoke", "target"})
        EXPECT_EQ(Binds(absent, frame), 0) << absent;
    // The background first, filling the 800 x 600 field about its centre.
    const std::vector<std::string> translations = gfx.Calls("Translatef", frame);
    ASSERT_FALSE(translations.empty());
    EXPECT_EQ(translations.front(), "Translatef 400 300 0");
}

// The step.

TEST_F(GameStateTest, AClickFiresFromTheNearerLauncherAndATieGoesLeft) {
    struct Case {
        float x, y;
        int launcher;
    };
    // The candidates are rocket 0 of each side, at (25, 540) and (775, 540).
    const Case cases[] = {{400, 540, 0}, {400, 100, 0}, {401, 540, 1},
                          {399, 540, 0}, {10, 0, 0},    {790, 590, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "click at " << c.x << ", " << c.y);
        PlayLevel();
        Step();
        AimAt(c.x, c.y);
        input.buttons.insert(0);
        Step();
        EXPECT_EQ(FlyingRockets(c.launcher), 1);
        EXPECT_EQ(FlyingRockets(1 - c.launcher), 0);
        EXPECT_TRUE((c.launcher == 0 ? state->leftRockets : state->rightRockets)[0].launched);
    }
}

TEST_F(GameStateTest, WithOnlyTheRightLauncherStandingAClickAnywhereFiresIt) {
    PlayLevel();
    UseRockets(0, 15);
    Step();
    for (float x : {0.0f, 10.0f, 45.0f}) {
        AimAt(x, 540);
        input.buttons.insert(0);
        Step();
    }
    EXPECT_EQ(FlyingRockets(0), 0);
    EXPECT_EQ(FlyingRockets(1), 3) << "one rocket per click";
    EXPECT_EQ(StandingRockets(1), 12);
}

TEST_F(GameStateTest, NoRocketLeavesOutsideALevel) {
    // Before the first game, and during the banner of the first level.
    for (bool newGame : {false, true}) {
        if (newGame)
            Send(MSG_NEW_GAME);
        AimAt(30, 540);
        input.buttons.insert(0);
        Step();
        EXPECT_EQ(FlyingRockets(0) + FlyingRockets(1), 0);
        EXPECT_EQ(Sounds(SND_LAUNCH_ROCKET), 0);
    }
}

TEST_F(GameStateTest, BothLaunchersEmptyAClickSoundsNoAmmoAndFastForwardsUntilTheAirIsClear) {
    PlayLevel();
    Step(); // the first attack is in the air
    UseRockets(0, 15);
    UseRockets(1, 15);
    Step(); // the recount: both empty
    ASSERT_EQ(state->rocketsLeft[0] + state->rocketsLeft[1], 0);
    ASSERT_GT(state->activeMissiles, 0);
    EXPECT_EQ(Sounds(SND_NO_AMMO), 0);

    // Attacks cleared so that the air clears for good once these missiles are down.
    state->levelManager.ClearAttacks();
    input.buttons.insert(0);
    float timer = state->levelManager.attackTimer;
    Step();
    EXPECT_EQ(Sounds(SND_NO_AMMO), 1) << "once per click, not once per Tick";
    EXPECT_TRUE(state->fastForward);
    EXPECT_NEAR(state->levelManager.attackTimer - timer, 4 * kStep, 1e-5) << "four Ticks";

    int steps = 0;
    bool clearedWhileBusy = false;
    while (state->fastForward && steps < 20000) {
        timer = state->levelManager.attackTimer;
        Step();
        ++steps;
        if (state->fastForward) {
            EXPECT_NEAR(state->levelManager.attackTimer - timer, 4 * kStep, 1e-5) << steps;
        } else {
            clearedWhileBusy = state->activeMissiles != 0 || state->activeUfos != 0;
        }
    }
    ASSERT_FALSE(state->fastForward) << "fast-forward never ended";
    EXPECT_FALSE(clearedWhileBusy) << "fast-forward ended with something in the air";
    for (const CMissile& missile : state->missiles)
        EXPECT_FALSE(missile.IsBusy());
    // Every click with both launchers empty sounds, and the level then completes.
    EXPECT_EQ(Messages(MSGMASK_GUI, MSG_LEVEL_COMPLETE), 1);
}

// The last rocket aimed far to the other side is lost off the field: once it is used up, a click
// with both launchers empty fast-forwards.
TEST_F(GameStateTest, ARocketLostOffTheFieldLeavesFastForwardPossible) {
    PlayLevel();
    Step();
    UseRockets(0, 14);
    UseRockets(1, 15);
    state->leftRockets[14].SetHome(50, 550);
    g_rocketSpeed = 848;
    AimAt(799, 599);
    input.buttons.insert(0);
    Step();
    ASSERT_EQ(FlyingRockets(0), 1);
    int steps = 0;
    while (FlyingRockets(0) > 0 && steps < 3 * 150) {
        Step();
        ++steps;
    }
    EXPECT_EQ(FlyingRockets(0), 0) << "still flying after three seconds";
    EXPECT_EQ(Messages(MSGMASK_GAME, MSG_EXPLOSION_START), 0);
    ASSERT_GT(state->activeMissiles, 0);
    input.buttons.insert(0);
    Step();
    EXPECT_TRUE(state->fastForward);
}

TEST_F(GameStateTest, TheRightButtonPausesFromTheNextStepOnDuringAGame) {
    PlayLevel();
    Step();
    const int pauses = engine.sound.pauses;
    const float timer = state->levelManager.attackTimer;
    state->explosions[0].Start(400, 300);
    const float explosionSize = state->explosions[0].size;
    input.buttons.insert(1);
    Step();
    EXPECT_TRUE(state->paused);
    EXPECT_EQ(engine.sound.pauses, pauses + 1);
    EXPECT_EQ(Messages(MSGMASK_GUI, MSG_PAUSE), 1);
    // The step of the click still ran.
    const float grown = state->explosions[0].size;
    EXPECT_GT(grown, explosionSize);
    EXPECT_GT(state->levelManager.attackTimer, timer);
    // From then on nothing moves until MSG_RESUME.
    const float pausedTimer = state->levelManager.attackTimer;
    Steps(30);
    EXPECT_EQ(state->explosions[0].size, grown);
    EXPECT_EQ(state->levelManager.attackTimer, pausedTimer);
    input.buttons.insert(1);
    Step();
    EXPECT_EQ(engine.sound.pauses, pauses + 1) << "no second pause while paused";
}

// Outside a game the right button is the screens' press (skip, commit) and must not pause: the
// pause menu that would resume is not there. From PLAY on, the banner included, it is in a game.
TEST_F(GameStateTest, TheRightButtonPausesOnlyWhileTheGameRuns) {
    const struct {
        const char* when;
        bool pauses;
        std::function<void()> reach;
    } cases[] = {
        {"before the first game", false, [] {}},
        {"during the banner", true, [&] { Send(MSG_NEW_GAME); }},
        {"after game over", false,
         [&] {
             PlayLevel();
             for (CPackage& package : state->packages)
                 package.Destroy(0);
             Steps(2);
         }},
        {"after CANCEL GAME", false,
         [&] {
             PlayLevel();
             Send(MSG_CANCEL_GAME);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        c.reach();
        const bool inGame = c.pauses;
        const int pauses = engine.sound.pauses;
        const int messages = Messages(MSGMASK_GUI, MSG_PAUSE);
        state->explosions[0].Start(400, 300);
        input.buttons.insert(1);
        Steps(2);
        EXPECT_EQ(state->paused, inGame);
        EXPECT_EQ(engine.sound.pauses, pauses + (inGame ? 1 : 0));
        EXPECT_EQ(Messages(MSGMASK_GUI, MSG_PAUSE), messages + (inGame ? 1 : 0));
        const float size = state->explosions[0].size;
        Step();
        EXPECT_EQ(state->explosions[0].size > size, !inGame) << "the field froze";
        Send(MSG_RESUME);
    }
}

TEST_F(GameStateTest, ThreePackagesLostWithNoRocketsEndsTheLevelWhenTheAirIsClear) {
    PlayLevel();
    // The level's three target packages fall, so the missiles still flying destroy nothing more.
    for (int entry = 2; entry < 5; ++entry)
        state->Command_KillTarget(state->targets[entry]);
    ASSERT_EQ(state->packagesLostThisLevel, 3);
    Step();
    const size_t attacks = engine.Of(MSGMASK_GAME, MSG_LAUNCH_ATTACK).size();
    ASSERT_EQ(attacks, 1u);
    UseRockets(0, 15);
    UseRockets(1, 15);
    Step();
    EXPECT_TRUE(state->levelManager.AttacksDone()) << "no further attack in this level";
    int steps = 0;
    while (Messages(MSGMASK_GUI, MSG_LEVEL_COMPLETE) == 0 && steps < 30000) {
        const bool busy = state->activeMissiles > 0 || state->activeUfos > 0;
        Step();
        ++steps;
        if (Messages(MSGMASK_GUI, MSG_LEVEL_COMPLETE) != 0) {
            EXPECT_EQ(state->activeMissiles + state->activeUfos, 0) << "busy before: " << busy;
        }
    }
    EXPECT_EQ(Messages(MSGMASK_GUI, MSG_LEVEL_COMPLETE), 1);
    EXPECT_EQ(engine.Of(MSGMASK_GAME, MSG_LAUNCH_ATTACK).size(), attacks);
    EXPECT_FALSE(state->playing);
    EXPECT_EQ(Messages(MSGMASK_GUI, MSG_GAME_OVER), 0);
}

TEST_F(GameStateTest, TheLowAmmunitionWarningStartsBelowElevenAndStopsAtNone) {
    struct Case {
        int usedFirst[2]; // before the first recounted step
        int usedThen[2];  // further rockets before the second
        int on, off;      // sound 7 with MSG_LOW_AMMO_ON, sound 8 with MSG_LOW_AMMO_OFF
    };
    const Case cases[] = {
        {{15, 5}, {0, 0}, 1, 0},  // 10 left: on
        {{15, 14}, {0, 1}, 1, 1}, // 1 left, then none: on, then off
        {{15, 15}, {0, 0}, 0, 0}, // straight from 30 to 0: neither
        {{10, 9}, {0, 0}, 0, 0},  // 11 left: nothing yet
        {{10, 9}, {5, 5}, 1, 0},  // 11, then 1: on
        {{10, 10}, {5, 5}, 1, 1}, // 10, then 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usedFirst[0] << "+" << c.usedFirst[1] << ", then "
                                        << c.usedThen[0] << "+" << c.usedThen[1]);
        PlayLevel();
        Step();
        const size_t first = engine.broadcasts.size();
        UseRockets(0, c.usedFirst[0]);
        UseRockets(1, c.usedFirst[1]);
        Step();
        // Used rockets are marked from index 0 on, so the further ones come after them.
        for (int side = 0; side < 2; ++side) {
            CPlayerRocket* rockets = side == 0 ? state->leftRockets : state->rightRockets;
            for (int i = c.usedFirst[side]; i < c.usedFirst[side] + c.usedThen[side]; ++i)
                rockets[i].MarkUsed();
        }
        Step();
        int on = 0, onSound = 0, off = 0, offSound = 0;
        for (size_t i = first; i < engine.broadcasts.size(); ++i) {
            const SentMessage& b = engine.broadcasts[i];
            on += b.mask == MSGMASK_GAME && b.id == MSG_LOW_AMMO_ON;
            onSound += b.mask == MSGMASK_SOUND && b.id == MSG_LOW_AMMO_SOUND_ON;
            off += b.mask == MSGMASK_GAME && b.id == MSG_LOW_AMMO_OFF;
            offSound += b.mask == MSGMASK_SOUND && b.id == MSG_LOW_AMMO_SOUND_OFF;
        }
        EXPECT_EQ(on, c.on);
        EXPECT_EQ(onSound, c.on);
        EXPECT_EQ(off, c.off);
        EXPECT_EQ(offSound, c.off);
    }
}

TEST_F(GameStateTest, F5TogglesTheSoundOnceAlsoWhileFastForwarding) {
    PlayLevel();
    Step();
    input.keys.insert(KEY_F5);
    Step();
    EXPECT_FALSE(engine.sound.enabled);
    UseRockets(0, 15);
    UseRockets(1, 15);
    Step();
    input.buttons.insert(0);
    Step();
    ASSERT_TRUE(state->fastForward);
    input.keys.insert(KEY_F5);
    Step();
    ASSERT_TRUE(state->fastForward);
    EXPECT_TRUE(engine.sound.enabled) << "four Ticks of one step toggle once";
    // Outside a level F5 does nothing.
    Send(MSG_CANCEL_GAME);
    input.keys.insert(KEY_F5);
    Step();
    EXPECT_TRUE(engine.sound.enabled);
}

TEST_F(GameStateTest, AGuidedMissileAvoidsTheAimPointOfTheNearestFlyingRocket) {
    PlayLevel();
    CMissile& missile = state->missiles[0];
    missile.SetStart(400, 100);
    missile.SetHoming(true);
    missile.Launch(3, 400, 539);
    // A rocket flying toward a point near the missile.
    AimAt(300, 180);
    input.buttons.insert(0);
    Step();
    ASSERT_EQ(FlyingRockets(0), 1);
    // Within 200 units of its aim point the rocket is looked at, and the missile learns the
    // point to avoid.
    CPlayerRocket& rocket = state->leftRockets[0];
    rocket.motion.position.Set(300, 330, 0);
    missile.motion.homingEngaged = false;
    Step();
    EXPECT_TRUE(missile.motion.homingEngaged);
    EXPECT_FLOAT_EQ(missile.motion.evadePoint[0], 300.0f);
    EXPECT_FLOAT_EQ(missile.motion.evadePoint[1], 180.0f);
    // Farther from it, it is not.
    rocket.motion.position.Set(300, 400, 0);
    ASSERT_TRUE(rocket.available && rocket.launched);
    missile.motion.homingEngaged = false;
    missile.motion.evadePoint[0] = -1.0f;
    Step();
    EXPECT_FALSE(missile.motion.homingEngaged);
    EXPECT_FLOAT_EQ(missile.motion.evadePoint[0], -1.0f);
}

} // namespace
