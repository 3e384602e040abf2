// Player rockets step by step against a recording renderer: the launch on the press, the climb,
// steering and its speed limit, the arrival and its explosion, the home check, shrinking, the
// trail and what is drawn in each state.
#include "player_rocket.h"

#include "play_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Each test sets up one rocket at a home position, launches it with a simulated button press and
// steps it, then reads its fields, the engine's broadcasts and the recorded drawing calls. Launch
// aims the cursor and makes the press, Step feeds the input of a single update, and FlyUntilUsed
// runs until the rocket is no longer available. The rocket is made after the base fixture has
// installed the services and destroyed before it resets them, because loading and deleting
// textures goes through those globals. Two tests drive CRocketMotion alone to start in the middle
// of a flight. A test that flies more than once calls Reset or SetHome in between.
class PlayerRocketTest : public PlayTest {
protected:
    // The base set-up comes first since Init loads textures through the renderer it installs. The
    // index 17 returns later in the explosion message.
    void SetUp() override {
        PlayTest::SetUp();
        rocket = std::make_unique<CPlayerRocket>();
        rocket->Init(17);
        rocket->SetHome(50, 550);
    }
    // The rocket goes first: its trail deletes a texture on destruction, which needs the renderer
    // still in place.
    void TearDown() override {
        rocket.reset();
        PlayTest::TearDown();
    }

    // One step with the left button going down in it (or not), the way the game state arms.
    void Step(bool press, bool armed = true) {
        if (press)
            input.buttons.insert(0);
        // The input is cleared right after the update, so a press lasts for exactly one step.
        rocket->Update(nullptr, kStep, armed);
        input.Clear();
    }
    // Uses up one update, the launch step, which later step counts leave out. A failed ASSERT here
    // returns only from this helper, and the calling test goes on.
    void Launch(float x, float y) {
        AimAt(x, y);
        Step(true);
        ASSERT_TRUE(rocket->motion.flying);
    }
    // Steps until the rocket is used; the number of steps, or -1.
    int FlyUntilUsed(int limit) {
        // Counts updates after the launch step, the last one being that in which the rocket was
        // used.
        for (int n = 1; n <= limit; ++n) {
            Step(false);
            if (!rocket->available)
                return n;
        }
        return -1;
    }

    // Held by pointer so that it can be created after the base set-up and destroyed before the
    // base tear-down.
    std::unique_ptr<CPlayerRocket> rocket;
};

bool Finite(const CVector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

TEST_F(PlayerRocketTest, StandsAtHomeUntilArmedAndPressed) {
    EXPECT_TRUE(rocket->available);
    EXPECT_FALSE(rocket->launched);
    EXPECT_EQ(rocket->GetHome().x, 50.0f);
    EXPECT_EQ(rocket->motion.position.y, 550.0f);
    EXPECT_EQ(rocket->motion.index, 17);
    EXPECT_EQ(rocket->motion.distance, 0.0f);
    EXPECT_EQ(rocket->motion.previousDistance, 0.0f);

    AimAt(400, 200);
    Step(true, /*armed=*/false);
    EXPECT_FALSE(rocket->motion.flying) << "not armed: the click is not its own";
    // The button is down but did not go down in this step, which must not launch an armed rocket.
    input.held.insert(0);
    Step(false);
    EXPECT_FALSE(rocket->motion.flying) << "held since an earlier step is no press";
    EXPECT_TRUE(engine.broadcasts.empty());

    input.held.clear();
    Step(true);
    EXPECT_TRUE(rocket->motion.flying);
    EXPECT_TRUE(rocket->launched);
    EXPECT_FALSE(rocket->motion.launchedThisStep) << "cleared by the rocket in the same step";
    EXPECT_EQ(engine.Lines(), (std::vector<std::string>{"4 1"}));
    EXPECT_EQ(rocket->GetTarget().x, 400.0f);
    EXPECT_EQ(rocket->GetTarget().y, 200.0f);
    // Negative y is up. 2400 per second squared adds 16 units per second in each step of 1/150 s.
    EXPECT_EQ(rocket->motion.acceleration.y, -2400.0f);
    EXPECT_FALSE(rocket->motion.steering);
    EXPECT_EQ(rocket->motion.position.x, 50.0f) << "no move in the launch step";
    EXPECT_EQ(rocket->motion.position.y, 550.0f);
    EXPECT_FLOAT_EQ(rocket->DistanceSq(), 350.0f * 350.0f + 350.0f * 350.0f);

    // The launch step's particle: no direction yet, so where the rocket stands.
    ASSERT_EQ(rocket->trail.liveCount, 1);
    const Particle& p = rocket->trail.particles[0];
    EXPECT_TRUE(Finite(p.position));
    // The trail's spread of 5 allows offsets of up to 2.5 to each side.
    EXPECT_NEAR(p.position.x, 50.0f, 2.5f);
    EXPECT_NEAR(p.position.y, 550.0f, 2.5f);
}

TEST_F(PlayerRocketTest, ExplodesAtTheAimedPointWithItsIndexThenPlaysTheSound) {
    Launch(400, 200);
    // Remembers how many broadcasts the launch made, so that only those of the flight are
    // compared.
    const size_t launched = engine.broadcasts.size();
    int steps = FlyUntilUsed(600);
    ASSERT_GT(steps, 0);
    EXPECT_EQ(engine.Lines(launched), (std::vector<std::string>{"1 2", "4 4"}))
        << "the explosion starts before its sound";
    const SentMessage& start = engine.broadcasts[launched];
    // The message carries the rocket's index and the aimed point, not the place where the rocket
    // itself ended.
    EXPECT_EQ(start.position.index, 17);
    EXPECT_EQ(start.position.x, 400.0f);
    EXPECT_EQ(start.position.y, 200.0f);
    EXPECT_EQ(start.position.z, 0.0f);
    EXPECT_LT(rocket->motion.distance, 20.0f);
    // Arrival is noticed one step late by design of the test: the distance must have begun to grow
    // again while still under 20.
    EXPECT_GT(rocket->motion.distance, rocket->motion.previousDistance)
        << "just past the closest approach";
    EXPECT_NE(rocket->motion.position.x, 400.0f) << "the rocket did not have to hit the point";
    EXPECT_TRUE(rocket->motion.arrived);
    EXPECT_FALSE(rocket->available);
    EXPECT_TRUE(rocket->launched);

    // Used: nothing more happens but the fading trail.
    for (int i = 0; i < 50; ++i)
        Step(true);
    // Fifty more presses neither launch the used rocket again nor repeat its two broadcasts.
    EXPECT_EQ(engine.broadcasts.size(), launched + 2);
}

TEST_F(PlayerRocketTest, ALimitedRocketFliesAtTheLevelSpeed) {
    for (float speed : {790.0f, 990.0f}) {
        SCOPED_TRACE(speed);
        // The speed is a global of the level; Reset then readies the rocket for another launch
        // from the same home.
        g_rocketSpeed = speed;
        rocket->Reset();
        Launch(750, 60);
        int limited = 0;
        for (int i = 0; i < 120 && rocket->available; ++i) {
            Step(false);
            // The speed holds only while the rocket steers: before that it is still climbing, and
            // after arrival it is used.
            if (rocket->motion.steering && rocket->available && !rocket->motion.arrived) {
                EXPECT_NEAR(rocket->motion.velocity.Length(), speed, 0.05f) << "step " << i;
                ++limited;
            }
        }
        // Guards against a loop that checks nothing. Climbing at 16 per step, 990 takes about 62
        // steps, which leaves well over 40 of the 120.
        EXPECT_GT(limited, 40);
    }
}

TEST_F(PlayerRocketTest, ANearTargetSwitchesSteeringOnAtTheEndOfTheFirstFlightStep) {
    struct Case {
        float speed;
        float distance;
        bool steers;
    };
    // Below 875 a target counts as near somewhere between 149 and 151 units, above 875 between 249
    // and 251. At exactly 875 neither rule applies, so even a target 20 away does not switch
    // steering on.
    const Case cases[] = {
        {800, 149, true}, {800, 151, false}, {874, 149, true}, {875, 149, false},
        {875, 20, false}, {876, 249, true},  {990, 249, true}, {990, 251, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.speed << " at " << c.distance);
        g_rocketSpeed = c.speed;
        rocket->Reset();
        // Off to the side, so that a steering rocket has to turn.
        float side = c.distance * 0.6f, up = c.distance * 0.8f;
        // Sides of 0.6 and 0.8 keep the full distance: 149 becomes 89.4 across and 119.2 up. The
        // first flight step moves the rocket only about 0.1 units, so the distance tested is still
        // nearly the one in the table.
        Launch(50 + side, 550 - up);
        Step(false);
        // Steering is switched on at the end of this step, after the place where a turn would be
        // made, so the angle can change only in the next.
        EXPECT_EQ(rocket->motion.steering, c.steers);
        EXPECT_EQ(rocket->motion.angle, 0.0f) << "no turn in the first flight step";
        Step(false);
        if (c.steers)
            EXPECT_GT(rocket->motion.angle, 0.0f) << "turns right from the second flight step";
        else
            EXPECT_EQ(rocket->motion.angle, 0.0f);
    }
}

TEST_F(PlayerRocketTest, AtExactly875OnlyTheSpeedLimitSwitchesSteeringOn) {
    // The climb adds 16 units per second each step: the 51st flight step passes 800.
    for (float speed : {875.0f, 800.0f}) {
        SCOPED_TRACE(speed);
        g_rocketSpeed = speed;
        rocket->Reset();
        // Far above: no near-target rule applies to either speed.
        Launch(50, 550 - 400);
        int steps = 0;
        while (!rocket->motion.steering && steps < 200) {
            Step(false);
            ++steps;
        }
        // After 50 steps the speed is 16 * 50 = 800, which is not yet over the limit; the 51st
        // makes it 816. At 875 the switch comes at 800 as well, since reaching 875 would take 55
        // steps.
        EXPECT_EQ(steps, 51);
    }
    g_rocketSpeed = 875.0f;
    rocket->Reset();
    Launch(50, 550 - 100);
    int steps = 0;
    while (!rocket->motion.steering && rocket->available && steps < 200) {
        Step(false);
        ++steps;
    }
    // The climb covers about 16 * 43 * 44 / 2 / 150 = 101 units by step 43, so the rocket passes
    // its target before steering starts. Ending at 51 shows that passing it unsteered does not use
    // the rocket up.
    EXPECT_EQ(steps, 51) << "a target 100 away changes nothing at 875";
}

TEST_F(PlayerRocketTest, BeyondEightHundredEightyUnitsTheRocketTurnsAway) {
    struct Case {
        float distance;
        float turn; // sign of the new sideways velocity
    };
    const Case cases[] = {{500, 1}, {879, 1}, {1000, -1}, {1500, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // A bare motion put straight into steering flight skips the climb, so a single update
        // shows the direction of the turn.
        CRocketMotion m;
        m.flying = true;
        m.steering = true;
        m.position.Set(0, 0, 0);
        m.velocity.Set(0, -800, 0);
        m.acceleration.Set(0, -2400, 0);
        // Both distances are set far above the real one, so the rocket counts as coming closer and
        // not as past its closest approach.
        m.distance = m.previousDistance = 2000;
        m.target.Set(c.distance, 0, 0);
        m.Update(nullptr, kStep);
        // The target lies to the right, so a positive sideways velocity turns towards it and a
        // negative one away from it. The cases 879 and 1000 lie on either side of the change.
        EXPECT_EQ(std::signbit(m.velocity.x), c.turn < 0) << m.velocity.x;
        EXPECT_NE(m.velocity.x, 0.0f);
        EXPECT_NEAR(m.velocity.Length(), 800.0f, 0.05f);
        EXPECT_FALSE(m.arrived);
    }
    // The motion alone sends nothing; the broadcasts come with the rocket's own update.
    EXPECT_TRUE(engine.broadcasts.empty());
}

TEST_F(PlayerRocketTest, ARocketOnItsTargetKeepsItsCourseWithoutTurningNaN) {
    CRocketMotion m;
    m.flying = true;
    m.steering = true;
    m.position.Set(300, 300, 0);
    // Target and position are equal, so the direction between them has length zero, and dividing
    // by that length would give NaN.
    m.target.Set(300, 300, 0);
    m.velocity.Set(0, -800, 0);
    m.acceleration.Set(0, -2400, 0);
    m.angle = 0;
    m.distance = 5; // coming closer: not yet past the closest approach
    m.Update(nullptr, kStep);
    EXPECT_FALSE(m.arrived);
    EXPECT_EQ(m.angle, 0.0f);
    EXPECT_TRUE(Finite(m.velocity));
    EXPECT_TRUE(Finite(m.position));
    EXPECT_TRUE(Finite(m.acceleration));
    EXPECT_NEAR(m.velocity.Length(), 800.0f, 0.05f);
    // One step straight on at 800 is 800 / 150 = 5.33 units up.
    EXPECT_NEAR(m.position.y, 300.0f - 800.0f * kStep, 0.01f);

    // The same from standing still: no direction at all.
    CRocketMotion still;
    // The velocity is left unset here, so the course has no direction either, a second length of
    // zero to divide by.
    still.flying = true;
    still.steering = true;
    still.position.Set(300, 300, 0);
    still.target.Set(300, 300, 0);
    still.distance = 5;
    still.Update(nullptr, kStep);
    EXPECT_TRUE(Finite(still.velocity));
    EXPECT_TRUE(Finite(still.position));
    EXPECT_EQ(still.angle, 0.0f);
}

TEST_F(PlayerRocketTest, AFirstFlightWithATargetWithinTwentyUnitsArrivesOnceSteeringBegins) {
    // Distance 0 before the first flight: the first steering step finds the rocket moving away.
    Launch(50, 540);
    Step(false);
    EXPECT_TRUE(rocket->motion.steering);
    EXPECT_TRUE(rocket->available);
    // The distance goes from 0 to about 10, which looks like moving away within 20 units, so the
    // rocket arrives at once.
    Step(false);
    EXPECT_FALSE(rocket->available);
    ASSERT_EQ(engine.Of(MSGMASK_GAME, MSG_EXPLOSION_START).size(), 1u);
    EXPECT_EQ(engine.Of(MSGMASK_GAME, MSG_EXPLOSION_START)[0].position.y, 540.0f);
}

TEST_F(PlayerRocketTest, StillNearHomeAfterOneSecondItIsUsedUpWithoutAnExplosion) {
    // A far flight passes the check.
    Launch(750, 60);
    int steps = 0;
    while (!rocket->homeCheckDone && steps < 300) {
        Step(false);
        ++steps;
    }
    // One second is 150 steps. The launch step may count towards it, and adding up 1/150 in floats
    // is not exact, hence the small range.
    EXPECT_GE(steps, 148);
    EXPECT_LE(steps, 150);
    EXPECT_TRUE(rocket->available);

    // One that is kept near home is used up in the step of the check.
    rocket->Reset();
    Launch(750, 60);
    const size_t launched = engine.broadcasts.size();
    steps = 0;
    while (!rocket->homeCheckDone && steps < 300) {
        // Put back before each step, about 76 units from home at 50, 550, so that the check finds
        // it still near however fast it flies.
        rocket->motion.position.Set(120, 520, 0);
        Step(false);
        ++steps;
    }
    EXPECT_FALSE(rocket->available);
    EXPECT_TRUE(rocket->launched);
    // Only the sound is sent; an explosion would add a line "1 2" before it.
    EXPECT_EQ(engine.Lines(launched), (std::vector<std::string>{"4 4"}));
    EXPECT_FALSE(rocket->motion.arrived);
}

TEST_F(PlayerRocketTest, ShrinksToSixteenAndKeepsThatSizeUntilReset) {
    Launch(750, 60);
    // The size falls by 20 per second, 0.133 per step, so going from 32 to 16 takes about 120
    // steps.
    EXPECT_FLOAT_EQ(rocket->size, 32.0f - 20.0f * kStep) << "already in the launch step";
    for (int i = 0; i < 200 && rocket->available; ++i)
        Step(false);
    EXPECT_LE(rocket->size, 16.0f);
    // Shrinking stops at the first size that is not above 16, so it may end below 16 by less than
    // one step's share.
    EXPECT_GT(rocket->size, 16.0f - 20.0f * kStep);
    EXPECT_FLOAT_EQ(rocket->rocketSprite.halfWidth * 2, rocket->size);
    const float shrunk = rocket->size;
    for (int i = 0; i < 50; ++i)
        Step(false);
    // Further steps after that change nothing, whether the rocket is still flying or already used.
    EXPECT_EQ(rocket->size, shrunk);
    rocket->Reset();
    EXPECT_EQ(rocket->size, 32.0f);
    EXPECT_EQ(rocket->rocketSprite.halfWidth, 16.0f);
    EXPECT_EQ(rocket->rocketSprite.halfHeight, 16.0f);
}

TEST_F(PlayerRocketTest, TheTrailGrowsBehindTheRocketAndStaysWithinItsEightySlots) {
    Launch(750, 60);
    Step(false);
    // One particle comes from the launch step and one from the first flight step.
    ASSERT_EQ(rocket->trail.liveCount, 2);
    // Behind the rocket: it climbs, so its particle is 15 below it.
    const Particle& p = rocket->trail.particles[1];
    EXPECT_NEAR(p.position.x, rocket->motion.position.x, 2.5f);
    EXPECT_NEAR(p.position.y, rocket->motion.position.y + 15.0f, 2.5f);

    // Full alphas keep any of the 80 from dying in the next update, so the pool is still full when
    // the rocket tries to emit, and the cursor must stay where it is.
    for (int i = 0; i < rocket->trail.GetCapacity(); ++i) {
        rocket->trail.particles[i].alive = true;
        rocket->trail.particles[i].color.a = 1.0f;
    }
    rocket->trail.liveCount = 80;
    const int32_t cursor = rocket->trail.cursor;
    Step(false);
    EXPECT_EQ(rocket->trail.liveCount, 80);
    EXPECT_EQ(rocket->trail.cursor, cursor);
}

TEST_F(PlayerRocketTest, DrawsTheRocketAtHomeThenWithItsMarkerThenOnlyTheTrail) {
    const std::string rocketTexture =
        "Bind " + std::to_string(rocket->rocketSprite.GetCurrentTexture().uid);
    const std::string markerTexture =
        "Bind " + std::to_string(rocket->markerSprite.GetCurrentTexture().uid);
    const std::string trailTexture = "Bind " + std::to_string(rocket->trail.texture.uid);

    gfx.calls.clear();
    rocket->Render();
    EXPECT_EQ(gfx.Calls("Bind"), (std::vector<std::string>{rocketTexture}));
    EXPECT_EQ(gfx.Calls("Translatef"), (std::vector<std::string>{"Translatef 50 550 0"}));
    EXPECT_EQ(gfx.Calls("Rotatef"), (std::vector<std::string>{"Rotatef 0 0 0 1"}));

    Launch(400, 200);
    for (int i = 0; i < 60; ++i)
        Step(false);
    gfx.calls.clear();
    rocket->Render();
    // The order of drawing puts the rocket over its marker and both over the trail.
    EXPECT_EQ(gfx.Calls("Bind"),
              (std::vector<std::string>{trailTexture, markerTexture, rocketTexture}));
    std::vector<std::string> moves = gfx.Calls("Translatef");
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0], "Translatef 0 0 0") << "the trail carries screen positions";
    EXPECT_EQ(moves[1], "Translatef 400 200 0") << "the marker on the aimed point";
    char where[64];
    // The text has to match the recorder's own number format, so the position is printed with %g
    // before comparing.
    std::snprintf(where, sizeof where, "Translatef %g %g 0", rocket->motion.position.x,
                  rocket->motion.position.y);
    EXPECT_EQ(moves[2], where);
    std::vector<std::string> turns = gfx.Calls("Rotatef");
    // The marker and the rocket each set a rotation and the trail sets none, so the second entry
    // is the rocket's.
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_NE(turns[1], "Rotatef 0 0 0 1") << "the rocket is turned to its course";

    FlyUntilUsed(600);
    gfx.calls.clear();
    rocket->Render();
    EXPECT_EQ(gfx.Calls("Bind"), (std::vector<std::string>{trailTexture}));
}

TEST_F(PlayerRocketTest, InitLoadsItsTexturesAndTrailSettings) {
    CPlayerRocket fresh;
    // Drops the loads of the fixture's rocket, leaving those of the new one.
    gfx.calls.clear();
    EXPECT_TRUE(fresh.Init(3));
    EXPECT_EQ(gfx.Calls("Load"),
              (std::vector<std::string>{"Load raket mipmap", "Load target mipmap",
                                        "Load particle plain"}));
    EXPECT_EQ(fresh.trail.GetCapacity(), 80);
    EXPECT_EQ(fresh.trail.spread.x, 5.0f);
    EXPECT_EQ(fresh.trail.sizeMin, 15);
    EXPECT_EQ(fresh.trail.sizeMax, 25);
    EXPECT_TRUE(fresh.trail.randomColor);
    EXPECT_FALSE(fresh.trail.timeScaled);
    // Without time scaling this is taken off in each step; at 150 steps per second it amounts to
    // about 1.7 per second.
    EXPECT_FLOAT_EQ(fresh.trail.fade, 0.01133f);
    EXPECT_EQ(fresh.trail.lowColor.g, 0.5f);
    EXPECT_EQ(fresh.trail.highColor.g, 0.8f);
    EXPECT_TRUE(fresh.rocketSprite.blend);
    // The node refers to the rocket's own motion, so drawing follows its position and angle
    // without copying them.
    EXPECT_EQ(fresh.rocketNode.transform, &fresh.motion);

    // Without textures it still works and draws.
    gfx.textures.missing = {"raket", "target", "particle"};
    CPlayerRocket bare;
    // Missing textures do not make Init fail, so a true result does not mean that they were
    // loaded.
    EXPECT_TRUE(bare.Init(4));
    bare.SetHome(100, 100);
    bare.Render();
}

// Aimed far to the other side, the rocket passes 880 units from its target, where the steering
// turns it away, and leaves the field: it is used up as the home check does, without an
// explosion, and draws no marker from then on.
TEST_F(PlayerRocketTest, ARocketLostOffTheFieldIsUsedUpWithoutAnExplosion) {
    struct Case {
        float homeX, homeY, x, y, speed;
    };
    // The first target starts about 746 units away, inside 880; it is the climb and the turn that
    // carry the rocket past that distance.
    const Case cases[] = {{35, 540, 780, 575, 990}, {25, 560, 780, 575, 990},
                          {50, 550, 799, 599, 848}, {50, 550, 799, 580, 990},
                          {765, 540, 20, 575, 990}, {775, 560, 20, 575, 990},
                          {750, 550, 0, 599, 848},  {750, 550, 0, 580, 990}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.homeX << ", " << c.homeY << ": " << c.x << ", " << c.y
                                        << " at " << c.speed);
        g_rocketSpeed = c.speed;
        rocket->SetHome(c.homeX, c.homeY);
        // Each case starts with the distances of a new rocket, so the end of the previous flight
        // cannot influence its arrival.
        rocket->motion.distance = rocket->motion.previousDistance = 0;
        engine.broadcasts.clear();
        Launch(c.x, c.y);
        // 450 steps are three seconds, well after the home check at one second.
        const int steps = FlyUntilUsed(3 * 150);
        EXPECT_GT(steps, 0) << "still flying after three seconds";
        EXPECT_TRUE(rocket->launched);
        EXPECT_TRUE(engine.Of(MSGMASK_GAME, MSG_EXPLOSION_START).empty());
        EXPECT_EQ(engine.Of(MSGMASK_SOUND, SND_PLAYER_ROCKET_EXPLODE).size(), 1u);
        const float* p = rocket->motion.GetPosition();
        // The field is 800 by 600; leaving it on one side is enough.
        EXPECT_TRUE(p[0] < 0 || p[0] > 800 || p[1] < 0 || p[1] > 600);
        gfx.calls.clear();
        rocket->Render();
        EXPECT_EQ(gfx.Calls("Bind"),
                  (std::vector<std::string>{"Bind " + std::to_string(rocket->trail.texture.uid)}))
            << "only the trail, no marker";
    }
}

// The steps as flown before lost rockets were used up: a flight that ended ends the same way in
// the same step, the corners and below the launcher included, where it leaves the field and
// comes back.
TEST_F(PlayerRocketTest, FlightsThatComeBackEndAsBefore) {
    struct Case {
        float homeX, speed, x, y;
        int steps;
        bool explodes;
    };
    // The step counts leave out the launch step. The last row aims just beside and below its home,
    // so the home check at step 150, one second in, ends the flight without an explosion.
    const Case cases[] = {
        {50, 790, 400, 300, 131, true},   {50, 790, 799, 0, 248, true},
        {50, 990, 700, 100, 179, true},   {50, 945, 200, 40, 117, true},
        {50, 874, 780, 300, 213, true},   {750, 790, 0, 0, 249, true},
        {750, 848, 20, 300, 217, true},   {750, 990, 400, 20, 136, true},
        {750, 1300, 100, 500, 118, true}, {50, 1300, 760, 80, 152, true},
        {50, 915, 799, 580, 373, true},   {50, 790, 40, 580, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.homeX << ": " << c.x << ", " << c.y << " at " << c.speed);
        g_rocketSpeed = c.speed;
        rocket->SetHome(c.homeX, 550);
        rocket->motion.distance = rocket->motion.previousDistance = 0;
        engine.broadcasts.clear();
        Launch(c.x, c.y);
        // The counts are exact, so even a small change in the order or rounding of the motion can
        // show up as a flight ending a step earlier or later.
        EXPECT_EQ(FlyUntilUsed(600), c.steps);
        EXPECT_EQ(engine.Of(MSGMASK_GAME, MSG_EXPLOSION_START).size(), c.explodes ? 1u : 0u);
    }
}
