// Bonus items against a recording renderer: the spawn place from the generator, four seconds
// shown, two of blinking and the miss sound, the reach of an explosion, collection with its
// reward in the same call, growth and fade, and what is drawn.
#include "bonus.h"

#include "play_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A seed whose next two generator values are first and second; 0 when there is none.
uint32_t SeedFor(int32_t first, int32_t second) {
    // The generator steps its state to state * a + c and gives out bits 16 to 30. Because a is odd
    // it has an inverse modulo 2^32, so a step can also be undone.
    const uint32_t a = 214013u, c = 2531011u;
    uint32_t inverse = a; // Newton's iteration for a's inverse modulo 2^32
    // An odd number is its own inverse modulo 8, so the start is right in 3 bits. Each round
    // doubles that: 6, 12, 24, 48, past the 32 needed.
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - a * inverse;
    // The state after the first draw must hold first in bits 16 to 30. Bit 31 and the low 16 bits
    // do not show in the value, so they are free to try.
    for (uint32_t high = 0; high < 2; ++high)
        for (uint32_t low = 0; low < 0x10000u; ++low) {
            const uint32_t state = (high << 31) | (uint32_t(first) << 16) | low;
            // One step on gives the second value. On a match, the return undoes one step to reach
            // the seed that comes before the first draw.
            const uint32_t next = state * a + c;
            if (int32_t((next >> 16) & 0x7FFFu) == second)
                return (state - c) * inverse;
        }
    return 0;
}

// One initialised but not yet spawned item for each test, on top of the play fixture's recording
// renderer and engine.
class BonusTest : public PlayTest {
protected:
    void SetUp() override {
        // The base goes first, because Init already loads textures through the recording renderer.
        // TearDown runs the other way round, so the item is gone before the base clears up.
        PlayTest::SetUp();
        item = std::make_unique<CBonus>();
        item->Init();
    }
    void TearDown() override {
        item.reset();
        PlayTest::TearDown();
    }
    // The line the recording renderer keeps when this type's texture is bound, for comparison with
    // Calls("Bind"). The type indexes the sprites directly and must be a valid one.
    std::string Texture(int type) const {
        return "Bind " + std::to_string(item->sprites[type].GetCurrentTexture().uid);
    }
    // Spawns the item with chosen generator values: r1 decides y and r2 decides x. Call it inside
    // ASSERT_NO_FATAL_FAILURE, since a failed assertion here returns from this helper only.
    void SpawnAt(int32_t type, int32_t r1, int32_t r2) {
        const uint32_t seed = SeedFor(r1, r2);
        RandomSeed(seed);
        // The two draws prove that the seed gives the wanted values, but they also use them up, so
        // the generator is seeded again before Spawn.
        ASSERT_EQ(RandomValue(), r1);
        ASSERT_EQ(RandomValue(), r2);
        RandomSeed(seed);
        item->Spawn(type);
    }
    float X() const { return item->node.transform->GetPosition()[0]; }
    float Y() const { return item->node.transform->GetPosition()[1]; }

    std::unique_ptr<CBonus> item;
};

} // namespace

TEST_F(BonusTest, InitLoadsOneSpritePerType) {
    EXPECT_EQ(
        gfx.Calls("Load"),
        (std::vector<std::string>{"Load bonus_rockets mipmap", "Load bonus_shield mipmap",
                                  "Load bonus_paket mipmap", "Load bonus_rockets_5 mipmap",
                                  "Load bonus_slow mipmap", "Load bonus_big mipmap",
                                  "Load bonus_rockets_7 mipmap", "Load bonus_rockets_9 mipmap"}));
    for (const CSprite& s : item->sprites) {
        EXPECT_EQ(s.halfWidth, 24.0f);
        EXPECT_TRUE(s.blend);
    }
    EXPECT_EQ(item->node.mesh, &item->sprites[0]);
    EXPECT_EQ(item->radius, 24.0f);
    EXPECT_FALSE(item->IsActive());
    // Drops the calls made by Init, so whatever is left comes from Render.
    gfx.calls.clear();
    item->Render();
    EXPECT_TRUE(gfx.calls.empty());
}

TEST_F(BonusTest, SpawnsWhereTheGeneratorSaysWithYDrawnFirst) {
    struct Case {
        int32_t r1, r2;
        float x, y;
    };
    // x is 50 + trunc(r2 * 699.99 / 32767) and y is 50 + trunc(r1 * 199.99 / 32767), which keeps
    // them within 50 to 749 and 50 to 249. In the last case 175.003 gives x 225 and 99.998 gives y
    // 149: the fraction is cut, not rounded.
    const Case cases[] = {
        {0, 0, 50, 50},
        {32767, 32767, 749, 249},
        {0, 32767, 749, 50},
        {32767, 0, 50, 249},
        {16384, 8192, float(50 + std::trunc(8192 * 699.99 / 32767)),
         float(50 + std::trunc(16384 * 199.99 / 32767))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.r1 << " " << c.r2);
        engine.broadcasts.clear();
        ASSERT_NO_FATAL_FAILURE(SpawnAt(BONUS_BIG, c.r1, c.r2));
        EXPECT_EQ(X(), c.x);
        EXPECT_EQ(Y(), c.y);
        // A line is the message's mask and then its id. A spawn sends exactly this one.
        EXPECT_EQ(engine.Lines(), (std::vector<std::string>{"4 14"}));
        EXPECT_TRUE(item->IsActive());
        EXPECT_TRUE(item->visible);
        EXPECT_FALSE(item->IsCollected());
        EXPECT_EQ(item->alpha, 1.0f);
        EXPECT_EQ(item->size, 48.0f);
    }
}

TEST_F(BonusTest, AnUnreachedItemBlinksFromFourSecondsAndIsGoneAtSix) {
    item->Spawn(BONUS_ROCKETS);
    struct Change {
        double mark; // seconds
        bool visible;
        bool active;
    };
    // The item flips every quarter second from 4 s on. The visible value at 6.0 is not compared,
    // since the item is no longer active then.
    const Change changes[] = {{4.0, false, true}, {4.25, true, true}, {4.5, false, true},
                              {4.75, true, true}, {5.0, false, true}, {5.25, true, true},
                              {5.5, false, true}, {5.75, true, true}, {6.0, true, false}};
    int step = 0;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.mark);
        // The first step past the mark.
        const int at = int(std::floor(c.mark * 150)) + 1;
        // The values before the mark must hold on every step up to it. For 4.0 s that is through
        // step 600, with the change on step 601; for 4.25 s, 637.5 steps, it comes on step 638.
        const bool visible = item->visible;
        const bool active = item->IsActive();
        while (step < at - 1) {
            item->Update(nullptr, kStep);
            ++step;
            ASSERT_EQ(item->visible, visible) << "step " << step;
            ASSERT_EQ(item->IsActive(), active) << "step " << step;
        }
        item->Update(nullptr, kStep);
        ++step;
        EXPECT_EQ(item->IsActive(), c.active) << "step " << step;
        if (c.active) {
            EXPECT_EQ(item->visible, c.visible) << "step " << step;
        }
    }
    // In its whole life an unreached item sends the spawn message and one miss, and nothing while
    // it blinks.
    EXPECT_EQ(engine.Lines(), (std::vector<std::string>{"4 14", "4 15"}));
}

TEST_F(BonusTest, AnExplosionReachesItStrictlyWithinItsRadiusPlusTwentyFour) {
    ASSERT_NO_FATAL_FAILURE(SpawnAt(BONUS_SLOW, 0, 0));
    struct Case {
        float dx, dy, dz;
        float radius;
        bool hit;
    };
    // With radius 10 the limit is 34, and a distance of exactly 34 misses. The pair 20.34 and
    // 27.12 is 33.9 away on the diagonal, so the distance is a true one and not per axis; z counts
    // as well.
    const Case cases[] = {
        {33.9f, 0, 0, 10, true},      {34, 0, 0, 10, false}, {0, -33.9f, 0, 10, true},
        {0, 0, 34, 10, false},        {0, 0, 0, 0, true},    {20.34f, 27.12f, 0, 10, true},
        {20.4f, 27.2f, 0, 10, false}, {24, 0, 0, 0, false},  {60, 0, 0, 60.5f, true},
    };
    for (const Case& c : cases) {
        // The item was spawned at 50, 50, so the offsets are added to that.
        const float point[3] = {50 + c.dx, 50 + c.dy, c.dz};
        EXPECT_EQ(item->HitTest(point, c.radius), c.hit)
            << c.dx << " " << c.dy << " " << c.dz << " r " << c.radius;
    }
}

TEST_F(BonusTest, CollectingSendsTheSoundAndTheRewardAtOnce) {
    struct Case {
        int32_t type;
        int id;
        int64_t value; // -1: no parameter
    };
    const Case cases[] = {
        {BONUS_ROCKETS, MSG_ADD_ROCKETS, 3},    {BONUS_SHIELD, MSG_SHIELD_BONUS, -1},
        {BONUS_PACKAGE, MSG_EXTRA_PACKAGE, -1}, {BONUS_ROCKETS_5, MSG_ADD_ROCKETS, 5},
        {BONUS_SLOW, MSG_SLOW_BONUS, -1},       {BONUS_BIG, MSG_BIG_BONUS, -1},
        {BONUS_ROCKETS_7, MSG_ADD_ROCKETS, 7},  {BONUS_ROCKETS_9, MSG_ADD_ROCKETS, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // From the second round on, this spawns over an item that is still active and collected,
        // which must start afresh for Collect to send again.
        item->Spawn(c.type);
        EXPECT_EQ(item->node.mesh, &item->sprites[c.type]);
        engine.broadcasts.clear();
        item->Collect();
        EXPECT_EQ(engine.Lines(), (std::vector<std::string>{"4 16", "1 " + std::to_string(c.id)}));
        // The sound comes first, so the reward is the second message.
        const SentMessage& reward = engine.broadcasts[1];
        EXPECT_EQ(reward.hasParam, c.value >= 0);
        if (c.value >= 0) {
            EXPECT_EQ(reward.value, c.value);
        }
        EXPECT_TRUE(item->IsCollected());
        // Collecting does not end the item: it stays active to grow and fade.
        EXPECT_TRUE(item->IsActive());
    }

    // Outside the types: the sound only, and the last sprite stays.
    item->Spawn(99);
    // An unknown type leaves the mesh as the previous spawn set it, here the last type of the
    // table.
    EXPECT_EQ(item->node.mesh, &item->sprites[BONUS_ROCKETS_9]);
    engine.broadcasts.clear();
    item->Collect();
    EXPECT_EQ(engine.Lines(), (std::vector<std::string>{"4 16"}));

    // Nothing on an inactive item.
    item->Deactivate();
    engine.broadcasts.clear();
    item->Collect();
    EXPECT_TRUE(engine.broadcasts.empty());
}

TEST_F(BonusTest, ACollectedItemGrowsOneUnitPerStepAndFadesOutInASecond) {
    item->Spawn(BONUS_PACKAGE);
    // Two thirds of a second, well before the blinking. The size must not change in this time,
    // since growth is counted from 48 at collection.
    for (int i = 0; i < 100; ++i)
        item->Update(nullptr, kStep);
    item->Collect();
    engine.broadcasts.clear();
    int steps = 0;
    // The limit of 400 steps ends the loop if the item never goes inactive.
    while (item->IsActive() && steps < 400) {
        item->Update(nullptr, kStep);
        ++steps;
        if (item->IsActive()) {
            ASSERT_EQ(item->size, 48.0f + steps);
        }
    }
    // A second is 150 steps, and the item goes on the step after; the tolerance allows for
    // rounding in the summed time. At one unit a step, 48 grows to about 199.
    EXPECT_NEAR(steps, 151, 1);
    EXPECT_NEAR(item->size, 200.0f, 2.0f);
    EXPECT_EQ(item->sprites[BONUS_PACKAGE].halfWidth, item->size / 2);
    EXPECT_TRUE(engine.broadcasts.empty()) << "no miss sound for a collected item";
}

// Collected in either phase of the blinking, the item stops blinking and is drawn through its
// whole grow-and-fade, and never sounds a miss.
TEST_F(BonusTest, ItemsCollectedWhileBlinkingAreDrawnUntilTheyHaveFaded) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "in a shown phase" : "in a dark phase");
        item->Spawn(BONUS_SHIELD);
        // Runs well into the blinking and then on to the wanted phase. Blinking that went on after
        // collection would hide or end the item within the second that follows.
        while (item->blinkCount < 6 || item->visible != shown)
            item->Update(nullptr, kStep);
        item->Collect();
        engine.broadcasts.clear();
        int steps = 0;
        while (item->IsActive()) {
            gfx.calls.clear();
            // Drawing before the update covers the moment right after collection too, when an item
            // caught in a dark phase must already show again.
            item->Render();
            ASSERT_EQ(gfx.Calls("Bind"), (std::vector<std::string>{Texture(BONUS_SHIELD)}))
                << "not drawn " << steps << " steps after collection";
            item->Update(nullptr, kStep);
            ++steps;
        }
        EXPECT_NEAR(steps, 151, 1);
        EXPECT_TRUE(engine.broadcasts.empty());
    }
}

TEST_F(BonusTest, DrawsTheSpriteOfItsTypeAtItsPlaceWhileVisible) {
    ASSERT_NO_FATAL_FAILURE(SpawnAt(BONUS_ROCKETS_5, 32767, 32767));
    gfx.calls.clear();
    item->Render();
    EXPECT_EQ(gfx.Calls("Color4f"), (std::vector<std::string>{"Color4f 1 1 1 1"}));
    EXPECT_EQ(gfx.Calls("Bind"), (std::vector<std::string>{Texture(BONUS_ROCKETS_5)}));
    EXPECT_EQ(gfx.Calls("Translatef"), (std::vector<std::string>{"Translatef 749 249 0"}));
    // Corners are half the size, 24 of 48, around the item's own origin; Translatef alone puts the
    // sprite in its place.
    EXPECT_EQ(gfx.Calls("Vertex2f")[0], "Vertex2f 24 -24");
    EXPECT_EQ(gfx.Calls("Begin2D").size(), 1u);

    item->Collect();
    // Half a second of growth: 48 + 75 = 123, so the corners lie at 61.5.
    for (int i = 0; i < 75; ++i)
        item->Update(nullptr, kStep);
    gfx.calls.clear();
    item->Render();
    char colour[64];
    // The expected text is built from the item's own alpha, so this checks that the fade reaches
    // the renderer, not how far it has got.
    std::snprintf(colour, sizeof colour, "Color4f 1 1 1 %g", item->alpha);
    EXPECT_EQ(gfx.Calls("Color4f"), (std::vector<std::string>{colour}));
    EXPECT_EQ(gfx.Calls("Vertex2f")[0], "Vertex2f 61.5 -61.5");

    // Deactivate ends the item at once, even in the middle of its fade.
    item->Deactivate();
    EXPECT_FALSE(item->IsActive());
    gfx.calls.clear();
    item->Render();
    EXPECT_TRUE(gfx.calls.empty());
}
