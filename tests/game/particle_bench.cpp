// The cost of one fixed step of every particle pool a game holds, each pool full, and the heap
// allocations made during the steps (there must be none).
#include "particle_burst.h"
#include "particle_emitter.h"

#include "allocation_counter.h"
#include "game_globals.h"
#include "random.h"
#include "recording_gfx.h"
#include "support/bench_goals.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kStep = 1.0f / 150.0f;

// The pools of one game: missile trails and debris, rocket trails, explosions, package and
// launcher sparks and smoke, shield and UFO bursts.
struct GamePools {
    CParticlePool<200> missileTrails[40];
    CParticleBurst debris[40];
    CParticlePool<80> rocketTrails[30];
    CParticlePool<100> explosions[30];
    CParticleBurst targetBursts[9];
    CParticlePool<105> packageSmoke[7];
    CParticlePool<105> launcherSmoke[2];
    CParticleBurst shieldBursts[2];
    CParticleBurst ufoBursts[3];

    int ParticleCount() const {
        return 40 * 200 + 40 * 100 + 30 * 80 + 30 * 100 + 9 * 100 + 9 * 105 + 5 * 100;
    }

    void Fill() {
        for (auto& e : missileTrails)
            Fill(&e);
        for (auto& e : rocketTrails)
            Fill(&e);
        for (auto& e : explosions)
            Fill(&e);
        for (auto& e : packageSmoke)
            Fill(&e);
        for (auto& e : launcherSmoke)
            Fill(&e);
        ForBursts([](CParticleBurst* b) {
            b->InitSparks();
            b->emitter.fade = 0.0f; // stays full however long the run
            b->Emit(400, 300);
        });
    }

    static void Fill(CParticleEmitter* e) {
        e->timeScaled = true;
        e->velocityRange = 50;
        e->fade = 0.0f;
        e->EmitAll(400, 300);
    }

    // One fixed step: every pool updated and its owner's emission tried (on a full pool each
    // searches the whole ring). Kept out of line so that callgrind counts one step's
    // instructions as one call (valgrind --tool=callgrind --toggle-collect='*GamePools::Step*').
    __attribute__((noinline)) void Step() {
        for (auto& e : missileTrails) {
            e.Update(kStep);
            e.EmitAt(100, 100);
        }
        for (auto& e : rocketTrails) {
            e.Update(kStep);
            e.EmitAt(200, 500);
        }
        for (auto& e : explosions)
            e.Update(kStep);
        for (auto& e : packageSmoke) {
            e.Update(kStep);
            e.Emit(1);
        }
        for (auto& e : launcherSmoke) {
            e.Update(kStep);
            e.Emit(1);
        }
        ForBursts([](CParticleBurst* b) { b->Update(nullptr, kStep); });
    }

    // One frame's drawing of every pool.
    void Render() {
        for (auto& e : missileTrails)
            e.Render();
        for (auto& e : rocketTrails)
            e.Render();
        for (auto& e : explosions)
            e.Render();
        for (auto& e : packageSmoke)
            e.Render();
        for (auto& e : launcherSmoke)
            e.Render();
        ForBursts([](CParticleBurst* b) { b->Render(); });
    }

    template <class F> void ForBursts(F f) {
        for (auto& b : debris)
            f(&b);
        for (auto& b : targetBursts)
            f(&b);
        for (auto& b : shieldBursts)
            f(&b);
        for (auto& b : ufoBursts)
            f(&b);
    }
};

// pass 0 measures the fixed step, pass 1 the drawing.
void BM_FullPools(benchmark::State& state) {
    CRecordingGfx gfx;
    gfx.SetRecording(false);
    g_gfx = &gfx;
    RandomSeed(1);
    std::unique_ptr<GamePools> pools(new GamePools());
    pools->Fill();

    long before = AllocationCount();
    long runs = 0;
    for (auto _ : state) {
        if (state.range(0) == 0)
            pools->Step();
        else
            pools->Render();
        ++runs;
    }
    long allocations = AllocationCount() - before;
    state.counters["particles"] = pools->ParticleCount();
    state.counters["allocs_per_run"] = double(allocations) / double(runs ? runs : 1);
    CBenchGoals goals;
    goals.AtMost("allocs_per_run", state.counters["allocs_per_run"], 0);
    state.SetLabel(goals.Text());
    if (allocations != 0)
        state.SkipWithError("the pools allocated on the heap");
    pools.reset();
    g_gfx = nullptr;
}

} // namespace

BENCHMARK(BM_FullPools)->ArgName("render")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
