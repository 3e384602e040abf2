// The engine clock: the high-resolution counter, or the millisecond clock without one.
#pragma once

#include "timer_interface.h"
#include "platform/win32.h"

#include <cstdint>

// Where readings come from; the engine uses the system's clocks, tests drive their own.
struct TimerClock {
    BOOL (*queryFrequency)(LARGE_INTEGER* frequency);
    BOOL (*queryCounter)(LARGE_INTEGER* counter);
    DWORD (*milliseconds)();
};

class CTimer : public ITimer {
public:
    CTimer();
    explicit CTimer(const TimerClock& clock);
    virtual ~CTimer() = default;

    int64_t GetTicks() override { return Read(); }
    double SecondsSince(int64_t start) override;
    void Start() override;
    float Stop(const char* label) override;
    float Lap(const char* label) override;

    void Reset();
    // Once per frame, at construction and on every activation.
    void Update();
    int64_t Delta() const { return m_current - m_last; }
    // Seconds between the last two updates, within 0 and 0.1.
    double Elapsed() const;

    bool UsesCounter() const { return m_useCounter; }
    int64_t Frequency() const { return m_frequency; }
    double SecondsPerTick() const { return m_secondsPerTick; }

private:
    void Construct();
    int64_t Read();

    TimerClock m_clock;
    bool m_useCounter;
    double m_secondsPerTick;
    int64_t m_frequency;
    int64_t m_current;
    int64_t m_last;
    int64_t m_mark;
    float m_lastStop;
};
