// Particle emitters and bursts against a recording renderer: the ring search for free
// particles, where and how particles start, how they move, fade and die, what is drawn, and the
// two burst settings.
#include "particle_burst.h"
#include "particle_emitter.h"

#include "game_fakes.h"
#include "game_globals.h"
#include "random.h"
#include "recording_gfx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Emitters and bursts are driven directly through their public fields, and the tests then read
// back either the particles or the drawing calls recorded by the fixture's renderer. Random start
// values are judged in three ways: by reseeding and predicting one particle, by bounds over
// thousands of particles, and by a digest of whole runs. Tests that mark particles alive or dead
// by hand set liveCount to match, because the emitter keeps that count apart from the flags. The
// namespace at the end hashes long mixed runs and compares them with recorded values.
constexpr float kStep = 1.0f / 150.0f;

// Emitters are locals of the test bodies, so they are destroyed before TearDown runs and their
// texture deletions still reach gfx.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameGlobals();
        g_gfx = &gfx;
        // Seeding before each test makes the sampled ranges come out the same on every run and in
        // whatever order the tests run.
        RandomSeed(2024);
    }
    void TearDown() override { ResetGameGlobals(); }

    CRecordingGfx gfx;
};

// Gives the indices in ascending order, not in the order of spawning, and reads only the flags, so
// it checks the pool independently of liveCount.
std::vector<int> AliveIndices(const CParticleEmitter& e) {
    std::vector<int> out;
    for (int i = 0; i < e.GetCapacity(); ++i) {
        if (e.particles[i].alive)
            out.push_back(i);
    }
    return out;
}

// Updates until the particle at index dies; the number of updates it took.
int UpdatesUntilDead(CParticleEmitter* e, int index, float dt, int limit) {
    // Counting starts at 1, so the result includes the update in which the particle was found
    // dead; -1 means it outlived the limit.
    for (int n = 1; n <= limit; ++n) {
        e->Update(dt);
        if (!e->particles[index].alive)
            return n;
    }
    return -1;
}

} // namespace

TEST_F(ParticleTest, ANewEmitterHasItsDefaults) {
    CParticlePool<105> e;
    EXPECT_EQ(e.GetCapacity(), 105);
    EXPECT_EQ(e.spread.x, 10.0f);
    EXPECT_EQ(e.spread.y, 10.0f);
    EXPECT_EQ(e.lowColor.a, 1.0f);
    EXPECT_EQ(e.highColor.r, 1.0f);
    EXPECT_EQ(e.sizeMin, 10);
    EXPECT_EQ(e.sizeMax, 10);
    // With a range of -1 a particle takes the emitter's fixed start velocity, as StartMotionByMode
    // shows; a range of 50 would give random velocities within plus or minus 50.
    EXPECT_EQ(e.velocityRange, -1);
    EXPECT_EQ(e.blendSource, 0x302);
    EXPECT_EQ(e.blendDestination, 1);
    EXPECT_EQ(e.texture.uid, 0u);
    EXPECT_FLOAT_EQ(e.fade, 1.7f);
    EXPECT_EQ(e.liveCount, 0);
    EXPECT_FALSE(e.randomColor || e.accelerating || e.timeScaled);
    EXPECT_TRUE(AliveIndices(e).empty());
}

TEST_F(ParticleTest, EmitSearchesTheRingFromTheCursor) {
    CParticlePool<10> e;
    // Holes at 1 and 3 with the cursor at the start: three particles go to 0, 2 and 4, and the
    // cursor stays on 4, the last one filled, not on the slot after it.
    e.particles[1].alive = true;
    e.particles[3].alive = true;
    e.liveCount = 2;
    e.Emit(3);
    EXPECT_EQ(AliveIndices(e), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(e.cursor, 4);
    EXPECT_EQ(e.liveCount, 5);

    // Wrapping from the end to the start.
    e.cursor = 8;
    // The search takes 8 and 9, wraps, passes the living 0 to 4 and takes 5.
    e.Emit(3);
    EXPECT_EQ(AliveIndices(e), (std::vector<int>{0, 1, 2, 3, 4, 5, 8, 9}));
    EXPECT_EQ(e.cursor, 5);

    // Asking for more than are free: the cursor ends on the last one spawned.
    e.cursor = 7;
    // Only 6 and 7 are still free. The slot under the cursor is itself tried first, so 7 is filled
    // before the search goes round to 6, and the other 48 requests are dropped.
    e.Emit(50);
    EXPECT_EQ(e.liveCount, 10);
    EXPECT_EQ(e.cursor, 6) << "7 first, then around to 6";

    // A full pool: nothing changes, the cursor included.
    e.cursor = 3;
    e.Emit(1);
    EXPECT_EQ(e.cursor, 3);
    EXPECT_EQ(e.liveCount, 10);

    // Nothing asked, nothing spawned.
    CParticlePool<4> quiet;
    // A zero or negative count has to end before the search, or -2 could be taken for a request.
    quiet.Emit(0);
    quiet.Emit(-2);
    EXPECT_EQ(quiet.liveCount, 0);
}

TEST_F(ParticleTest, EmitAllMovesTheEmitterAndFillsEveryFreeParticle) {
    CParticlePool<10> e;
    // One living particle in the middle shows that filling the pool steps over it: the scan goes
    // 5, 7, 8, 9, then 0 to 4, which is nine new particles and ten alive.
    e.particles[6].alive = true;
    e.liveCount = 1;
    e.cursor = 5;
    e.EmitAll(120, 340);
    EXPECT_EQ(e.position.x, 120.0f);
    EXPECT_EQ(e.position.y, 340.0f);
    EXPECT_EQ(e.liveCount, 10);
    EXPECT_EQ(e.cursor, 4) << "the last spawned, one before where the scan began";
    // Particles start relative to the emitter.
    for (int i = 0; i < 10; ++i) {
        // Particle 6 was only flagged alive and never started, so its position says nothing about
        // spawning.
        if (i == 6)
            continue;
        // The default spread of 10 gives offsets from -5 to 4. A particle that held the screen
        // position 120, 340 would fail here.
        EXPECT_LE(std::fabs(e.particles[i].position.x), 5.0f);
        EXPECT_LE(std::fabs(e.particles[i].position.y), 5.0f);
    }
}

TEST_F(ParticleTest, EmitAtSpawnsOneParticleAtRestAroundThePoint) {
    CParticlePool<4> e;
    // A velocity range is set on purpose: EmitAt has to ignore it and start the particle at rest,
    // where Emit would draw a random velocity.
    e.velocityRange = 100;
    e.cursor = 2;
    e.particles[2].alive = true;
    e.particles[2].velocity.Set(9, 9, 9);
    e.liveCount = 1;
    e.EmitAt(500, 250);
    EXPECT_EQ(AliveIndices(e), (std::vector<int>{2, 3}));
    EXPECT_EQ(e.cursor, 3);
    const Particle& p = e.particles[3];
    // Unlike with Emit, the stored position is the given point itself plus the offset, so a spread
    // of 10 around 500 gives 495 to 504.
    EXPECT_GE(p.position.x, 495.0f);
    EXPECT_LT(p.position.x, 505.0f);
    EXPECT_GE(p.position.y, 245.0f);
    EXPECT_LT(p.position.y, 255.0f);
    EXPECT_EQ(p.velocity.x, 0.0f);
    EXPECT_EQ(p.velocity.y, 0.0f);

    // These two fill slots 0 and 1 after wrapping from 3, which makes the pool full. The third
    // call then finds no free slot and must leave the count and the cursor alone.
    e.EmitAt(0, 0);
    e.EmitAt(0, 0);
    EXPECT_EQ(e.liveCount, 4);
    EXPECT_EQ(e.cursor, 1);
    e.EmitAt(0, 0);
    EXPECT_EQ(e.liveCount, 4);
    EXPECT_EQ(e.cursor, 1);
}

TEST_F(ParticleTest, SpreadGivesWholeOffsetsAroundTheCentre) {
    struct Case {
        int spread;
        float low, high;
    };
    // An offset is a draw from 0 up to just below the spread, cut to a whole number, minus half
    // the spread. For 45 that is 0 to 44 less 22.5, so -22.5 to 21.5, and for 1 the sole result is
    // -0.5. The range is therefore not symmetric about the centre.
    const Case cases[] = {{1, -0.5f, -0.5f}, {30, -15.0f, 14.0f}, {45, -22.5f, 21.5f}};
    for (const Case& c : cases) {
        std::set<float> xs, ys;
        // 200 pools of 50 give 10,000 offsets on each axis, enough for each of the at most 45
        // possible values to turn up.
        for (int round = 0; round < 200; ++round) {
            CParticlePool<50> e;
            e.SetSpread(c.spread, c.spread);
            e.Emit(50);
            for (int i = 0; i < 50; ++i) {
                xs.insert(e.particles[i].position.x);
                ys.insert(e.particles[i].position.y);
            }
        }
        for (const std::set<float>* s : {&xs, &ys}) {
            // The sets are sorted, so their first and last elements are the smallest and largest
            // offset. Exact comparison works because halves are exact in a float.
            EXPECT_EQ(*s->begin(), c.low) << c.spread;
            EXPECT_EQ(*s->rbegin(), c.high) << c.spread;
            EXPECT_EQ(s->size(), size_t(c.spread)) << "every step of 1, " << c.spread;
        }
    }
}

TEST_F(ParticleTest, DrawsInTheGivenOrder) {
    // Offset y then x, velocity y then x, size, then k, blue, green, red.
    CParticlePool<1> e;
    e.SetSpread(30, 20);
    e.velocityRange = 125;
    e.sizeMin = 10;
    e.sizeMax = 20;
    e.randomColor = true;
    e.lowColor.Set(0.0f, 0.8f, 0.0f, 1.0f);
    e.highColor.Set(0.4f, 1.0f, 0.04f, 1.0f);
    RandomSeed(77);
    // One value more than a particle uses: the tenth is compared with the generator's next value
    // after Emit, which would differ if a draw were added or left out.
    int32_t r[10];
    for (int32_t& v : r)
        v = RandomValue();
    // Seeding again rewinds the generator, so Emit consumes the very values just stored in r.
    RandomSeed(77);
    e.Emit(1);
    const Particle& p = e.particles[0];
    // Maps a raw value of 0 to 0 and 32767 to the range less 0.01. For a range of 30 the top is
    // 29.99, which is cut to 29, so the upper end itself is not reached.
    auto span = [](int32_t value, double range) { return value / (32767.0 / (range - 0.01)); };
    EXPECT_FLOAT_EQ(p.position.y, float(std::trunc(span(r[0], 20)) - 10));
    EXPECT_FLOAT_EQ(p.position.x, float(std::trunc(span(r[1], 30)) - 15));
    EXPECT_FLOAT_EQ(p.velocity.y, float(span(r[2], 250) - 125));
    EXPECT_FLOAT_EQ(p.velocity.x, float(span(r[3], 250) - 125));
    EXPECT_FLOAT_EQ(p.size, float(10 + span(r[4], 10)));
    // Alpha has its own formula: raw 0 gives 0.5 and 32767 gives 0.9999. The alphas of lowColor
    // and highColor, both 1 here, take no part.
    EXPECT_FLOAT_EQ(p.color.a, (float(r[5] * 49.99 / 32767) + 50) * 0.01f);
    // The 0.01 taken off the range also applies to colours, so blue runs from 0 to 0.03 and not to
    // 0.04. A channel whose low and high values lie closer than 0.01 would get a negative width.
    EXPECT_FLOAT_EQ(p.color.b, float(0.0 + span(r[6], double(0.04f))));
    EXPECT_FLOAT_EQ(p.color.g, float(0.8f + span(r[7], double(1.0f - 0.8f))));
    EXPECT_FLOAT_EQ(p.color.r, float(0.0 + span(r[8], double(0.4f))));
    EXPECT_EQ(RandomValue(), r[9]) << "nine values are drawn, no more";
}

TEST_F(ParticleTest, StartValuesStayWithinTheirBounds) {
    CParticlePool<200> e;
    e.velocityRange = 75;
    e.sizeMin = 10;
    e.sizeMax = 30;
    e.randomColor = true;
    e.lowColor.Set(0.7f, 0.0f, 0.0f, 1.0f);
    e.highColor.Set(1.0f, 0.1f, 0.01f, 1.0f);
    float lowAlpha = 1, highAlpha = 0;
    for (int round = 0; round < 50; ++round) {
        // Freeing all slots and zeroing the count lets one pool be started 50 times, for 10,000
        // particles in all.
        for (int i = 0; i < 200; ++i)
            e.particles[i].alive = false;
        e.liveCount = 0;
        e.Emit(200);
        for (int i = 0; i < 200; ++i) {
            const Particle& p = e.particles[i];
            ASSERT_GE(p.velocity.x, -75.0f);
            ASSERT_LT(p.velocity.x, 75.0f);
            ASSERT_GE(p.velocity.y, -75.0f);
            ASSERT_LT(p.velocity.y, 75.0f);
            ASSERT_GE(p.size, 10.0f);
            ASSERT_LT(p.size, 30.0f);
            ASSERT_GE(p.color.r, 0.7f);
            // Red is spread over 0.3 less 0.01, so it ends at 0.99; the small allowance covers
            // float rounding.
            ASSERT_LE(p.color.r, 0.99f + 1e-6f);
            ASSERT_GE(p.color.a, 0.5f);
            ASSERT_LT(p.color.a, 1.0f);
            lowAlpha = std::min(lowAlpha, p.color.a);
            highAlpha = std::max(highAlpha, p.color.a);
        }
    }
    // An alpha below 0.501 comes up about twice in a thousand draws, so 10,000 particles are
    // ample. Whole hundredths would stop at 0.99, which is why a value above 0.995 tells the two
    // alpha rules apart.
    EXPECT_LT(lowAlpha, 0.501f);
    EXPECT_GT(highAlpha, 0.995f) << "random-colour alphas vary continuously";
}

TEST_F(ParticleTest, FixedColourAlphasAreWholeHundredths) {
    CParticlePool<100> e;
    // With randomColor off the red, green and blue come straight from lowColor, but its alpha of 1
    // is replaced by a drawn one.
    e.lowColor.Set(0.0f, 0.0f, 0.0f, 1.0f);
    std::set<int> hundredths;
    for (int round = 0; round < 100; ++round) {
        for (int i = 0; i < 100; ++i)
            e.particles[i].alive = false;
        e.liveCount = 0;
        e.Emit(100);
        for (int i = 0; i < 100; ++i) {
            float a = e.particles[i].color.a;
            // Rounds to the nearest hundredth, since a float such as 0.57 is not exact; the next
            // check limits how far it may be off.
            int h = int(std::lround(a * 100.0f));
            ASSERT_NEAR(a * 100.0f, float(h), 1e-3f);
            hundredths.insert(h);
            ASSERT_EQ(e.particles[i].color.r, 0.0f);
        }
    }
    EXPECT_EQ(*hundredths.begin(), 50);
    EXPECT_EQ(*hundredths.rbegin(), 99);
    // 50 to 99 are 50 different values, so each hundredth occurred and 1.00 did not.
    EXPECT_EQ(hundredths.size(), 50u);
}

TEST_F(ParticleTest, StartMotionByMode) {
    CParticlePool<1> fixed;
    fixed.SetVelocity(3, -4);
    fixed.Emit(1);
    EXPECT_EQ(fixed.particles[0].velocity.x, 3.0f);
    EXPECT_EQ(fixed.particles[0].velocity.y, -4.0f);

    CParticlePool<1> accelerating;
    accelerating.accelerating = true;
    accelerating.acceleration[0] = 0.5f;
    accelerating.acceleration[1] = -0.00089f;
    // The range is set as well to show which mode wins: an accelerating emitter starts its
    // particles at rest and hands them its acceleration, whatever the range.
    accelerating.velocityRange = 50;
    accelerating.Emit(1);
    const Particle& p = accelerating.particles[0];
    EXPECT_EQ(p.velocity.x, 0.0f);
    EXPECT_EQ(p.velocity.y, 0.0f);
    EXPECT_EQ(p.acceleration.x, 0.5f);
    EXPECT_EQ(p.acceleration.y, -0.00089f);

    // Setting a velocity ends the accelerating mode.
    accelerating.SetVelocity(1, 1);
    EXPECT_FALSE(accelerating.accelerating);
}

TEST_F(ParticleTest, ParticlesMoveAndFadePerSecondOrPerStep) {
    CParticlePool<1> timed;
    timed.timeScaled = true;
    timed.accelerating = true;
    timed.acceleration[1] = 100.0f;
    timed.fade = 0.5f;
    timed.Emit(1);
    Particle& p = timed.particles[0];
    // Emit has drawn a random offset and alpha; replacing them makes the sums below exact.
    p.position.Set(0, 0, 0);
    p.velocity.Set(10, 0, 0);
    p.color.a = 0.9f;
    // In 0.1 s the velocity gains 100 * 0.1 = 10, the position then moves 10 * 0.1 = 1, and alpha
    // loses 0.5 * 0.1 = 0.05. Moving before accelerating would leave y at 0.
    timed.Update(0.1f);
    EXPECT_FLOAT_EQ(p.velocity.y, 10.0f);
    EXPECT_FLOAT_EQ(p.position.x, 1.0f);
    EXPECT_FLOAT_EQ(p.position.y, 1.0f) << "the velocity changes before the position";
    EXPECT_FLOAT_EQ(p.color.a, 0.85f);

    CParticlePool<1> stepped;
    stepped.accelerating = true;
    stepped.acceleration[1] = -0.5f;
    stepped.fade = 0.002f;
    stepped.Emit(1);
    Particle& s = stepped.particles[0];
    s.position.Set(0, 0, 0);
    s.color.a = 0.99f;
    // Without time scaling dt plays no part: the velocity goes to -0.5 and then -1, the position
    // to -0.5 and then -1.5, and alpha loses 0.002 in each of the two updates.
    stepped.Update(kStep);
    stepped.Update(kStep);
    EXPECT_FLOAT_EQ(s.velocity.y, -1.0f);
    EXPECT_FLOAT_EQ(s.position.y, -1.5f);
    EXPECT_FLOAT_EQ(s.color.a, 0.986f);
}

TEST_F(ParticleTest, AParticleDiesInTheUpdateAfterItsAlphaWentBelowZero) {
    // Time-scaled, alpha 0.5 and 1.7 per second: about 0.3 s.
    CParticlePool<2> burst;
    burst.timeScaled = true;
    burst.Emit(1);
    burst.particles[0].color.a = 0.5f;
    int updates = UpdatesUntilDead(&burst, 0, kStep, 1000);
    // Each step takes 1.7 / 150 = 0.01133, so the 45th update brings 0.5 below zero and the 46th
    // removes the particle, at about 0.307 s.
    EXPECT_NEAR(updates * kStep, 0.3f, 0.02f);
    EXPECT_EQ(burst.liveCount, 0);

    // Per step, smoke with 0.002 and alpha 0.99: about 500 steps.
    CParticlePool<2> smoke;
    smoke.fade = 0.002f;
    smoke.Emit(1);
    smoke.particles[0].color.a = 0.99f;
    updates = UpdatesUntilDead(&smoke, 0, kStep, 1000);
    // 0.99 / 0.002 is 495 updates to reach about 0, one more to go below it and one more to die.
    // The tolerance is for rounding, which decides on which side of 0 the 495th lands.
    EXPECT_NEAR(updates, 497, 2);

    // Alpha exactly 0 is not below 0: still alive after that update.
    CParticlePool<1> edge;
    edge.Emit(1);
    edge.particles[0].color.a = 0.0f;
    edge.fade = 0.0f;
    edge.Update(kStep);
    EXPECT_TRUE(edge.particles[0].alive);
    // With a fade of 0 an update can only judge the alpha it finds, so a value just below 0 dies
    // at once.
    edge.particles[0].color.a = -0.001f;
    edge.Update(kStep);
    EXPECT_FALSE(edge.particles[0].alive);
    EXPECT_EQ(edge.liveCount, 0);
}

TEST_F(ParticleTest, RenderDrawsEachLiveParticleAsAQuad) {
    CParticlePool<3> e;
    e.Render();
    EXPECT_TRUE(gfx.calls.empty()) << "nothing while no particle lives";

    e.texture = gfx.textures.Load("particle", false);
    e.Emit(2);
    e.position.Set(100, 50, 0);
    // Killed by hand to leave one of two particles, so the single Begin below shows that dead
    // slots are skipped.
    e.particles[1].alive = false;
    e.liveCount = 1;
    Particle& p = e.particles[0];
    p.position.Set(4, 6, 0);
    p.size = 2;
    p.color.Set(0.25f, 0.5f, 0.75f, 0.5f);
    gfx.calls.clear();
    e.Render();
    // The size is half the side: around 4, 6 a size of 2 gives corners from 2, 4 to 6, 8. The
    // emitter's position enters only through the translation, so moving the emitter moves its
    // living particles too.
    EXPECT_EQ(gfx.calls,
              (std::vector<std::string>{
                  "Begin2D", "Bind 1", "Enable 0xBE2", "SetBlendFunc 0x302 1", "PushMatrix",
                  "Translatef 100 50 0", "Begin 7", "Color4f 0.25 0.5 0.75 0.5", "TexCoord2f 1 0",
                  "Vertex2f 6 4", "TexCoord2f 0 0", "Vertex2f 2 4", "TexCoord2f 0 1",
                  "Vertex2f 2 8", "TexCoord2f 1 1", "Vertex2f 6 8", "End", "PopMatrix"}));
}

TEST_F(ParticleTest, AnEmitterDeletesItsTexture) {
    {
        CParticlePool<3> e;
        e.texture = gfx.textures.Load("particle_smoke", false);
        // Drops the recorded load, so that the deletion made when the inner scope ends is the sole
        // call left.
        gfx.calls.clear();
    }
    EXPECT_EQ(gfx.calls, std::vector<std::string>{"Delete 1"});
}

TEST_F(ParticleTest, BurstSettings) {
    struct Case {
        bool debris;
        int sizeMax, range;
        float fade;
        float low[3], high[3];
    };
    const Case cases[] = {{true, 20, 125, 1.7f, {0, 0.8f, 0}, {0.4f, 1.0f, 0.04f}},
                          {false, 30, 75, 1.0f, {0.7f, 0, 0}, {1.0f, 0.1f, 0.01f}}};
    for (const Case& c : cases) {
        CParticleBurst burst;
        // The burst of the previous case recorded its texture deletion on leaving the loop body;
        // without this it would stand before the expected load.
        gfx.calls.clear();
        EXPECT_TRUE(c.debris ? burst.InitDebris() : burst.InitSparks());
        EXPECT_EQ(gfx.calls, std::vector<std::string>{"Load particle plain"});
        const CParticleEmitter& e = burst.emitter;
        EXPECT_EQ(e.GetCapacity(), 100);
        EXPECT_NE(e.texture.uid, 0u);
        EXPECT_EQ(e.sizeMin, 10);
        EXPECT_EQ(e.sizeMax, c.sizeMax);
        EXPECT_EQ(e.spread.x, 30.0f);
        EXPECT_EQ(e.spread.y, 30.0f);
        EXPECT_EQ(e.spread.z, 0.0f);
        EXPECT_EQ(e.velocityRange, c.range);
        EXPECT_FLOAT_EQ(e.fade, c.fade);
        EXPECT_TRUE(e.timeScaled && e.randomColor);
        EXPECT_FALSE(e.accelerating);
        EXPECT_EQ(e.blendSource, 0x302);
        EXPECT_EQ(e.blendDestination, 1);
        EXPECT_FLOAT_EQ(e.lowColor.r, c.low[0]);
        EXPECT_FLOAT_EQ(e.lowColor.g, c.low[1]);
        EXPECT_FLOAT_EQ(e.lowColor.b, c.low[2]);
        EXPECT_FLOAT_EQ(e.highColor.r, c.high[0]);
        EXPECT_FLOAT_EQ(e.highColor.g, c.high[1]);
        EXPECT_FLOAT_EQ(e.highColor.b, c.high[2]);
        // The settings alone do not start a burst; it becomes active with Emit.
        EXPECT_FALSE(burst.IsActive());
    }

    CParticleBurst homing;
    homing.InitDebris();
    homing.SetHomingColors(true);
    EXPECT_FLOAT_EQ(homing.emitter.lowColor.r, 0.8f);
    EXPECT_FLOAT_EQ(homing.emitter.highColor.g, 0.4f);
    EXPECT_FLOAT_EQ(homing.emitter.highColor.b, 0.4f);
    // Switching the homing colours off has to bring back the debris colours set by InitDebris, not
    // just leave the last ones.
    homing.SetHomingColors(false);
    EXPECT_FLOAT_EQ(homing.emitter.lowColor.g, 0.8f);
    EXPECT_FLOAT_EQ(homing.emitter.highColor.b, 0.04f);
    homing.emitter.lowColor.a = 0.3f;
    // The fourth argument, 0.4, ends up in highColor.g, so the arguments are not three low values
    // followed by three high ones. Mind the order when calling it.
    homing.SetColors(0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f);
    EXPECT_FLOAT_EQ(homing.emitter.lowColor.a, 0.3f) << "the alphas stay";
    EXPECT_FLOAT_EQ(homing.emitter.highColor.g, 0.4f);
}

TEST_F(ParticleTest, ABurstLivesUntilItsLastParticleDies) {
    CParticleBurst burst;
    burst.InitDebris();
    burst.Update(nullptr, kStep);
    EXPECT_FALSE(burst.IsActive());

    burst.Emit(300, 200);
    EXPECT_TRUE(burst.IsActive());
    EXPECT_EQ(burst.emitter.liveCount, 100);
    EXPECT_EQ(burst.emitter.position.x, 300.0f);
    int steps = 0;
    // The limit keeps a burst that does not end from hanging the test.
    while (burst.IsActive() && steps < 1000) {
        burst.Update(nullptr, kStep);
        ++steps;
    }
    // Alphas start below 1.0 and fade by 1.7 per second; the last dies within 0.6 s.
    EXPECT_FALSE(burst.IsActive());
    EXPECT_GT(steps, 40);
    // The highest start alpha, 0.9999, is still above 0 after 88 fades of 0.01133, goes below in
    // the 89th update and dies in the 90th. The lowest, 0.5, needs 46.
    EXPECT_LE(steps, 90);
    EXPECT_EQ(burst.emitter.liveCount, 0);
}

TEST_F(ParticleTest, ABurstOfAFullPoolStillBecomesActive) {
    CParticleBurst burst;
    burst.InitSparks();
    burst.Emit(10, 10);
    // Clearing the flag by hand while all 100 particles live sets up the case where Emit has no
    // slot to fill yet must still activate the burst and move it.
    burst.active = false;
    burst.emitter.cursor = 17;
    burst.Emit(50, 60);
    EXPECT_TRUE(burst.IsActive());
    EXPECT_EQ(burst.emitter.cursor, 17) << "nothing was spawned";
    EXPECT_EQ(burst.emitter.position.x, 50.0f);
    burst.Update(nullptr, kStep);
    EXPECT_TRUE(burst.IsActive());
}

TEST_F(ParticleTest, ABurstDrawsWhiteFirstAndOnlyWhileActive) {
    CParticleBurst burst;
    burst.InitDebris();
    gfx.calls.clear();
    burst.Render();
    EXPECT_TRUE(gfx.calls.empty());

    // Active with no live particle: the colour is set, nothing else drawn.
    burst.active = true;
    burst.Render();
    EXPECT_EQ(gfx.calls, std::vector<std::string>{"Color4f 1 1 1 1"});

    burst.Emit(0, 0);
    gfx.calls.clear();
    burst.Render();
    EXPECT_EQ(gfx.calls[0], "Color4f 1 1 1 1");
    // Each live particle is a quad with a Begin of its own.
    EXPECT_EQ(gfx.Calls("Begin 7").size(), 100u);
}

namespace {

// FNV-1a over the exact bits of what a run produced.
class CDigest {
public:
    void Add(const void* data, size_t size) {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        // Each byte is mixed in before the multiplication, so the result depends on the order of
        // the data as well as on its values.
        for (size_t i = 0; i < size; ++i)
            value = (value ^ bytes[i]) * 0x100000001B3ull;
    }
    // Hashes the float's bits, so a difference in the last place, or -0 in place of 0, changes the
    // digest.
    void Add(float f) { Add(&f, sizeof f); }
    void Add(int32_t i) { Add(&i, sizeof i); }
    void Add(const CVector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const CParticleEmitter& e) {
        Add(e.cursor);
        Add(e.liveCount);
        for (int i = 0; i < e.GetCapacity(); ++i) {
            // Fields are added one by one, which keeps padding bytes out. Dead slots are hashed
            // too, so the values left behind in them also count.
            const Particle& p = e.particles[i];
            Add(int32_t(p.alive));
            Add(p.position);
            Add(p.acceleration);
            Add(p.velocity);
            Add(p.color.r);
            Add(p.color.g);
            Add(p.color.b);
            Add(p.color.a);
            Add(p.size);
        }
    }
    // The terminating zero of each line is included, so that the same characters split into lines
    // differently do not give the same digest.
    void Add(const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            Add(line.c_str(), line.size() + 1);
    }

    uint64_t value = 0xCBF29CE484222325ull;
};

// The settings of one run and the digest expected from it; the name serves only to identify a
// failure.
struct GoldenCase {
    const char* name;
    bool timeScaled, accelerating, randomColor;
    int32_t velocityRange;
    float fade;
    uint64_t digest;
};

// A few hundred steps of every emission kind on pools that fill, wrap and empty again: each
// particle's bits, the cursor and the count after every step, the generator's next value (so
// any change in the number or order of draws shows), and every frame's drawing calls.
uint64_t RunGolden(const GoldenCase& c, CRecordingGfx& gfx, int* fullSteps) {
    CParticlePool<7> tiny;
    CParticlePool<105> smoke;
    CParticlePool<200> trail;
    CParticleEmitter* pools[] = {&tiny, &smoke, &trail};
    for (CParticleEmitter* e : pools) {
        e->timeScaled = c.timeScaled;
        e->randomColor = c.randomColor;
        e->velocityRange = c.velocityRange;
        // Used by the cases with a range of -1 and no acceleration; the other modes pick the start
        // velocity themselves.
        e->startVelocity.Set(3.5f, -1.25f, 0.0f);
        if (c.accelerating) {
            e->accelerating = true;
            e->acceleration[0] = 0.25f;
            e->acceleration[1] = -40.0f;
        }
        e->fade = c.fade;
        e->sizeMin = 4;
        e->sizeMax = 13;
        e->SetSpread(45, 17);
        e->lowColor.Set(0.1f, 0.2f, 0.3f, 1.0f);
        e->highColor.Set(0.9f, 0.6f, 0.35f, 1.0f);
        e->texture = gfx.textures.Load("particle", false);
    }
    // The three pools draw from one generator, so the order in which they are updated and emit is
    // part of the result.
    RandomSeed(4242);
    CDigest digest;
    const float dt = kStep;
    for (int step = 0; step < 600; ++step) {
        // Particles that die in the update free their slots for the emission right after it, and
        // the digest is taken after both.
        for (CParticleEmitter* e : pools) {
            e->Update(dt);
            // True at steps 5, 102, 199 and so on to 587. It is tested first, so step 102, also a
            // multiple of 3, fills the pools instead of emitting at a point.
            if (step % 97 == 5)
                e->EmitAll(float(step), 300.0f - step);
            else if (step % 3 == 0)
                e->EmitAt(100.0f + step, 50.0f);
            else
                e->Emit(1 + step % 4);
            digest.Add(*e);
            *fullSteps += e->liveCount == e->GetCapacity();
        }
        // This draw moves the generator on, so taking it out would change all the steps that
        // follow.
        digest.Add(RandomValue());
        if (step % 25 == 0) {
            gfx.calls.clear();
            for (CParticleEmitter* e : pools)
                e->Render();
            digest.Add(gfx.calls);
        }
    }
    return digest.value;
}

} // namespace

// Recorded from the first implementation: a faster step must give the same particles, draw the
// same pictures and take the same random numbers in the same order.
TEST_F(ParticleTest, RunsMatchTheirRecordedDigests) {
    // The digests depend on every setting, pool size and step count in RunGolden, so changing any
    // of those makes them useless for comparison.
    const GoldenCase cases[] = {
        {"per step, fixed colour, fixed velocity", false, false, false, -1, 0.01f,
         0x5280BA9EA6A27118ull},
        {"per step, accelerating", false, true, false, -1, 0.004f, 0xFE7A40ADE149DDA9ull},
        {"per step, random colour and velocity", false, false, true, 60, 0.02f,
         0x8E849C5F0BA8F845ull},
        {"per second, random colour and velocity", true, false, true, 125, 1.7f,
         0x8DA6D147951346ADull},
        {"per second, accelerating, random colour", true, true, true, 75, 1.0f,
         0xD551E50EEB92D25Cull},
        {"per second, fixed velocity", true, false, false, -1, 0.6f, 0xD6935312098A869Cull},
    };
    for (const GoldenCase& c : cases) {
        // A renderer of its own, so that every run binds the same texture names.
        CRecordingGfx own;
        // The pools load, draw and delete through this renderer and are gone when RunGolden
        // returns. The fixture's renderer is put back before own goes out of scope, so the global
        // does not dangle.
        g_gfx = &own;
        int fullSteps = 0;
        EXPECT_EQ(RunGolden(c, own, &fullSteps), c.digest) << c.name;
        g_gfx = &gfx;
        EXPECT_GT(fullSteps, 0) << c.name << ": full pools are searched too";
    }
}
