// The cost of one fixed step of the defenders at their busiest: 30 rockets flying with full
// trails, 30 explosions at full size with all their particles, 7 smoking packages with their
// markers, both shields raised and 4 bonus items, against the step's budget of 1/150 s; and the
// heap allocations made during the steps (there must be none).
#include "bonus.h"
#include "explosion.h"
#include "package.h"
#include "player_rocket.h"
#include "shield.h"

#include "game_fakes.h"
#include "game_globals.h"
#include "random.h"
#include "recording_gfx.h"
#include "play_bench.h"
#include "support/service_engine.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The defenders as the game state holds them, brought to their busiest and held there: after
// each step the few values that would end the busy state (a rocket's course, an explosion's
// fade, a bonus item's clock) are put back, so every step does the same work.
struct Defenders {
    CBonus bonusItems[4];
    CShield shields[2];
    CExplosion explosions[30];
    CPackage packages[7];
    CNewPackageMarker markers[7];
    CPlayerRocket rockets[30];
    CRocketMotion flights[30];

    void Init(CStepInput* input, CTestCursor* cursor) {
        g_rocketSpeed = 990.0f;
        for (int i = 0; i < 4; ++i) {
            bonusItems[i].Init();
            bonusItems[i].Spawn(i * 2);
        }
        for (int i = 0; i < 2; ++i) {
            shields[i].Init();
            shields[i].SetPosition(i ? 755.0f : 45.0f, 535.0f);
            shields[i].Activate();
        }
        for (int i = 0; i < 30; ++i) {
            CExplosion& e = explosions[i];
            e.Init(i);
            e.Start(100.0f + 20.0f * i, 200.0f + 5.0f * i);
            while (!e.fullSize)
                e.Update(nullptr, kStep);
            // All 100 alive and staying so however long the run.
            e.particles.EmitAll(e.particles.position.x, e.particles.position.y);
            KeepAlive(&e.particles);
        }
        for (int k = 0; k < 7; ++k) {
            packages[k].Init("paket1", "blownup1", 130.0f + 90.0f * k, 539.0f, 2);
            packages[k].Destroy(k);
            markers[k].Init();
            for (int s = 0; s < 600; ++s)
                packages[k].Update(nullptr, kStep);
        }
        for (int i = 0; i < 30; ++i) {
            CPlayerRocket& r = rockets[i];
            r.Init(i);
            r.SetHome(i < 15 ? 50.0f : 750.0f, 550.0f);
            cursor->hotSpot[0] = i < 15 ? 700.0f : 100.0f;
            cursor->hotSpot[1] = 40.0f;
            input->buttons.insert(0);
            r.Update(nullptr, kStep, true);
            input->Clear();
            for (int s = 0; s < 60; ++s)
                r.Update(nullptr, kStep, false);
            for (int p = 0; p < r.trail.GetCapacity(); ++p)
                r.trail.EmitAt(r.motion.position.x, r.motion.position.y);
            KeepAlive(&r.trail);
            flights[i] = r.motion;
        }
    }

    bool Busy() const {
        int live = 0;
        for (const CPlayerRocket& r : rockets)
            live += r.available && r.motion.flying && r.motion.steering && r.trail.liveCount == 80;
        for (const CExplosion& e : explosions)
            live += e.active && e.fullSize && e.particles.liveCount == 100;
        for (const CPackage& p : packages)
            live += p.IsDestroyed() && p.smoke.liveCount > 0;
        for (const CShield& s : shields)
            live += s.IsActive();
        for (const CBonus& b : bonusItems)
            live += b.IsActive() && b.visible;
        return live == 30 + 30 + 7 + 2 + 4;
    }

    // One fixed step in the game state's order.
    __attribute__((noinline)) void Step() {
        for (CBonus& b : bonusItems)
            b.Update(nullptr, kStep);
        for (CShield& s : shields)
            s.Update(nullptr, kStep);
        for (CExplosion& e : explosions)
            e.Update(nullptr, kStep);
        for (int k = 0; k < 7; ++k) {
            packages[k].Update(nullptr, kStep);
            markers[k].Update(nullptr, kStep);
        }
        for (CPlayerRocket& r : rockets)
            r.Update(nullptr, kStep, false);
    }

    void Hold() {
        for (CBonus& b : bonusItems)
            b.timer = 0.0f;
        for (CExplosion& e : explosions)
            e.alpha = 1.0f;
        for (int i = 0; i < 30; ++i) {
            rockets[i].motion = flights[i];
            rockets[i].flightTime = 0.5f;
        }
    }
};

void BM_DefendersStep(benchmark::State& state) {
    CRecordingGfx gfx;
    gfx.SetRecording(false);
    CServiceEngine engine;
    CStepInput input;
    CTestCursor cursor;
    g_gfx = &gfx;
    g_engine = &engine;
    g_input = &input;
    g_cursor = &cursor;
    RandomSeed(1);
    std::unique_ptr<Defenders> defenders(new Defenders());
    defenders->Init(&input, &cursor);
    if (!defenders->Busy()) {
        state.SkipWithError("the defenders are not all busy");
        return;
    }

    CStepMeter meter;
    for (auto _ : state) {
        meter.Measure([&] { defenders->Step(); });
        defenders->Hold();
    }
    meter.Stop();
    const bool busy = defenders->Busy();

    state.counters["allocs_per_step"] = meter.AllocationsPerStep();
    state.counters["budget_percent"] = meter.BudgetPercent();
    if (meter.CountsInstructions())
        state.counters["instructions_per_step"] = meter.InstructionsPerStep();
    state.SetLabel(meter.Goals().Text());
    if (meter.Allocations() != 0)
        state.SkipWithError("the defenders allocated on the heap during the steps");
    else if (!busy)
        state.SkipWithError("the defenders did not stay busy");
    defenders.reset();
    g_gfx = nullptr;
    g_engine = nullptr;
    g_input = nullptr;
    g_cursor = nullptr;
    g_rocketSpeed = 800.0f;
}

} // namespace

BENCHMARK(BM_DefendersStep)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
