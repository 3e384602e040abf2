// The UFO step by step against a recording renderer and a message recorder: its crossing and
// wobble, its shots by distance travelled, slow motion, the hit box, the explosion with its burst
// and fading wreck, and hiding.
#include "ufo.h"

#include "animation.h"
#include "game_fakes.h"
#include "game_globals.h"
#include "message_recorder.h"
#include "random.h"
#include "recording_gfx.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Flies real CUfo objects in steps of 1/150 second and compares their positions, broadcast
// messages and renderer calls with values worked out by hand. The fixture installs a message
// recorder as the engine and a call recorder as the renderer, so what a UFO announces or draws
// ends up in lists the tests can read. LaunchFrom picks the side by trying seeds, and Cross runs a
// flight to its end while collecting the shots. Both recorders are reached through globals, so the
// game globals are reset before and after each test.
constexpr float kStep = 1.0f / 150.0f;

class UfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameGlobals();
        g_engine = &engine;
        g_gfx = &gfx;
        // The renderer has to be installed first: Init loads its textures through it, and the
        // first test reads those loads back from the recorder.
        ufo.Init(2);
    }
    void TearDown() override { ResetGameGlobals(); }

    // A launch from the given side: the first seed from `seed` on that gives it.
    void LaunchFrom(CUfo* u, bool left, float speed, uint32_t seed = 1) {
        // Each try relaunches the same UFO, so the values of the last launch are the ones that
        // stand. The same side and starting seed stop at the same seed, which gives two UFOs
        // identical flights.
        for (;; ++seed) {
            RandomSeed(seed);
            u->Launch(speed);
            if (u->fromLeft == left)
                break;
        }
        // Drops the arrival sounds of all the tries, so a test starts from an empty message list.
        engine.messages.clear();
    }

    struct Shot {
        PositionMsg msg;
        float ufoX, ufoY; // where the UFO was when it fired
    };
    // Updates the UFO until it has left; its shots.
    std::vector<Shot> Cross(CUfo* u, float interval) {
        std::vector<Shot> shots;
        // The handler runs inside Update, at the moment of the shot. The message is copied there,
        // together with the UFO's position, so that the muzzle offset can be checked afterwards.
        engine.onMessage = [&](uint32_t mask, int id, void* param) {
            if (mask != MSGMASK_GAME || id != MSG_UFO_FIRE)
                return;
            shots.push_back({*static_cast<PositionMsg*>(param), u->x, u->y});
            u->SetFireInterval(interval); // as the game state answers a shot
        };
        // The cap of 100000 steps, about 667 seconds, ends the loop even for a UFO that would not
        // leave.
        for (int n = 0; n < 100000 && u->IsActive(); ++n)
            u->Update(nullptr, kStep);
        // The handler holds references to this call's locals, so it must be removed before they go
        // out of scope.
        engine.onMessage = nullptr;
        return shots;
    }

    CMessageRecorder engine;
    CRecordingGfx gfx;
    CUfo ufo;
};

} // namespace

TEST_F(UfoTest, InitSetsUpTheSheetTheAnimationAndTheBlueBurst) {
    EXPECT_EQ(gfx.Calls("Load"),
              (std::vector<std::string>{"Load rymdskepp mipmap", "Load particle plain"}));
    EXPECT_EQ(ufo.index, 2);
    EXPECT_FALSE(ufo.IsActive());
    EXPECT_EQ(ufo.sprite.halfWidth, 32.0f);
    EXPECT_EQ(ufo.sprite.halfHeight, 24.0f);
    EXPECT_TRUE(ufo.sprite.blend);
    EXPECT_EQ(ufo.sprite.columns, 4);
    EXPECT_EQ(ufo.sprite.right, 0.25f);
    // The 20 frames, 0 to 19, take five rows of four columns. Five rows of 0.1875 make 0.9375, so
    // they fit within the texture's height.
    EXPECT_EQ(ufo.sprite.bottom, 0.1875f);
    EXPECT_EQ(ufo.node.mesh, &ufo.sprite);
    ASSERT_NE(ufo.node.animation, nullptr);
    EXPECT_EQ(ufo.node.animation->lastFrame, 19);
    EXPECT_EQ(ufo.node.animation->nextFrame, 1);
    EXPECT_EQ(ufo.node.animation->framesPerSecond, 40.0f);
    EXPECT_EQ(ufo.halfExtents[0], 32.0f);
    // The hit box is lower than the picture: 14 units above and below the centre against the
    // sprite's 24, so the top and bottom 10 units of the sprite do not count as hits.
    EXPECT_EQ(ufo.halfExtents[1], 14.0f);
    // The debris settings in blue.
    const CParticleEmitter& e = ufo.burst.emitter;
    EXPECT_EQ(e.sizeMin, 10);
    EXPECT_EQ(e.sizeMax, 20);
    EXPECT_EQ(e.velocityRange, 125);
    EXPECT_FLOAT_EQ(e.fade, 1.7f);
    EXPECT_TRUE(e.timeScaled && e.randomColor);
    EXPECT_EQ(e.lowColor.r, 0.0f);
    EXPECT_EQ(e.lowColor.g, 0.0f);
    EXPECT_EQ(e.lowColor.b, 0.8f);
    EXPECT_EQ(e.highColor.r, 0.4f);
    EXPECT_EQ(e.highColor.g, 0.4f);
    EXPECT_EQ(e.highColor.b, 1.0f);

    // A second Init keeps the node's animation.
    CAnimation* animation = ufo.node.animation;
    ufo.Init(1);
    EXPECT_EQ(ufo.node.animation, animation);
}

// The path runs from 50 units outside one edge of an 800 unit field to 50 outside the other, 900
// units in all. At 60 units a second that takes 15 seconds, and the first 80 units, up to the
// zone's edge at 30 or 770, take 80 / 60 = 1.333 seconds.
TEST_F(UfoTest, AtSpeed60ItReachesTheZoneAfterAbout1Point3SecondsAndLeavesAfter15) {
    RandomSeed(1);
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "from the left" : "from the right");
        CUfo u;
        u.Init(0);
        LaunchFrom(&u, left, 60.0f);
        EXPECT_EQ(u.x, left ? -50.0f : 850.0f);
        EXPECT_GE(u.baseY, 50.0f);
        EXPECT_LT(u.baseY, 200.0f);
        EXPECT_GE(u.wobbleAmplitude, 15.0f);
        EXPECT_LT(u.wobbleAmplitude, 25.0f);
        EXPECT_GE(u.wobblePhase, 0.0f);
        EXPECT_LT(u.wobblePhase, 6.2831855f);
        float phase = u.wobblePhase;

        int inZone = -1, steps = 0;
        while (u.IsActive() && steps < 10000) {
            u.Update(nullptr, kStep);
            ++steps;
            if (inZone < 0 && (left ? u.x > 30.0f : u.x < 770.0f))
                inZone = steps;
            // The height is worked out from baseY and the current phase at every step, not added
            // up, so the UFO stays within its amplitude of baseY.
            EXPECT_NEAR(u.y, u.baseY + std::sin(u.wobblePhase) * u.wobbleAmplitude, 1e-4f);
            EXPECT_EQ(u.hitCentre[0], u.x);
            EXPECT_EQ(u.hitCentre[1], u.y);
        }
        EXPECT_NEAR(inZone / 150.0, 1.333, 0.01);
        EXPECT_NEAR(steps / 150.0, 15.0, 0.02);
        EXPECT_TRUE(left ? u.x > 850.0f : u.x < -50.0f);
        // The phase is not folded back at a full turn: about 2250 updates add 11.25, well over
        // 6.28, and the difference still has to match.
        EXPECT_NEAR(u.wobblePhase - phase, steps * 0.005f, 0.01f) << "0.005 per update";
        // Gone quietly: no sound, nothing drawn.
        EXPECT_TRUE(engine.messages.empty());
        gfx.calls.clear();
        u.Render();
        EXPECT_TRUE(gfx.calls.empty());
    }
}

TEST_F(UfoTest, ALaunchAnnouncesItselfAndIsNotArmed) {
    RandomSeed(9);
    // Armed before the launch on purpose, to show that Launch disarms the UFO. Code that wants
    // shots must call ArmFiring after Launch.
    ufo.ArmFiring(100.0f, 100.0f);
    ufo.Launch(80.0f);
    ASSERT_EQ(engine.messages.size(), 1u);
    EXPECT_EQ(engine.messages[0].mask, uint32_t(MSGMASK_SOUND));
    EXPECT_EQ(engine.messages[0].id, SND_RYMDSKEPP_ARRIVES);
    EXPECT_TRUE(ufo.IsActive());
    EXPECT_FALSE(ufo.firingArmed);
    EXPECT_EQ(ufo.wreck.alpha, 1.0f);
    EXPECT_TRUE(Cross(&ufo, 100.0f).empty()) << "a UFO that is not armed never fires";
}

TEST_F(UfoTest, ShotsFallAtTheirDistancesIntoTheZoneFromTheMuzzle) {
    // Distances count from the zone's near edge, and shots come only within its 740 units. With
    // 500 and 800 the second shot would be due at 1300, so there is one; with 300 and 300 those at
    // 300 and 600 fit and the one at 900 does not.
    const struct {
        bool left;
        float firstShot, interval;
        int shots;
    } cases[] = {
        {true, 500.0f, 800.0f, 1},
        {false, 500.0f, 800.0f, 1},
        {true, 100.0f, 200.0f, 4}, // at 100, 300, 500 and 700 of the 740 units
        {false, 300.0f, 300.0f, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left ? "left " : "right ") + std::to_string(c.firstShot));
        CUfo u;
        u.Init(1);
        LaunchFrom(&u, c.left, 60.0f);
        u.ArmFiring(c.firstShot, c.interval);
        std::vector<Shot> shots = Cross(&u, c.interval);
        ASSERT_EQ(int(shots.size()), c.shots);
        for (size_t k = 0; k < shots.size(); ++k) {
            const Shot& s = shots[k];
            float travelled = c.firstShot + k * c.interval;
            // From the right with 300 and 300, shot 1 has travelled 600 units and is expected at
            // 770 - 600 = 170.
            float expectedX = c.left ? 30.0f + travelled : 770.0f - travelled;
            // Fired once the distance is just exceeded: within one step of 0.4 units.
            EXPECT_NEAR(s.ufoX, expectedX + (c.left ? 0.4f : -0.4f), 0.81f) << "shot " << k;
            EXPECT_EQ(s.msg.index, 1);
            // The muzzle lies 30 units ahead of the centre in the direction of flight and 15 below
            // it, y growing downwards.
            EXPECT_EQ(s.msg.x, s.ufoX + (c.left ? 30.0f : -30.0f));
            EXPECT_EQ(s.msg.y, s.ufoY + 15.0f);
            EXPECT_EQ(s.msg.z, 0.0f);
        }
    }
}

TEST_F(UfoTest, SlowMotionKeepsTheShotPlacesAndTheWobbleRate) {
    CUfo normal, slowed;
    normal.Init(0);
    slowed.Init(1);
    LaunchFrom(&normal, true, 90.0f, 1);
    // The same side, speed and starting seed as the first UFO, so both get the same launch and
    // only the slow motion differs.
    LaunchFrom(&slowed, true, 90.0f, 1);
    normal.ArmFiring(100.0f, 250.0f);
    slowed.ArmFiring(100.0f, 250.0f);

    float phase = slowed.wobblePhase;
    CUfo::g_ufoSlowMotion = 0;
    std::vector<Shot> fast = Cross(&normal, 250.0f);
    // The slow motion value is shared by all UFOs, so it is set only after the normal flight has
    // finished.
    CUfo::g_ufoSlowMotion = 3;
    int steps = 0;
    std::vector<Shot> slow;
    // This handler does not set the interval again, so the later shots rely on the one given to
    // ArmFiring.
    engine.onMessage = [&](uint32_t mask, int id, void* param) {
        if (mask == MSGMASK_GAME && id == MSG_UFO_FIRE)
            slow.push_back({*static_cast<PositionMsg*>(param), slowed.x, slowed.y});
    };
    while (slowed.IsActive()) {
        slowed.Update(nullptr, kStep);
        ++steps;
    }
    // Shots are due at 100, 350 and 600 units; the next, at 850, lies beyond the 740 of the zone.
    ASSERT_EQ(fast.size(), 3u);
    ASSERT_EQ(slow.size(), fast.size());
    // Only x is compared. The wobble advances per update, and the slowed UFO needs more updates to
    // reach the same place, so its height there can differ.
    for (size_t k = 0; k < fast.size(); ++k)
        EXPECT_NEAR(slow[k].msg.x, fast[k].msg.x, 0.61f) << "within one step of 0.6 units";
    // 0.8 as fast: 900 units at 72 a second; the wobble still 0.005 per update.
    EXPECT_NEAR(steps / 150.0, 12.5, 0.02);
    EXPECT_NEAR(slowed.wobblePhase - phase, steps * 0.005f, 0.01f);
}

TEST_F(UfoTest, TheHitBoxCountsATouchAndEveryPointInside) {
    RandomSeed(4);
    ufo.Launch(60.0f);
    ufo.Update(nullptr, kStep);
    EXPECT_EQ(ufo.hitCentre[0], ufo.x);
    EXPECT_EQ(ufo.hitCentre[1], ufo.y);
    // A centre on whole units, so the distances below are exact.
    const float cx = 400.0f, cy = 100.0f;
    // IsHit measures from hitCentre and not from x and y, so writing it moves the box alone. The
    // next Update would set it back to the UFO's position.
    ufo.hitCentre[0] = cx;
    ufo.hitCentre[1] = cy;
    // A hit means that the distance from the point to the nearest part of the 32 by 14 half-size
    // box is at most the radius. At the corner, 35 and 18 lie 3 and 4 units outside, which makes
    // 5: radius 5 touches and 4.99 does not, although each axis alone would be within reach. The z
    // value plays no part.
    const struct {
        const char* name;
        float dx, dy, z, radius;
        bool hit;
    } cases[] = {
        {"touching the right side", 37.0f, 0.0f, 0.0f, 5.0f, true},
        {"just short of the right side", 37.0f, 0.0f, 0.0f, 4.99f, false},
        {"touching the top", 0.0f, -16.0f, 0.0f, 2.0f, true},
        {"touching a corner", 35.0f, 18.0f, 0.0f, 5.0f, true},
        {"short of a corner", 35.0f, 18.0f, 0.0f, 4.99f, false},
        {"inside with radius 0", 10.0f, 5.0f, 0.0f, 0.0f, true},
        {"on the edge with radius 0", 32.0f, -14.0f, 0.0f, 0.0f, true},
        {"inside, far off in z", 0.0f, 0.0f, 1000.0f, 0.0f, true},
        {"far away", 200.0f, 0.0f, 0.0f, 100.0f, false},
    };
    for (const auto& c : cases) {
        const float point[3] = {cx + c.dx, cy + c.dy, c.z};
        EXPECT_EQ(ufo.IsHit(point, c.radius), c.hit) << c.name;
    }
}

TEST_F(UfoTest, AnExplodedUfoLeavesABlueBurstAndAFadingWreck) {
    RandomSeed(6);
    ufo.Launch(60.0f);
    // Two seconds at 60 units a second are 120 units, which brings the UFO to about x 70 or 730,
    // inside the field.
    for (int n = 0; n < 300; ++n)
        ufo.Update(nullptr, kStep);
    engine.messages.clear();
    float x = ufo.x, y = ufo.y;
    ufo.Explode();
    ASSERT_EQ(engine.messages.size(), 1u);
    EXPECT_EQ(engine.messages[0].mask, uint32_t(MSGMASK_SOUND));
    EXPECT_EQ(engine.messages[0].id, SND_RYMDSKEPP_EXPLODE);
    EXPECT_FALSE(ufo.IsActive());
    EXPECT_TRUE(ufo.burst.IsActive());
    EXPECT_EQ(ufo.burst.emitter.liveCount, 100);
    EXPECT_EQ(ufo.burst.emitter.position.x, x);
    EXPECT_EQ(ufo.burst.emitter.position.y, y);

    // Half a second to fade, with the unslowed step.
    CUfo::g_ufoSlowMotion = 1;
    // 30 steps are 0.2 seconds, two fifths of the fade, which leaves 0.6. A step slowed to 0.8
    // would leave 0.68, so the check tells the two apart.
    for (int n = 0; n < 30; ++n)
        ufo.Update(nullptr, kStep);
    EXPECT_NEAR(ufo.wreck.alpha, 0.6f, 1e-4f);
    EXPECT_EQ(ufo.x, x) << "the wreck does not move";

    gfx.calls.clear();
    ufo.Render();
    char color[64];
    // The expected text is built from the actual alpha, because the value is only near 0.6 and its
    // printed digits may differ.
    std::snprintf(color, sizeof color, "Color4f 1 1 1 %g", double(ufo.wreck.alpha));
    ASSERT_GE(gfx.calls.size(), 6u);
    EXPECT_EQ(gfx.calls[0], color);
    EXPECT_EQ(gfx.calls[1], "Begin2D");
    EXPECT_EQ(gfx.calls[2], "PushMatrix");
    // Then the burst: white, then its particles.
    auto whites = gfx.Calls("Color4f 1 1 1 1");
    // The wreck is drawn with its faded alpha, so the single opaque white belongs to the burst.
    EXPECT_EQ(whites.size(), 1u);
    EXPECT_GT(gfx.Calls("Begin 7").size(), 50u);

    while (ufo.burst.IsActive())
        ufo.Update(nullptr, kStep);
    // The burst is what the loop waits for; the wreck must have faded out by then too, or Render
    // would still record calls.
    gfx.calls.clear();
    ufo.Render();
    EXPECT_TRUE(gfx.calls.empty()) << "burst and wreck are gone";
    EXPECT_EQ(engine.messages.size(), 1u);
}

TEST_F(UfoTest, WhileCrossingItDrawsItsCurrentSheetFrame) {
    RandomSeed(2);
    ufo.Launch(60.0f);
    for (int n = 0; n < 15; ++n) // 40 frames a second: frame 3 after 15 steps
        ufo.Update(nullptr, kStep);
    // 15 steps are 0.1 second, or about four frame times. The test asks for at least frame 3 and
    // works on from the frame it finds, so it does not depend on how the last fraction rounds.
    ASSERT_GE(ufo.node.animation->currentFrame, 3);
    int frame = ufo.node.animation->currentFrame;
    gfx.calls.clear();
    ufo.Render();
    char at[64];
    std::snprintf(at, sizeof at, "Translatef %g %g 0", double(ufo.x), double(ufo.y));
    ASSERT_GE(gfx.calls.size(), 12u);
    EXPECT_EQ(gfx.calls[0], "Color4f 1 1 1 1");
    EXPECT_EQ(gfx.calls[3], at);
    // Frames run along the rows: frame 3 starts at 0.75 and 0, and frame 4 at 0 and 0.1875.
    float left = (frame % 4) * 0.25f, top = (frame / 4) * 0.1875f;
    char corner[64];
    std::snprintf(corner, sizeof corner, "TexCoord2f %g %g", double(left + 0.25f), double(top));
    EXPECT_EQ(gfx.calls[10], corner);
    EXPECT_EQ(gfx.calls[11], "Vertex2f 32 -24");
}

TEST_F(UfoTest, AHiddenUfoVanishesWithoutSoundBurstOrWreck) {
    RandomSeed(7);
    ufo.Launch(100.0f);
    ufo.ArmFiring(50.0f, 50.0f);
    // 100 steps at this speed are 66.7 units, which leaves the UFO 13.3 short of the zone with its
    // first shot still to come.
    for (int n = 0; n < 100; ++n)
        ufo.Update(nullptr, kStep);
    engine.messages.clear();
    ufo.Hide();
    EXPECT_FALSE(ufo.IsActive());
    EXPECT_FALSE(ufo.burst.IsActive());
    float x = ufo.x;
    // Without Hide these steps would carry it 53.3 units into the zone, past the 50 at which it is
    // armed to fire, so the empty message list really shows that the shot was dropped.
    for (int n = 0; n < 100; ++n)
        ufo.Update(nullptr, kStep);
    EXPECT_EQ(ufo.x, x);
    EXPECT_TRUE(engine.messages.empty()) << "no sound and no shot";
    gfx.calls.clear();
    ufo.Render();
    EXPECT_TRUE(gfx.calls.empty());
    ufo.Release();
}
