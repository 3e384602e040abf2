// Explosions against a recording renderer: growth with its hit-test broadcasts up to the maximum
// read in every growing step, the multiple-hit bonus and its pictures in both languages, the
// fade, a restart, and what is drawn when.
#include "explosion.h"

#include "bonus.h"

#include "play_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives a single explosion through Start, Update and Render while the fixture's engine records
// its broadcasts and gfx its drawing calls. The helpers count steps, so the tests can state
// durations as step numbers, and they can play the game state's part by changing hits and points
// from inside a broadcast.
class ExplosionTest : public PlayTest {
protected:
    // The language is set before Init because Init picks the picture files by it.
    std::unique_ptr<CExplosion> Make(int index, int language = 2) {
        engine.language = language;
        auto e = std::make_unique<CExplosion>();
        e->Init(index);
        return e;
    }
    // Steps until growth has ended; the number of growing steps, or -1.
    int GrowFully(CExplosion* e, int limit = 200) {
        // Counting from 0 leaves out the step that sets fullSize, since that step neither grows
        // nor broadcasts. With a maximum of 120 the size is 121 after 58 steps, and the 59th
        // update returns 58.
        for (int n = 0; n < limit; ++n) {
            e->Update(nullptr, kStep);
            if (e->fullSize)
                return n;
        }
        return -1;
    }
    // Steps until the explosion is idle; the number of steps, or -1.
    int RunOut(CExplosion* e, int limit = 400) {
        // Unlike GrowFully, this counts from 1, so the step that clears active is included.
        for (int n = 1; n <= limit; ++n) {
            e->Update(nullptr, kStep);
            if (!e->active)
                return n;
        }
        return -1;
    }
    // On the first growing broadcast, the game state's share: hits with their points.
    void ScoreOnFirstTest(CExplosion* e, std::vector<int> pointsPerHit) {
        // The lambda keeps its own copy of the points and a done flag that outlasts the single
        // call, hence mutable. It holds e as a bare pointer, so the explosion must outlive any
        // growing broadcast that still reaches it. Start zeroes hits and points, so they are added
        // during growth and not before it.
        engine.onBroadcast = [e, pointsPerHit, done = false](const SentMessage& b) mutable {
            if (done || b.id != MSG_EXPLOSION_GROWING || b.mask != MSGMASK_GAME)
                return;
            done = true;
            for (int points : pointsPerHit) {
                e->hits += 1;
                e->points += points;
            }
        };
    }
};

} // namespace

TEST_F(ExplosionTest, StartsSmallWithEveryParticleAtItsCentre) {
    auto e = Make(7);
    e->Start(300, 200);
    EXPECT_TRUE(e->active);
    EXPECT_FALSE(e->fullSize);
    EXPECT_EQ(e->size, 5.0f);
    EXPECT_EQ(e->explosionSprite.halfWidth, 2.5f);
    EXPECT_EQ(e->alpha, 1.0f);
    EXPECT_EQ(e->particles.liveCount, 100);
    EXPECT_EQ(e->particles.position.x, 300.0f);
    EXPECT_EQ(e->particles.position.y, 200.0f);
    EXPECT_EQ(e->explosionNode.transform->GetPosition()[0], 300.0f);
    EXPECT_TRUE(e->particles.timeScaled);
    EXPECT_EQ(e->particles.velocityRange, 125);
    EXPECT_FALSE(e->particles.randomColor);
    EXPECT_EQ(e->particles.particles[0].color.r, 1.0f) << "white";
    // Start itself sends no hit test; the first one comes from the first Update.
    EXPECT_TRUE(engine.broadcasts.empty());
}

TEST_F(ExplosionTest, ReportsItsRadiusInEveryGrowingStepThenFades) {
    auto e = Make(12);
    e->Start(300, 200);
    // The limit of 120 is checked before growing, so the size overshoots slightly: 5 + 2 * 58 =
    // 121.
    const int growing = GrowFully(e.get());
    EXPECT_EQ(growing, 58) << "5 + 2 per step until 120 is reached";
    std::vector<SentMessage> tests = engine.Of(MSGMASK_GAME, MSG_EXPLOSION_GROWING);
    ASSERT_EQ(tests.size(), size_t(growing));
    EXPECT_EQ(engine.broadcasts.size(), tests.size()) << "one hit without bonus: nothing else";
    for (size_t i = 0; i < tests.size(); ++i) {
        EXPECT_EQ(tests[i].hit.explosion, 12);
        // The radius is half the size after that step's growth: (5 + 2) / 2 = 3.5 in the first
        // step, then 1 more per step up to 121 / 2 = 60.5. The margin allows for rounding in the
        // repeated additions.
        EXPECT_NEAR(tests[i].hit.radius, 3.5f + float(i), 0.01f) << i;
        EXPECT_EQ(tests[i].hit.x, 300.0f);
        EXPECT_EQ(tests[i].hit.y, 200.0f);
        EXPECT_EQ(tests[i].hit.z, 0.0f);
    }
    EXPECT_NEAR(tests.back().hit.radius, 60.5f, 0.01f);
    EXPECT_FALSE(e->pictureShown);

    // Each step takes 4 / 150 from alpha, so 37.5 steps are rounded up to 38. The step that ended
    // growth has not faded anything yet.
    const int fade = RunOut(e.get());
    EXPECT_EQ(fade, 38) << "4 per second from 1 to 0 or below";
    EXPECT_LE(e->alpha, 0.0f);
    EXPECT_EQ(engine.broadcasts.size(), tests.size());
}

TEST_F(ExplosionTest, SeveralHitsGiveTheBonusSoundPointsAndPicture) {
    struct Case {
        const char* what;
        std::vector<int> points;
        int64_t bonus; // -1: none
        int picture;
    };
    // The bonus is the sum of the points times one less than the number of hits: 3 * 25 = 75,
    // times 2, gives 150; 4 * 75 = 300, times 3, gives 900. A single hit would give 0 and sends
    // nothing. Two hits show the double picture, three the triple, four or more the mega one.
    const Case cases[] = {
        {"one missile", {25}, -1, 0},
        {"three missiles at factor 1", {25, 25, 25}, 150, CExplosion::PICTURE_TRIPLE},
        {"a missile and a UFO at factor 2", {50, 100}, 150, CExplosion::PICTURE_DOUBLE},
        {"four missiles at factor 3", {75, 75, 75, 75}, 900, CExplosion::PICTURE_MEGA},
        {"five at factor 1", {25, 25, 25, 25, 25}, 500, CExplosion::PICTURE_MEGA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.broadcasts.clear();
        auto e = Make(3);
        e->Start(400, 300);
        ScoreOnFirstTest(e.get(), c.points);
        ASSERT_GT(GrowFully(e.get()), 0);
        std::vector<SentMessage> scores = engine.Of(MSGMASK_GAME, MSG_ADD_SCORE);
        std::vector<SentMessage> sounds = engine.Of(MSGMASK_SOUND, SND_MULTIPLE_HIT_BONUS);
        if (c.bonus < 0) {
            EXPECT_TRUE(scores.empty());
            EXPECT_TRUE(sounds.empty());
            EXPECT_FALSE(e->pictureShown);
            continue;
        }
        ASSERT_EQ(scores.size(), 1u);
        EXPECT_EQ(scores[0].value, c.bonus);
        EXPECT_EQ(sounds.size(), 1u);
        // Looking at the last two broadcasts also shows that the bonus follows the final hit test,
        // when no more hits can be added.
        EXPECT_EQ(engine.Lines(engine.broadcasts.size() - 2),
                  (std::vector<std::string>{"4 18", "1 1"}))
            << "the sound, then the points";
        EXPECT_TRUE(e->pictureShown);
        EXPECT_FALSE(e->pictureVisible) << "pending while the explosion fades";
        EXPECT_EQ(e->shownPicture, c.picture);
        EXPECT_EQ(e->pictureNode.mesh, &e->pictures[c.picture]);
        EXPECT_EQ(e->pictureNode.transform->GetPosition()[0], 400.0f);
        EXPECT_EQ(e->pictureNode.transform->GetPosition()[1], 300.0f);
        // The handler points to this round's explosion, which is destroyed at the end of the loop
        // body.
        engine.onBroadcast = nullptr;
    }
}

TEST_F(ExplosionTest, BonusItemsScoreButDoNotCountAsHits) {
    auto e = Make(0);
    CBonus item;
    item.Init();
    item.Spawn(BONUS_SHIELD);
    const float* at = item.node.transform->GetPosition();
    // The spawn place is read back from the item, and the explosion starts 20 beside it. The
    // radius grows to about 60, so the item is reached on the way.
    e->Start(at[0] + 20, at[1]);
    // The game state's share: one missile, and the bonus item when reached.
    bool missile = false;
    engine.onBroadcast = [&](const SentMessage& b) {
        // The handler broadcasts a score itself, so other messages must be turned away here, or
        // its own message would be handled as a hit test.
        if (b.mask != MSGMASK_GAME || b.id != MSG_EXPLOSION_GROWING)
            return;
        if (!missile) {
            missile = true;
            e->hits += 1;
            e->points += 25;
        }
        const float centre[3] = {b.hit.x, b.hit.y, b.hit.z};
        // Growing broadcasts go on after the item is reached; the IsCollected check keeps it from
        // being collected and scored again in each later step.
        if (item.IsActive() && !item.IsCollected() && item.HitTest(centre, b.hit.radius)) {
            item.Collect();
            uint32_t points = 200;
            engine.BroadcastMessage(MSGMASK_GAME, MSG_ADD_SCORE, &points);
        }
    };
    GrowFully(e.get());
    engine.onBroadcast = nullptr;
    EXPECT_TRUE(item.IsCollected());
    // The item leaves hits alone, so the explosion ends with one hit and earns no bonus of its
    // own.
    EXPECT_EQ(e->hits, 1);
    EXPECT_EQ(engine.Of(MSGMASK_GAME, MSG_SHIELD_BONUS).size(), 1u);
    std::vector<SentMessage> scores = engine.Of(MSGMASK_GAME, MSG_ADD_SCORE);
    ASSERT_EQ(scores.size(), 1u) << "the item's own points, no multiple-hit bonus";
    EXPECT_EQ(scores[0].value, 200);
    EXPECT_FALSE(e->pictureShown);
}

TEST_F(ExplosionTest, PicturesComeInTheChosenLanguage) {
    struct Case {
        int language;
        const char* names[3];
    };
    const Case cases[] = {
        {0, {"hit_bonus_double", "hit_bonus_triple", "hit_bonus_mega"}},
        {1, {"hit_bonus_double_swe", "hit_bonus_triple_swe", "hit_bonus_mega"}},
        {2, {"hit_bonus_double", "hit_bonus_triple", "hit_bonus_mega"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The recorder is emptied so that the exact list below holds just the loads made by this
        // Init. Only the double and triple pictures have a version for language 1; the mega
        // picture is shared.
        gfx.calls.clear();
        auto e = Make(0, c.language);
        std::vector<std::string> loads = gfx.Calls("Load");
        EXPECT_EQ(loads, (std::vector<std::string>{"Load particle plain", "Load explosion mipmap",
                                                   std::string("Load ") + c.names[0] + " mipmap",
                                                   std::string("Load ") + c.names[1] + " mipmap",
                                                   std::string("Load ") + c.names[2] + " mipmap"}));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(e->pictures[i].halfWidth, 64.0f);
            EXPECT_EQ(e->pictures[i].halfHeight, 16.0f);
            EXPECT_TRUE(e->pictures[i].blend);
        }
        // Before any bonus the node already points to a picture, the double one.
        EXPECT_EQ(e->pictureNode.mesh, &e->pictures[CExplosion::PICTURE_DOUBLE]);
    }
}

// The maximum is one global shared by the explosions, so a switch reaches those already growing.
// The test ends with it back at 120, the value other tests count on.
TEST_F(ExplosionTest, TheMaximumIsReadInEveryGrowingStep) {
    // Big from the start: 160.
    CExplosion::SetBigRadius(true);
    EXPECT_EQ(g_explosionMaxRadius, 160.0f);
    auto big = Make(1);
    big->Start(100, 100);
    // From 5 to 160 at 2 per step is 77.5 steps, rounded up to 78.
    EXPECT_EQ(GrowFully(big.get()), 78);
    EXPECT_GE(big->size, 160.0f);

    // Switched on while an explosion grows: it goes on to 160.
    CExplosion::SetBigRadius(false);
    auto extended = Make(2);
    extended->Start(100, 100);
    for (int i = 0; i < 30; ++i)
        extended->Update(nullptr, kStep);
    CExplosion::SetBigRadius(true);
    // After 30 steps the size is 65; the remaining 95 take 47.5 steps, rounded up to 48.
    EXPECT_EQ(GrowFully(extended.get()), 48);
    EXPECT_GE(extended->size, 160.0f);

    // Back to 120 while one is between 120 and 160: growth ends in the next step.
    auto cut = Make(3);
    cut->Start(100, 100);
    // Sizes run 5, 7, 9 and so on, so this stops at about 131, above the small maximum and below
    // the big one.
    while (cut->size < 130.0f)
        cut->Update(nullptr, kStep);
    const float reached = cut->size;
    CExplosion::SetBigRadius(false);
    EXPECT_EQ(g_explosionMaxRadius, 120.0f);
    const size_t before = engine.broadcasts.size();
    cut->Update(nullptr, kStep);
    EXPECT_TRUE(cut->fullSize);
    // The size is kept, not cut back to 120.
    EXPECT_EQ(cut->size, reached);
    EXPECT_EQ(engine.broadcasts.size(), before) << "no further hit test";
}

TEST_F(ExplosionTest, AStartRestartsARunningExplosion) {
    auto e = Make(5);
    e->Start(100, 100);
    ScoreOnFirstTest(e.get(), {25, 25});
    GrowFully(e.get());
    EXPECT_TRUE(e->pictureShown);
    engine.onBroadcast = nullptr;
    // Ten fading steps bring alpha to about 0.73, so the restart below has a half-finished fade
    // and a waiting picture to undo.
    for (int i = 0; i < 10; ++i)
        e->Update(nullptr, kStep);
    ASSERT_TRUE(e->active);
    ASSERT_LT(e->alpha, 1.0f);

    e->Start(500, 250);
    EXPECT_TRUE(e->active);
    EXPECT_FALSE(e->fullSize);
    EXPECT_EQ(e->size, 5.0f);
    EXPECT_EQ(e->explosionSprite.halfWidth, 2.5f);
    EXPECT_EQ(e->alpha, 1.0f);
    EXPECT_EQ(e->hits, 0);
    EXPECT_EQ(e->points, 0);
    EXPECT_FALSE(e->pictureShown) << "the pending picture is dropped";
    EXPECT_EQ(e->explosionNode.transform->GetPosition()[0], 500.0f);
    const size_t before = engine.broadcasts.size();
    e->Update(nullptr, kStep);
    // Exactly one message with the starting radius and the new centre shows that growth begins
    // again from 5.
    ASSERT_EQ(engine.broadcasts.size(), before + 1);
    EXPECT_NEAR(engine.broadcasts.back().hit.radius, 3.5f, 0.01f);
    EXPECT_EQ(engine.broadcasts.back().hit.x, 500.0f);
}

TEST_F(ExplosionTest, DrawsItselfAndItsParticlesWhileActiveAndThePictureAfterwards) {
    auto e = Make(9);
    // Textures are recognised by their uid in the recorded Bind calls, so the expected lines are
    // built from the loaded objects.
    const std::string blast = "Bind " + std::to_string(e->explosionSprite.GetCurrentTexture().uid);
    const std::string sparks = "Bind " + std::to_string(e->particles.texture.uid);
    const std::string triple =
        "Bind " + std::to_string(e->pictures[CExplosion::PICTURE_TRIPLE].GetCurrentTexture().uid);

    gfx.calls.clear();
    e->Render();
    EXPECT_TRUE(gfx.calls.empty()) << "idle: nothing";

    e->Start(250, 150);
    ScoreOnFirstTest(e.get(), {25, 25, 25});
    for (int i = 0; i < 10; ++i)
        e->Update(nullptr, kStep);
    gfx.calls.clear();
    e->Render();
    EXPECT_EQ(gfx.Calls("Bind"), (std::vector<std::string>{blast, sparks}));
    EXPECT_EQ(gfx.Calls("Color4f")[0], "Color4f 1 1 1 1");
    EXPECT_EQ(gfx.Calls("Color4f")[1], "Color4f 1 1 1 1");
    EXPECT_EQ(gfx.Calls("Translatef")[0], "Translatef 250 150 0");
    // The quad has the explosion's size.
    std::vector<std::string> corners = gfx.Calls("Vertex2f");
    char corner[64];
    // After 10 steps the size is about 25, so the first corner is near (12.5, -12.5). It is
    // formatted from the live size to match the recorded text.
    std::snprintf(corner, sizeof corner, "Vertex2f %g %g", e->size / 2, -e->size / 2);
    EXPECT_EQ(corners[0], corner);

    GrowFully(e.get());
    for (int i = 0; i < 10; ++i)
        e->Update(nullptr, kStep);
    gfx.calls.clear();
    e->Render();
    char fading[64];
    std::snprintf(fading, sizeof fading, "Color4f 1 1 1 %g", e->alpha);
    EXPECT_EQ(gfx.Calls("Color4f")[0], fading);
    EXPECT_EQ(gfx.Calls("Bind")[0], blast) << "the picture waits while the explosion fades";

    // The fade ends in one step and the picture becomes visible in the next, so a Render between
    // the two draws nothing.
    RunOut(e.get());
    gfx.calls.clear();
    e->Render();
    EXPECT_TRUE(gfx.calls.empty()) << "the step that ends the fade: picture not yet visible";

    e->Update(nullptr, kStep);
    EXPECT_TRUE(e->pictureVisible);
    gfx.calls.clear();
    e->Render();
    EXPECT_EQ(gfx.Calls("Bind"), (std::vector<std::string>{triple})) << "no particles after";
    EXPECT_EQ(gfx.Calls("Color4f"), (std::vector<std::string>{"Color4f 1 1 1 1"}));
    EXPECT_EQ(gfx.Calls("Translatef")[0], "Translatef 250 150 0");

    // Fully visible until picture time 0.5 (0.3 at the start), then a second of fading.
    int full = 0;
    // The count ends with the first step that lowers pictureAlpha: 0.2 s at 150 steps per second
    // is about 30. The bound of 100 stops the loop if the fade never starts.
    while (e->pictureAlpha == 1.0f && full < 100) {
        e->Update(nullptr, kStep);
        ++full;
    }
    EXPECT_NEAR(full, 30, 1) << "0.2 s";
    // This starts at 1 because the loop above has already made the first fading step. About 150
    // steps bring alpha to 0 and one more takes it below, which hides the picture.
    int fadeSteps = 1;
    while (e->pictureShown && fadeSteps < 400) {
        e->Update(nullptr, kStep);
        ++fadeSteps;
    }
    EXPECT_NEAR(fadeSteps, 151, 1) << "1 s, gone once below 0";
    gfx.calls.clear();
    e->Render();
    EXPECT_TRUE(gfx.calls.empty());
}
