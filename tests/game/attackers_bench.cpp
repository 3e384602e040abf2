// The cost of one fixed step of the attackers at their busiest: 40 steering missiles with full
// trails and full debris bursts, and 3 UFOs crossing and firing. Reports the heap allocations
// per step (there must be none), the step's share of the 1/150 s step budget, and its
// instructions where the machine offers a hardware counter.
#include "missile.h"
#include "particle_burst.h"
#include "ufo.h"

#include "game_globals.h"
#include "game_messages.h"
#include "random.h"
#include "recording_gfx.h"
#include "play_bench.h"
#include "support/service_engine.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Attackers;

// Answers a shot with the next interval, as the game state does, and counts the rest.
class CBenchEngine : public CServiceEngine {
public:
    void BroadcastMessage(uint32_t mask, int id, void* param) override;

    Attackers* attackers = nullptr;
    long messages = 0;
};

struct Attackers {
    CMissile missiles[40];
    CParticleBurst debris[40];
    CUfo ufos[3];

    void Init() {
        CMissile::SetSpeed(165.0f);
        for (int i = 0; i < 40; ++i) {
            missiles[i].Init();
            missiles[i].index = i;
            Relaunch(i, -50.0f + 10.0f * i); // staggered, so they arrive at different steps
            missiles[i].trail.Emit(CMissile::TRAIL_PARTICLES);
            debris[i].InitDebris();
            debris[i].emitter.fade = 0.0f; // stays full however long the run
            debris[i].Emit(400.0f, 300.0f);
        }
        for (int i = 0; i < 3; ++i) {
            ufos[i].Init(i);
            Relaunch(&ufos[i]);
        }
    }

    // Guided, from above the screen; its trail never fades, so it stays full.
    void Relaunch(int i, float y) {
        CMissile& m = missiles[i];
        float x = 40.0f + 18.0f * i;
        m.SetStart(x, y);
        m.SetHoming(false);
        m.SetUfoMissile(false);
        m.SetHoming(true);
        m.Launch(i % 9, 130.0f + 60.0f * (i % 9), 539.0f);
        m.trail.fade = 0.0f;
    }

    void Relaunch(CUfo* u) {
        u->Launch(100.0f);
        u->ArmFiring(100.0f, 200.0f);
    }

    // One fixed step: every missile is named an evade point, so all of them steer.
    void Step() {
        for (int i = 0; i < 40; ++i) {
            CMissile& m = missiles[i];
            const float* p = m.motion.GetPosition();
            const float evade[3] = {p[0] + 40.0f, p[1] + 60.0f, 0.0f};
            m.SetHomingTarget(evade);
            m.Update(nullptr, kStep);
            if (!m.IsActive())
                Relaunch(i, -50.0f);
            if (debris[i].IsActive())
                debris[i].Update(nullptr, kStep);
        }
        for (CUfo& u : ufos) {
            u.Update(nullptr, kStep);
            if (!u.IsActive())
                Relaunch(&u);
        }
    }

    int LiveParticles() const {
        int live = 0;
        for (const CMissile& m : missiles)
            live += m.trail.liveCount;
        for (const CParticleBurst& b : debris)
            live += b.emitter.liveCount;
        return live;
    }
};

void CBenchEngine::BroadcastMessage(uint32_t mask, int id, void* param) {
    ++messages;
    if (mask == MSGMASK_GAME && id == MSG_UFO_FIRE && attackers)
        attackers->ufos[static_cast<PositionMsg*>(param)->index].SetFireInterval(200.0f);
}

void BM_AttackersStep(benchmark::State& state) {
    CRecordingGfx gfx;
    gfx.SetRecording(false);
    CBenchEngine engine;
    g_gfx = &gfx;
    g_engine = &engine;
    RandomSeed(1);
    std::unique_ptr<Attackers> attackers(new Attackers());
    engine.attackers = attackers.get();
    attackers->Init();
    // Into the steady state: every missile steering, the UFOs over the field.
    for (int n = 0; n < 300; ++n)
        attackers->Step();

    CStepMeter meter;
    for (auto _ : state)
        meter.Measure([&] { attackers->Step(); });
    meter.Stop();

    state.counters["allocs_per_step"] = meter.AllocationsPerStep();
    state.counters["budget_percent"] = meter.BudgetPercent();
    state.counters["live_particles"] = attackers->LiveParticles();
    if (meter.CountsInstructions())
        state.counters["instructions"] = meter.InstructionsPerStep();
    state.SetLabel(meter.Goals().Text() +
                   (meter.CountsInstructions() ? "" : "; no instruction counter here: time only"));
    if (meter.Allocations() != 0)
        state.SkipWithError("the attackers allocated on the heap during the steps");

    engine.attackers = nullptr;
    attackers.reset();
    g_gfx = nullptr;
    g_engine = nullptr;
}

} // namespace

BENCHMARK(BM_AttackersStep)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
