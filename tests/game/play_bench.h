// What the play benchmarks share: holding particles alive so that a busy state stays busy, and
// the measuring of fixed steps of 1/150 s against that budget, with the heap allocations made
// meanwhile and, where the machine lets a program count them, the retired instructions.
#pragma once

#include "particle_emitter.h"

#include "allocation_counter.h"
#include "support/bench_goals.h"

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

constexpr float kStep = 1.0f / 150.0f;
constexpr double kStepBudgetNs = 1e9 / 150.0;

// Every particle of the pool, alive or spawned later, stays alive however long the run: nothing
// fades, and an alpha of 0.75 stays above the death line.
inline void KeepAlive(CParticleEmitter* emitter) {
    emitter->fade = 0.0f;
    for (int p = 0; p < emitter->GetCapacity(); ++p)
        emitter->particles[p].color.a = 0.75f;
}

// Retired user-space instructions of this thread; counts nothing where perf events are refused.
class CInstructionCounter {
public:
    CInstructionCounter() {
        perf_event_attr attr;
        std::memset(&attr, 0, sizeof attr);
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof attr;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        m_fd = int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~CInstructionCounter() {
        if (m_fd >= 0)
            close(m_fd);
    }
    CInstructionCounter(const CInstructionCounter&) = delete;
    CInstructionCounter& operator=(const CInstructionCounter&) = delete;

    bool Available() const { return m_fd >= 0; }
    void Start() {
        if (m_fd >= 0) {
            ioctl(m_fd, PERF_EVENT_IOC_RESET, 0);
            ioctl(m_fd, PERF_EVENT_IOC_ENABLE, 0);
        }
    }
    long long Stop() {
        long long count = 0;
        if (m_fd >= 0) {
            ioctl(m_fd, PERF_EVENT_IOC_DISABLE, 0);
            if (read(m_fd, &count, sizeof count) != sizeof count)
                count = 0;
        }
        return count;
    }

private:
    int m_fd = -1;
};

// Times and counts each step it is handed. The allocations are those between its making and
// Stop, so make it after the set-up and stop it before the figures are reported (which
// allocate).
class CStepMeter {
public:
    CStepMeter() : m_allocationsBefore(AllocationCount()) {}

    template <class Step> void Measure(Step&& step) {
        const auto start = std::chrono::steady_clock::now();
        m_counter.Start();
        step();
        m_instructions += m_counter.Stop();
        m_elapsedNs +=
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                .count();
        ++m_steps;
    }

    void Stop() { m_allocations = AllocationCount() - m_allocationsBefore; }

    long Allocations() const { return m_allocations; }
    double AllocationsPerStep() const { return double(m_allocations) / Steps(); }
    double BudgetPercent() const { return 100.0 * m_elapsedNs / Steps() / kStepBudgetNs; }
    bool CountsInstructions() const { return m_counter.Available(); }
    double InstructionsPerStep() const { return double(m_instructions) / Steps(); }
    // No allocation, and the step within its 1/150 s.
    CBenchGoals Goals() const {
        CBenchGoals goals;
        goals.AtMost("allocs_per_step", AllocationsPerStep(), 0);
        goals.AtMost("budget_percent", BudgetPercent(), 100);
        return goals;
    }

private:
    double Steps() const { return double(m_steps ? m_steps : 1); }

    CInstructionCounter m_counter;
    long m_allocationsBefore;
    long m_allocations = 0;
    long long m_instructions = 0;
    double m_elapsedNs = 0.0;
    long m_steps = 0;
};
