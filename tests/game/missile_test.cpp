// The enemy missile step by step against a recording renderer and a message recorder: straight
// flight and arrival, the split, the refused special states, evasion, holding course and homing,
// slow motion, the explosion with its fading trail, and what is drawn.
#include "missile.h"

#include "game_fakes.h"
#include "game_globals.h"
#include "message_recorder.h"
#include "random.h"
#include "recording_gfx.h"
#include "support/line_log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// At the fixture's speed of 50, one step moves a missile a third of a unit, so 150 steps make one
// second and 50 units.
constexpr float kStep = 1.0f / 150.0f;

// Each test gets a fresh missile, initialised but not launched. Its messages go to engine, its
// drawing calls to gfx and its refusals to log, which the tests then read back.
class MissileTest : public ::testing::Test {
protected:
    // The globals must point at the recorders before Init, which already loads textures through
    // g_gfx. The seed makes the random trail repeatable. The speed is static and shared by all
    // missiles, so it is set again here after a test that changed it. Index 17 lets the tests tell
    // the sender apart from target numbers in a message.
    void SetUp() override {
        ResetGameGlobals();
        g_engine = &engine;
        g_gfx = &gfx;
        g_log = &log;
        RandomSeed(3);
        CMissile::SetSpeed(50.0f);
        missile.Init();
        missile.index = 17;
    }
    // The globals point at members of this fixture, which is destroyed after each test, so they
    // are reset before those objects go away.
    void TearDown() override { ResetGameGlobals(); }

    // Falling straight down from (x, y) at the set speed towards (x, 539).
    void LaunchDown(CMissile* m, float x, float y, int32_t target = 3) {
        // The start comes first because Launch aims from the current position. SetStart also drops
        // a pending split, so a special state has to be set after it.
        m->SetStart(x, y);
        m->Launch(target, x, 539.0f);
    }
    float X(const CMissile& m) const { return m.motion.position[0]; }
    float Y(const CMissile& m) const { return m.motion.position[1]; }
    float Speed(const CMissile& m) const {
        return std::hypot(m.motion.velocity[0], m.motion.velocity[1]);
    }
    // Updates until the flight ends; the number of updates.
    int FlyToTheEnd(CMissile* m, int limit = 100000) {
        // Counting from 1 includes the update that ends the flight. The limit turns a missile that
        // never arrives into -1 instead of an endless loop, which is why callers check for a
        // result above 0.
        for (int n = 1; n <= limit; ++n) {
            m->Update(nullptr, kStep);
            if (!m->IsActive())
                return n;
        }
        return -1;
    }

    CMessageRecorder engine;
    CRecordingGfx gfx;
    CLineLog log;
    CMissile missile;
};

// The comparison has no tolerance, so the expected values must be the very floats the missile
// stores.
bool SameColor(const CColor& c, float r, float g, float b) {
    return c.r == r && c.g == g && c.b == b;
}

} // namespace

TEST_F(MissileTest, InitSetsUpTheSpriteAndTheTrail) {
    EXPECT_EQ(gfx.Calls("Load"),
              (std::vector<std::string>{"Load raket mipmap", "Load particle plain"}));
    // Half of the sprite's width: the drawing test finds its corners at 8 and -8.
    EXPECT_EQ(missile.sprite.halfWidth, 8.0f);
    EXPECT_TRUE(missile.sprite.blend);
    // The node holds the address of the missile's own motion, so what is drawn follows the flight
    // without copying. The pointer is to a member of this object and holds only while the missile
    // stays where it is in memory.
    EXPECT_EQ(missile.node.transform, &missile.motion);
    EXPECT_TRUE(missile.node.transformShared);
    EXPECT_EQ(missile.trail.GetCapacity(), 200);
    EXPECT_EQ(missile.trail.spread.x, 5.0f);
    EXPECT_EQ(missile.trail.spread.y, 5.0f);
    EXPECT_EQ(missile.trail.sizeMin, 5);
    EXPECT_EQ(missile.trail.sizeMax, 15);
    EXPECT_TRUE(missile.trail.randomColor);
    EXPECT_FALSE(missile.trail.timeScaled);
    EXPECT_EQ(missile.trail.blendSource, 0x302);
    EXPECT_EQ(missile.trail.blendDestination, 1);
    // Alpha lost per update, not per second. A particle that starts just below 1 lasts at most
    // about 752 updates, some 5 seconds. When the flight ends the rate becomes ten times as high,
    // 0.0133.
    EXPECT_FLOAT_EQ(missile.trail.fade, 0.00133f);
    EXPECT_TRUE(SameColor(missile.trail.lowColor, 0.0f, 0.8f, 0.0f));
    EXPECT_TRUE(SameColor(missile.trail.highColor, 0.4f, 1.0f, 0.04f));
    EXPECT_FALSE(missile.IsBusy());
}

TEST_F(MissileTest, FallsStraightDownAt50UnitsASecondAndArrivesOnce) {
    LaunchDown(&missile, 400.0f, -50.0f);
    // Angles are in degrees with y growing downwards: 180 is straight down, and 90 is to the
    // right, as in the drawing test.
    EXPECT_FLOAT_EQ(missile.motion.angle, 180.0f);
    EXPECT_TRUE(missile.IsActive());
    for (int n = 0; n < 150; ++n)
        missile.Update(nullptr, kStep);
    // 150 steps of a third of a unit lead from -50 to 0. The tolerance covers the rounding that
    // adds up over the steps; x can be compared exactly because nothing moves the missile
    // sideways.
    EXPECT_NEAR(Y(missile), 0.0f, 0.01f) << "50 units in a second";
    EXPECT_EQ(X(missile), 400.0f);

    int steps = FlyToTheEnd(&missile);
    ASSERT_GT(steps, 0);
    // Less than 10 units from (400, 539), and the arriving update did not move it.
    EXPECT_GT(Y(missile), 529.0f);
    // The last moving step began no lower than 529, where the missile was still 10 units away, and
    // added at most a third of a unit, so the flight ends at 529.334 or above.
    EXPECT_LE(Y(missile), 529.0f + 50.0f * kStep + 0.001f);
    auto arrived = engine.Of(MSGMASK_GAME, MSG_MISSILE_ARRIVED);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].arrived.missile, 17);
    EXPECT_EQ(arrived[0].arrived.target, 3);
    EXPECT_FLOAT_EQ(missile.trail.fade, 0.0133f);

    // Arrived: the trail fades on, but nothing more is sent.
    EXPECT_TRUE(missile.IsBusy());
    // The missile is no longer active but stays busy while trail particles live. At 0.0133 per
    // update they need at most 76 updates, so 200 are plenty to empty the trail and to show a
    // repeated arrival message.
    for (int n = 0; n < 200; ++n)
        missile.Update(nullptr, kStep);
    EXPECT_EQ(engine.Count(MSGMASK_GAME, MSG_MISSILE_ARRIVED), 1);
    EXPECT_FALSE(missile.IsBusy());
}

TEST_F(MissileTest, SplitsInTheFirstStepBelowItsSplitHeightAndOnlyOnce) {
    // 1 unit per update exactly: y runs 199, 200, 201.
    CMissile::SetSpeed(2.0f);
    // ActivateSplit has to follow SetStart, which would clear the split again.
    missile.SetStart(400.0f, 198.0f);
    missile.ActivateSplit(200);
    EXPECT_TRUE(SameColor(missile.trail.lowColor, 0.8f, 0.8f, 0.0f));
    missile.Launch(5, 400.0f, 539.0f);
    missile.Update(nullptr, 0.5f);
    missile.Update(nullptr, 0.5f);
    // The exact comparison works because 2 units a second times 0.5 s has no rounding. The height
    // must be exactly 200 here, or the next check would not test the boundary.
    ASSERT_EQ(Y(missile), 200.0f);
    EXPECT_EQ(engine.Count(MSGMASK_GAME, MSG_SPLIT_MISSILE), 0) << "200 is not below 200";
    missile.Update(nullptr, 0.5f);
    auto splits = engine.Of(MSGMASK_GAME, MSG_SPLIT_MISSILE);
    ASSERT_EQ(splits.size(), 1u);
    // The index in this message is the target passed to Launch, not the missile's own index 17.
    // The position is the one after the move, 201, not the 200 the update started from.
    EXPECT_EQ(splits[0].position.index, 5) << "the splitting missile's own target";
    EXPECT_EQ(splits[0].position.x, 400.0f);
    EXPECT_EQ(splits[0].position.y, 201.0f);
    EXPECT_FALSE(missile.splitPending);

    // It flies on to its own target without splitting again.
    EXPECT_GT(FlyToTheEnd(&missile), 0);
    // Every later step is below 200 as well. Clearing splitPending with the first message is what
    // keeps the others from splitting again.
    EXPECT_EQ(engine.Count(MSGMASK_GAME, MSG_SPLIT_MISSILE), 1);
    EXPECT_EQ(engine.Of(MSGMASK_GAME, MSG_MISSILE_ARRIVED).at(0).arrived.target, 5);
}

TEST_F(MissileTest, SplittingAndHomingExcludeEachOther) {
    missile.SetStart(100.0f, -10.0f);
    missile.ActivateSplit(250);
    missile.SetHoming(true);
    // A refused request writes a log line and changes nothing: the split, its height and its
    // colour stay as they were.
    EXPECT_EQ(log.Count("CMissile::SetHoming - Can't be homing (is split)"), 1);
    EXPECT_FALSE(missile.homing);
    EXPECT_TRUE(missile.splitPending);
    EXPECT_EQ(missile.splitHeight, 250);
    EXPECT_TRUE(SameColor(missile.trail.lowColor, 0.8f, 0.8f, 0.0f)) << "still yellow";
    // Off is always accepted.
    missile.SetHoming(false);
    // The single line is the refusal above; switching homing off added none.
    EXPECT_EQ(log.lines.size(), 1u);

    // A new start clears the pending split, so the same homing request that was refused before is
    // now accepted.
    missile.SetStart(100.0f, -10.0f);
    EXPECT_FALSE(missile.splitPending);
    missile.SetHoming(true);
    EXPECT_TRUE(missile.homing);
    EXPECT_TRUE(SameColor(missile.trail.lowColor, 0.8f, 0.0f, 0.0f));
    EXPECT_TRUE(SameColor(missile.trail.highColor, 1.0f, 0.4f, 0.4f));
    // The refusal works the other way round too: whichever of the two states was set first stays.
    missile.ActivateSplit(250);
    EXPECT_EQ(log.Count("CMissile::ActivateSplit - Can't split (is homing)"), 1);
    EXPECT_FALSE(missile.splitPending);

    // A UFO's missile is neither.
    missile.SetUfoMissile(true);
    EXPECT_FALSE(missile.homing);
    EXPECT_TRUE(missile.ufoMissile);
    EXPECT_TRUE(SameColor(missile.trail.lowColor, 0.0f, 0.0f, 0.8f));
    EXPECT_TRUE(SameColor(missile.trail.highColor, 0.4f, 0.4f, 1.0f));
    missile.ActivateSplit(300);
    EXPECT_TRUE(missile.splitPending);
    EXPECT_FALSE(missile.ufoMissile);
    missile.SetUfoMissile(true);
    EXPECT_FALSE(missile.splitPending);
    // Switching the UFO state off brings back the green that Init gave the trail.
    missile.SetUfoMissile(false);
    EXPECT_TRUE(SameColor(missile.trail.lowColor, 0.0f, 0.8f, 0.0f));
}

TEST_F(MissileTest, EvasionSteersAwayFromWhatLiesAheadOfTheMissile) {
    // Falling straight down from (400, 100): the offset to the evade point with its y clamped.
    const struct {
        // Steering points towards the evade point and the missile turns the other way. For (350,
        // 150) the offset is (-50, 50), or (-0.707, 0.707) as a unit vector, and the missile turns
        // right. A point behind has its negative y offset clamped to 0: (370, 60) gives (-30,
        // -40), then (-30, 0), then (-1, 0).
        const char* name;
        float ex, ey;
        float steerX, steerY; // the unit steering vector
        int turn;             // sign of the new x velocity
    } cases[] = {
        {"below left turns it right", 350.0f, 150.0f, -0.70710677f, 0.70710677f, +1},
        {"below right turns it left", 450.0f, 150.0f, 0.70710677f, 0.70710677f, -1},
        {"exactly ahead leaves its heading", 400.0f, 160.0f, 0.0f, 1.0f, 0},
        {"behind only pushes it sideways", 370.0f, 60.0f, -1.0f, 0.0f, +1},
        {"behind on its line does not turn it", 400.0f, 60.0f, 0.0f, 0.0f, 0},
        {"at its position does not turn it", 400.0f, 100.0f, 0.0f, 0.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A missile of its own for each case, so no heading or hold carries over from the one
        // before.
        CMissile m;
        m.Init();
        LaunchDown(&m, 400.0f, 100.0f);
        m.SetHoming(true);
        const float evade[3] = {c.ex, c.ey, 0.0f};
        m.SetHomingTarget(evade);
        m.Update(nullptr, kStep);
        // The turn rate shows which mode steered: 0.03 for evading, 0.05 for homing in on the
        // target.
        EXPECT_FLOAT_EQ(m.motion.turnRate, 0.03f);
        EXPECT_NEAR(m.motion.steering[0], c.steerX, 1e-6f);
        EXPECT_NEAR(m.motion.steering[1], c.steerY, 1e-6f);
        float vx = m.motion.velocity[0];
        if (c.turn == 0)
            EXPECT_EQ(vx, 0.0f);
        else
            EXPECT_EQ(vx > 0.0f ? 1 : -1, c.turn) << vx;
        EXPECT_FLOAT_EQ(Speed(m), 50.0f) << "a turn never changes the speed";
        // An evade point therefore counts for one update; to keep evading, SetHomingTarget must be
        // called again before the next.
        EXPECT_FALSE(m.motion.evading) << "cleared by every update";
        // In the last two cases the clamped offset is (0, 0). Dividing it by its length would give
        // not-a-number, which would spread to the velocity and the angle.
        EXPECT_TRUE(std::isfinite(m.motion.angle));
    }
}

TEST_F(MissileTest, AfterEvadingItHoldsItsCourseThenHomesIn) {
    LaunchDown(&missile, 400.0f, 50.0f);
    missile.SetHoming(true);
    // Straight until the first evade point is named.
    missile.Update(nullptr, kStep);
    // Switching homing on does not steer by itself; the first call of SetHomingTarget does that.
    EXPECT_FALSE(missile.motion.homingEngaged);
    const float evade[3] = {420.0f, 120.0f, 0.0f};
    missile.SetHomingTarget(evade);
    missile.Update(nullptr, kStep);
    float vx = missile.motion.velocity[0];
    ASSERT_LT(vx, 0.0f);
    // 0.8 s of holding course at the turned heading.
    int held = 0;
    // The turn rate stays at 0.03 while the course is held and changes when homing takes over. The
    // limit ends the loop if that never happens.
    while (missile.motion.turnRate == 0.03f && held < 1000) {
        missile.Update(nullptr, kStep);
        // The step that switches to homing has already turned the missile, so it is neither
        // counted nor compared with the held course.
        if (missile.motion.turnRate == 0.03f) {
            ++held;
            EXPECT_NEAR(missile.motion.velocity[0], vx, 1e-4f);
        }
    }
    // 0.8 s is 120 steps of 1/150 s. The evading step is one of them, which leaves 119; the
    // tolerance allows for rounding in the timer.
    EXPECT_NEAR(held, 119, 2) << "0.8 s of steps after the evading one";
    EXPECT_FLOAT_EQ(missile.motion.turnRate, 0.05f);
    EXPECT_EQ(missile.motion.graceTimer, -1.0f);
    // Homing: it turns back towards the target and arrives there.
    EXPECT_GT(missile.motion.velocity[0], vx);
    EXPECT_GT(FlyToTheEnd(&missile), 0);
    EXPECT_NEAR(X(missile), 400.0f, 10.0f);
}

TEST_F(MissileTest, NearItsTargetOrASideEdgeItHomesInEvenWhileEvading) {
    const struct {
        // Closeness to the target is judged by height alone, with 130 included: at (400, 409) the
        // target at (300, 539) is 130 below but 164 away, and the missile still homes in.
        const char* name;
        float x, y;
    } cases[] = {
        {"130 units above the target", 400.0f, 409.0f},
        {"less than 130 above", 400.0f, 450.0f},
        {"at the left edge", 30.0f, 100.0f},
        {"at the right edge", 770.0f, 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMissile m;
        m.Init();
        m.SetStart(c.x, c.y);
        m.Launch(7, 300.0f, 539.0f); // off to one side, so homing has a turn to make
        m.SetHoming(true);
        // Without the exceptions this point, 20 right and 20 below, would give a steering of
        // (0.707, 0.707) and a turn rate of 0.03, so the two modes cannot be confused.
        const float evade[3] = {c.x + 20.0f, c.y + 20.0f, 0.0f};
        m.SetHomingTarget(evade);
        m.Update(nullptr, kStep);
        EXPECT_FLOAT_EQ(m.motion.turnRate, 0.05f);
        // Steering is the unit vector from the position before the move to the target. From (400,
        // 409) that is (-100, 130) / 164, about (-0.61, 0.79).
        float dx = 300.0f - c.x, dy = 539.0f - c.y, d = std::hypot(dx, dy);
        EXPECT_NEAR(m.motion.steering[0], dx / d, 1e-5f);
        EXPECT_NEAR(m.motion.steering[1], dy / d, 1e-5f);
        // No hold is started either, so the evade point has no effect on the following updates.
        EXPECT_EQ(m.motion.graceTimer, -1.0f);
    }
}

TEST_F(MissileTest, SlowMotionMovesFourFifthsAsFarAndTrailsFourFifthsAsOften) {
    CMissile slowed;
    slowed.Init();
    LaunchDown(&missile, 200.0f, -50.0f);
    LaunchDown(&slowed, 600.0f, -50.0f);
    // 300 steps, 2 s: no trail particle has faded out yet.
    for (int n = 0; n < 300; ++n) {
        // The counter is static and applies to every missile, so it has to be set anew before each
        // of the two updates.
        CMissile::g_missileSlowMotion = 0;
        missile.Update(nullptr, kStep);
        CMissile::g_missileSlowMotion = 2; // 0.8 for any counter above 0
        slowed.Update(nullptr, kStep);
    }
    // Both started at -50, so adding 50 gives the distance flown: 100 units at normal speed and 80
    // in slow motion.
    float normal = Y(missile) + 50.0f, slow = Y(slowed) + 50.0f;
    EXPECT_NEAR(normal, 100.0f, 0.01f);
    EXPECT_NEAR(slow / normal, 0.8f, 1e-4f);
    // 50 particles in 300 steps is one for every six steps, or 0.04 s. Slow motion stretches that
    // as well, which leaves 40.
    EXPECT_NEAR(missile.trail.liveCount, 50, 1);
    EXPECT_NEAR(slowed.trail.liveCount, 40, 1);

    // A homing missile turns by the same amount per step, slowed or not.
    CMissile a, b;
    a.Init();
    b.Init();
    const float evade[3] = {380.0f, 140.0f, 0.0f};
    for (CMissile* m : {&a, &b}) {
        LaunchDown(m, 400.0f, 100.0f);
        m->SetHoming(true);
        m->SetHomingTarget(evade);
    }
    CMissile::g_missileSlowMotion = 0;
    a.Update(nullptr, kStep);
    CMissile::g_missileSlowMotion = 1;
    b.Update(nullptr, kStep);
    // The velocities are equal to the last bit because slow motion scales the distance moved, not
    // the turn. A slowed missile therefore turns more sharply for each unit it flies.
    EXPECT_EQ(a.motion.velocity[0], b.motion.velocity[0]);
    EXPECT_EQ(a.motion.angle, b.motion.angle);
    EXPECT_NEAR(Y(b) - 100.0f, 0.8f * (Y(a) - 100.0f), 1e-4f);
}

TEST_F(MissileTest, TheTrailLiesBehindTheMissileOneParticleAtATime) {
    LaunchDown(&missile, 400.0f, 0.0f);
    int emitted = 0;
    for (int n = 0; n < 60; ++n) {
        missile.Update(nullptr, kStep);
        // The growth of the live count equals the particles emitted only as long as none dies. 60
        // steps take just 0.08 off the alpha.
        EXPECT_LE(missile.trail.liveCount - emitted, 1) << "at most one particle per step";
        emitted = missile.trail.liveCount;
    }
    ASSERT_GT(emitted, 0);
    // Spread 5 around the point 7 units behind the centre.
    for (int i = 0; i < missile.trail.GetCapacity(); ++i) {
        // Live particles are found by their flag, so the whole capacity is searched and free slots
        // are skipped.
        const Particle& p = missile.trail.particles[i];
        if (!p.alive)
            continue;
        EXPECT_GE(p.position.x, 400.0f - 2.5f);
        EXPECT_LT(p.position.x, 400.0f + 2.5f);
        // Only the lower edge is bounded. Particles have no velocity and stay where they were
        // emitted, so older ones lie further up, behind the missile.
        EXPECT_LT(p.position.y, Y(missile) - 7.0f + 2.5f);
        EXPECT_EQ(p.velocity.Length(), 0.0f);
        EXPECT_GE(p.size, 5.0f);
        EXPECT_LT(p.size, 15.0f);
    }
}

TEST_F(MissileTest, AnExplodedMissileReportsItselfAndItsTrailFadesOut) {
    LaunchDown(&missile, 300.0f, -20.0f);
    missile.SetHoming(true);
    for (int n = 0; n < 100; ++n)
        missile.Update(nullptr, kStep);
    int live = missile.trail.liveCount;
    // 100 steps at one particle for every six give about 16, enough to make the fading below
    // meaningful.
    ASSERT_GT(live, 10);

    missile.Explode();
    // The count covers the whole flight, so it also shows that nothing was sent before the
    // explosion. The sound goes out first, then the game message.
    ASSERT_EQ(engine.messages.size(), 2u);
    EXPECT_EQ(engine.messages[0].mask, uint32_t(MSGMASK_SOUND));
    EXPECT_EQ(engine.messages[0].id, SND_ENEMY_MISSILE_EXPLODE);
    const MissileExplodedMsg& e = engine.messages[1].exploded;
    EXPECT_EQ(engine.messages[1].id, MSG_MISSILE_EXPLODED);
    EXPECT_EQ(e.missile, 17);
    EXPECT_EQ(e.x, X(missile));
    EXPECT_EQ(e.y, Y(missile));
    // The message still says homing although the flag is cleared afterwards, so Explode has to
    // fill in the message before it resets the state.
    EXPECT_EQ(e.wasHoming, 1);
    EXPECT_FALSE(missile.homing);
    EXPECT_TRUE(SameColor(missile.trail.lowColor, 0.0f, 0.8f, 0.0f));
    EXPECT_FALSE(missile.IsActive());
    EXPECT_TRUE(missile.IsBusy());

    // No sprite any more, only the fading particles; no new ones.
    gfx.calls.clear();
    missile.Render();
    EXPECT_TRUE(gfx.Calls("Rotatef").empty());
    // One Begin for each live particle; a sprite would add one more.
    EXPECT_EQ(int(gfx.Calls("Begin 7").size()), live);

    float y = Y(missile);
    int steps = 0;
    while (missile.IsBusy() && steps < 1000) {
        int before = missile.trail.liveCount;
        missile.Update(nullptr, kStep);
        EXPECT_LE(missile.trail.liveCount, before);
        ++steps;
    }
    EXPECT_FALSE(missile.IsBusy());
    // Alpha below 1 at 0.0133 a step: gone within 76 steps.
    EXPECT_LE(steps, 77);
    EXPECT_EQ(Y(missile), y);
    EXPECT_EQ(engine.Count(MSGMASK_GAME, MSG_MISSILE_ARRIVED), 0);
    gfx.calls.clear();
    // Once the last particle is gone, Render makes no call at all, not even to set up 2D drawing.
    missile.Render();
    EXPECT_TRUE(gfx.calls.empty());
}

TEST_F(MissileTest, InFlightItDrawsTheTrailThenTheTurnedSprite) {
    missile.SetStart(100.0f, 100.0f);
    missile.Launch(0, 200.0f, 100.0f); // flying right: angle 90
    for (int n = 0; n < 10; ++n)
        missile.Update(nullptr, kStep);
    // Ten steps are 0.067 s, enough for one particle at 0.04 s each but not for a second.
    ASSERT_EQ(missile.trail.liveCount, 1);
    gfx.calls.clear();
    missile.Render();
    // The sprite takes exactly the last 20 calls, whatever the trail drew before. With fewer calls
    // than that, end() - 20 would point before the beginning.
    ASSERT_GE(gfx.calls.size(), 20u);
    std::vector<std::string> sprite(gfx.calls.end() - 20, gfx.calls.end());
    EXPECT_EQ(gfx.calls.front(), "Begin2D") << "the trail comes first";
    char at[64];
    // The x position is about 103.333 after ten steps and is printed with %g to match the recorded
    // text; y stays exactly 100.
    std::snprintf(at, sizeof at, "Translatef %g 100 0", double(X(missile)));
    EXPECT_EQ(sprite, (std::vector<std::string>{"Color4f 1 1 1 1",
                                                "Begin2D",
                                                "PushMatrix",
                                                at,
                                                "Rotatef 90 0 0 1",
                                                "Disable 0xB71",
                                                "Enable 0xBE2",
                                                "SetBlendFunc 0x302 0x303",
                                                "Bind 1",
                                                "Begin 7",
                                                "TexCoord2f 1 0",
                                                "Vertex2f 8 -8",
                                                "TexCoord2f 0 0",
                                                "Vertex2f -8 -8",
                                                "TexCoord2f 0 1",
                                                "Vertex2f -8 8",
                                                "TexCoord2f 1 1",
                                                "Vertex2f 8 8",
                                                "End",
                                                "PopMatrix"}));
}

TEST_F(MissileTest, IsWithinIsStrictAndResetStopsTheFlight) {
    missile.SetStart(100.0f, 100.0f);
    const float point[3] = {103.0f, 104.0f, 0.0f};
    // The offset (3, 4) has length 5, so 5 lies exactly on the boundary and must not count as
    // within.
    EXPECT_EQ(missile.DistanceSq(point), 25.0f);
    EXPECT_FALSE(missile.IsWithin(point, 5.0f));
    EXPECT_TRUE(missile.IsWithin(point, 5.001f));

    missile.ActivateSplit(200);
    // At y 100 the missile is still above its split height of 200, so the split is pending when
    // Reset is called and there is something to clear.
    missile.Launch(1, 100.0f, 500.0f);
    missile.Update(nullptr, kStep);
    missile.Reset();
    EXPECT_FALSE(missile.IsActive());
    EXPECT_FALSE(missile.splitPending);
    EXPECT_EQ(missile.splitHeight, 0);
    // Reset uses the fast fade too, so particles left from the stopped flight soon disappear.
    EXPECT_FLOAT_EQ(missile.trail.fade, 0.0133f);
    EXPECT_EQ(missile.trailTimer, 0.0f);
}

TEST_F(MissileTest, ATargetAtTheStartPointArrivesAtOnceWithoutNotANumber) {
    missile.SetStart(250.0f, 300.0f);
    // The direction here is (0, 0), with no length to divide by.
    missile.Launch(2, 250.0f, 300.0f);
    EXPECT_TRUE(std::isfinite(missile.motion.velocity[0]));
    EXPECT_TRUE(std::isfinite(missile.motion.angle));
    // The distance is 0, below the arrival limit of 10, so the first update reports the arrival
    // and leaves the position alone.
    missile.Update(nullptr, kStep);
    EXPECT_FALSE(missile.IsActive());
    EXPECT_EQ(engine.Count(MSGMASK_GAME, MSG_MISSILE_ARRIVED), 1);
    EXPECT_EQ(X(missile), 250.0f);
}
