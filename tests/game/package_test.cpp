// Packages and new-package markers against a recording renderer: blowing up with its sound and
// burst, the smoke every 4th step and its counter across a replacement, hiding, the small
// replacement, and the marker's five pulses ending in one MSG_MARKER_DONE.
#include "package.h"

#include "play_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test starts with a standing package at 400, 539, with the drawing and the messages recorded
// by the base fixture.
class PackageTest : public PlayTest {
protected:
    void SetUp() override {
        // The base comes first, because Init already loads textures through the recorder.
        PlayTest::SetUp();
        package = std::make_unique<CPackage>();
        package->Init("paket4", "blownup4", 400, 539, 8);
    }
    void TearDown() override {
        package.reset();
        // The package goes before the base takes down what it was built on.
        PlayTest::TearDown();
    }
    // The steps 1..n in which a particle was added.
    std::vector<int> SmokeSteps(int n) {
        // Steps count from 1 in every call, while the package's own smoke counter runs on between
        // calls. The results below depend on that difference.
        std::vector<int> steps;
        for (int i = 1; i <= n; ++i) {
            const int32_t before = package->smoke.liveCount;
            package->Update(nullptr, kStep);
            // Only a rise in the live count is seen. A particle that died in the same step would
            // hide a new one, so this suits runs short enough for none to fade out.
            if (package->smoke.liveCount > before)
                steps.push_back(i);
        }
        return steps;
    }
    bool Draws() {
        // Clearing first leaves only this one Render in the record, which callers then inspect
        // through gfx.
        gfx.calls.clear();
        package->Render();
        return !gfx.calls.empty();
    }
    std::string Texture(const CSprite& sprite) const {
        return "Bind " + std::to_string(sprite.GetCurrentTexture().uid);
    }

    std::unique_ptr<CPackage> package;
};

} // namespace

TEST_F(PackageTest, InitPlacesThePackageAndSetsUpItsSmoke) {
    EXPECT_FALSE(package->IsDestroyed());
    EXPECT_EQ(package->GetPosition()[0], 400.0f);
    EXPECT_EQ(package->GetPosition()[1], 539.0f);
    // The node points at a sprite inside the package itself; changing the picture means pointing
    // it at the other one.
    EXPECT_EQ(package->node.mesh, &package->intactSprite);
    EXPECT_EQ(package->intactSprite.halfWidth, 40.0f);
    EXPECT_EQ(package->blownUpSprite.halfHeight, 40.0f);
    EXPECT_TRUE(package->intactSprite.blend && package->blownUpSprite.blend);
    const CParticleEmitter& s = package->smoke;
    EXPECT_EQ(s.GetCapacity(), 105);
    EXPECT_EQ(s.sizeMin, 10);
    EXPECT_EQ(s.sizeMax, 14);
    EXPECT_EQ(s.spread.x, 45.0f);
    EXPECT_EQ(s.spread.y, 1.0f);
    EXPECT_FALSE(s.randomColor);
    EXPECT_EQ(s.lowColor.r + s.lowColor.g + s.lowColor.b, 0.0f);
    EXPECT_EQ(s.blendSource, 0x302);
    EXPECT_EQ(s.blendDestination, 0x303);
    EXPECT_EQ(s.position.x, 400.0f);
    // The 8 is the last argument of Init and lowers the smoke's source: 539 + 8 + 10 = 557.
    EXPECT_EQ(s.position.y, 539.0f + 8 + 10);
    EXPECT_FLOAT_EQ(s.fade, 0.002f);
    EXPECT_FALSE(s.timeScaled);
    EXPECT_TRUE(s.accelerating);
    // Since y grows downwards, a negative value makes the smoke rise.
    EXPECT_FLOAT_EQ(s.acceleration[1], -0.00089f);
    EXPECT_EQ(gfx.Calls("Load"),
              (std::vector<std::string>{"Load paket4 mipmap", "Load blownup4 mipmap",
                                        "Load particle_smoke plain"}));
}

TEST_F(PackageTest, DestroyShowsTheBlownUpPicturePlaysItsSoundAndSendsItsBurst) {
    package->Destroy(3);
    EXPECT_TRUE(package->IsDestroyed());
    EXPECT_EQ(package->node.mesh, &package->blownUpSprite);
    // The order counts: the burst is the second message, and the next line picks it by that index.
    EXPECT_EQ(engine.Lines(), (std::vector<std::string>{"4 3", "1 5"}));
    const SentMessage& burst = engine.broadcasts[1];
    // The index is the argument given to Destroy, and the place is the package's own.
    EXPECT_EQ(burst.position.index, 3);
    EXPECT_EQ(burst.position.x, 400.0f);
    EXPECT_EQ(burst.position.y, 539.0f);
    EXPECT_EQ(burst.position.z, 0.0f);
    EXPECT_TRUE(Draws());
    // A single bind means that only the picture was drawn. Particles come from Update, which has
    // not run since the blow-up.
    EXPECT_EQ(gfx.Calls("Bind"), (std::vector<std::string>{Texture(package->blownUpSprite)}))
        << "no smoke yet";

    CPackage other;
    other.Init("paket1", "blownup1", 130, 539, 2);
    engine.broadcasts.clear();
    // Unlike Destroy, this changes neither the picture nor sends a message.
    other.SetDestroyed();
    EXPECT_TRUE(other.IsDestroyed());
    EXPECT_EQ(other.node.mesh, &other.intactSprite) << "the flag only";
    EXPECT_TRUE(engine.broadcasts.empty());
}

TEST_F(PackageTest, SmokesFromTheNextUpdateEveryFourthStepAndKeepsItsCounter) {
    EXPECT_TRUE(SmokeSteps(8).empty()) << "a standing package does not smoke";
    package->Destroy(3);
    EXPECT_EQ(SmokeSteps(1), (std::vector<int>{1}));
    // The new particle already has its acceleration, but the step that adds it does not yet move
    // it.
    EXPECT_EQ(package->smoke.particles[0].velocity.y, 0.0f) << "starts at rest";
    EXPECT_FLOAT_EQ(package->smoke.particles[0].acceleration.y, -0.00089f);
    // With the first particle at step 1, the next ones come 4 steps apart, counted here from a
    // fresh start: 4, 8, 12.
    EXPECT_EQ(SmokeSteps(12), (std::vector<int>{4, 8, 12}));
    SmokeSteps(2);
    // The last of the 12 steps smoked and left the counter at 0, so two more make 2 and the single
    // update below makes 3.
    EXPECT_EQ(package->smokeStepCounter, 2);
    const float y = package->smoke.particles[0].position.y;
    package->Update(nullptr, kStep);
    EXPECT_LT(package->smoke.particles[0].position.y, y) << "drifts upwards";

    // Replaced, restored, blown up again: the counter goes on from 3.
    package->MarkReplacing();
    EXPECT_EQ(package->smoke.liveCount, 0);
    EXPECT_TRUE(SmokeSteps(8).empty()) << "no smoke while being replaced";
    package->Restore();
    package->Destroy(3);
    // From 3 the very first step smokes, then every fourth. A counter put back to 0 would have
    // given 4 and 8 instead.
    EXPECT_EQ(SmokeSteps(9), (std::vector<int>{1, 5, 9}));
}

TEST_F(PackageTest, ReplacingShowsItSmallAndIntactAndRestoreAtFullSize) {
    package->Destroy(3);
    SmokeSteps(20);
    ASSERT_GT(package->smoke.liveCount, 0);
    package->MarkReplacing();
    // A package being replaced still counts as destroyed; only Restore ends both states.
    EXPECT_TRUE(package->IsDestroyed());
    EXPECT_TRUE(package->IsReplacing());
    EXPECT_EQ(package->node.mesh, &package->intactSprite);
    // Half of the usual 40.
    EXPECT_EQ(package->intactSprite.halfWidth, 20.0f);
    EXPECT_EQ(package->smoke.liveCount, 0) << "all at once, no fading out";
    // Looks at the particles themselves, since a count set to 0 alone would not prove them gone.
    for (int i = 0; i < package->smoke.GetCapacity(); ++i)
        ASSERT_FALSE(package->smoke.particles[i].alive);

    package->Restore();
    EXPECT_FALSE(package->IsDestroyed());
    EXPECT_FALSE(package->IsReplacing());
    EXPECT_EQ(package->intactSprite.halfWidth, 40.0f);

    // Restore also brings a blown-up package straight back, without its smoke.
    package->Destroy(3);
    SmokeSteps(10);
    package->Restore();
    EXPECT_EQ(package->node.mesh, &package->intactSprite);
    EXPECT_EQ(package->smoke.liveCount, 0);
}

TEST_F(PackageTest, AHiddenPackageDrawsNothingUnlessItIsBeingReplaced) {
    struct Case {
        const char* state;
        bool hidden;
        bool draws;
    };
    // Hiding works on a standing and a blown-up package, but not on one being replaced, as the
    // last pair shows.
    const Case cases[] = {
        {"standing", false, true}, {"standing", true, false},  {"blown up", false, true},
        {"blown up", true, false}, {"replacing", false, true}, {"replacing", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.state << (c.hidden ? " hidden" : ""));
        package->Restore();
        // Made a string so that the comparisons below look at the text and not at the pointer.
        const std::string state = c.state;
        if (state != "standing") {
            package->Destroy(3);
            // The counter carries over from case to case, so the first smoke can come at any of
            // the first four steps. Six are enough to have some.
            SmokeSteps(6);
        }
        if (state == "replacing")
            package->MarkReplacing();
        package->hidden = c.hidden;
        // This also records the drawing that the checks below read.
        EXPECT_EQ(Draws(), c.draws);
        if (c.draws) {
            const CSprite& shown =
                state == "blown up" ? package->blownUpSprite : package->intactSprite;
            std::vector<std::string> binds = gfx.Calls("Bind");
            ASSERT_FALSE(binds.empty());
            EXPECT_EQ(binds[0], Texture(shown));
            // The picture binds its texture first and the smoke binds once after it. The other
            // states have no live smoke and bind only the picture.
            EXPECT_EQ(binds.size(), state == "blown up" ? 2u : 1u) << "the smoke over it";
            EXPECT_EQ(gfx.Calls("Color4f")[0], "Color4f 1 1 1 1");
        }
    }
}

TEST_F(PackageTest, SetPositionMovesThePictureButNotTheSmoke) {
    package->SetPosition(250, 300);
    EXPECT_EQ(package->GetPosition()[0], 250.0f);
    EXPECT_EQ(package->GetPosition()[1], 300.0f);
    EXPECT_EQ(package->smoke.position.x, 400.0f);
    // Still 539 + 8 + 10, the place set by Init.
    EXPECT_EQ(package->smoke.position.y, 557.0f);
    EXPECT_TRUE(Draws());
    EXPECT_EQ(gfx.Calls("Translatef"), (std::vector<std::string>{"Translatef 250 300 0"}));
}

namespace {

// Gives each test an idle marker, set up after the base and released before it.
class MarkerTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        marker = std::make_unique<CNewPackageMarker>();
        marker->Init();
    }
    void TearDown() override {
        marker.reset();
        PlayTest::TearDown();
    }

    std::unique_ptr<CNewPackageMarker> marker;
};

} // namespace

TEST_F(MarkerTest, PulsesFiveTimesThenReportsItsSlotOnce) {
    // The size Init gives the sprite. A pulse starts at size 40, which would be a half width of
    // 20, so the unchanged 16 after Start shows that Update applies the size.
    EXPECT_EQ(marker->sprite.halfWidth, 16.0f);
    gfx.calls.clear();
    marker->Render();
    EXPECT_TRUE(gfx.calls.empty()) << "idle: nothing";

    marker->Start(5, 579, 539);
    EXPECT_EQ(marker->sprite.halfWidth, 16.0f) << "the size changes from the first update";
    int steps = 0;
    int growing = 0;
    int done = -1;
    // A full run takes 650 steps. Going on to 2000 would expose a second report or a sixth pulse.
    while (steps < 2000) {
        // Taken before the update, so that the step which finds the marker full and turns to
        // fading is not counted as growing.
        const bool wasGrowing = marker->active && !marker->fading;
        marker->Update(nullptr, kStep);
        ++steps;
        if (wasGrowing && !marker->fading)
            ++growing;
        // Keeps the number of the step that sent the first message.
        if (!engine.broadcasts.empty() && done < 0)
            done = steps;
    }
    EXPECT_FALSE(marker->active);
    EXPECT_EQ(marker->pulses, 5);
    std::vector<SentMessage> reports = engine.Of(MSGMASK_GAME, MSG_MARKER_DONE);
    ASSERT_EQ(reports.size(), 1u) << "once per start";
    EXPECT_EQ(reports[0].value, 5);
    EXPECT_EQ(engine.broadcasts.size(), 1u);
    // Each pulse: 91 growing steps to 100 or more (90 steps of 2/3 add up to just under 100),
    // one that finds it full, 38 of fading.
    EXPECT_EQ(growing, 5 * 91);
    // This is 650 steps. Growth is 100 a second and 2/3 a step, so a step is 1/150 s. The fade
    // takes 4 a second, or 4/150 a step, and needs 37.5 steps, hence 38. 650 / 150 gives about
    // 4.33 s, within the tolerance below.
    EXPECT_EQ(done, 5 * (91 + 1 + 38));
    EXPECT_NEAR(done * kStep, 4.25f, 0.1f);
}

TEST_F(MarkerTest, GrowthStopsAtOneHundredOrMoreAndTheFadeEndsAtZero) {
    marker->Start(0, 130, 539);
    // Steps of 0.25 s: 40, 65, 90, 115 (past 100), then the fade.
    const float sizes[] = {65, 90, 115};
    // Each step adds 25. The limit is tested at the start of a step, so 90 still grows to 115 and
    // is not cut back to 100. These step lengths are exact in binary, which allows exact
    // comparisons.
    for (float size : sizes) {
        marker->Update(nullptr, 0.25f);
        EXPECT_EQ(marker->size, size);
        EXPECT_EQ(marker->sprite.halfWidth, size / 2);
        EXPECT_FALSE(marker->fading);
    }
    marker->Update(nullptr, 0.25f);
    EXPECT_TRUE(marker->fading) << "found full: fading from the next step";
    // The step that finds it full only switches over; the alpha starts to drop with the next one.
    EXPECT_EQ(marker->alpha, 1.0f);
    marker->Update(nullptr, 0.125f);
    // 1 - 4 * 0.125.
    EXPECT_EQ(marker->alpha, 0.5f);
    gfx.calls.clear();
    marker->Render();
    EXPECT_EQ(gfx.Calls("Color4f"), (std::vector<std::string>{"Color4f 1 1 1 0.5"}));
    EXPECT_EQ(gfx.Calls("Translatef"), (std::vector<std::string>{"Translatef 130 539 0"}));
    // Half of 115: the marker keeps its overshot size while it fades.
    EXPECT_EQ(gfx.Calls("Vertex2f")[0], "Vertex2f 57.5 -57.5");
    marker->Update(nullptr, 0.125f);
    EXPECT_EQ(marker->pulses, 1) << "alpha exactly 0 ends the pulse";
    // The same step prepares the next pulse at its starting size and full alpha.
    EXPECT_EQ(marker->size, 40.0f);
    EXPECT_EQ(marker->alpha, 1.0f);
    EXPECT_FALSE(marker->fading);
}

TEST_F(MarkerTest, AStartWhilePulsingRestartsFromTheFirstPulse) {
    marker->Start(2, 309, 539);
    for (int i = 0; i < 400; ++i)
        marker->Update(nullptr, kStep);
    // 400 steps cover three pulses of 130, so the restart comes well into a run but before the
    // fifth pulse could report.
    ASSERT_GE(marker->pulses, 2);
    marker->Start(4, 490, 539);
    // The count starts over too, so the new run gets its full five pulses.
    EXPECT_EQ(marker->pulses, 0);
    EXPECT_EQ(marker->size, 40.0f);
    EXPECT_EQ(marker->alpha, 1.0f);
    for (int i = 0; i < 2000; ++i)
        marker->Update(nullptr, kStep);
    std::vector<SentMessage> reports = engine.Of(MSGMASK_GAME, MSG_MARKER_DONE);
    ASSERT_EQ(reports.size(), 1u);
    // The interrupted run for slot 2 sends nothing; only the slot of the latest start is reported.
    EXPECT_EQ(reports[0].value, 4);
}
