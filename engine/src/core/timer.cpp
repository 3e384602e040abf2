// The engine clock.
#include "timer.h"

#include "engine_globals.h"
#include "log_interface.h"

namespace {

// A frame counts at most this long: the single-precision 0.1, widened.
const double kMaxElapsed = (double)0.1f;

} // namespace

// Turns raw clock readings into seconds for frames and for stopwatch measurements. Construction
// picks the counter or the millisecond clock once, and Read hides the choice from the rest. Update
// shifts the current reading to the last one, and Elapsed scales and limits their difference.
// Start, Stop and Lap use a separate mark, so they do not disturb frame timing.
CTimer::CTimer()
    : CTimer(TimerClock{QueryPerformanceFrequency, QueryPerformanceCounter, timeGetTime}) {}

CTimer::CTimer(const TimerClock& clock)
    : m_clock(clock), m_useCounter(false), m_secondsPerTick(0.001), m_frequency(1000), m_current(0),
      m_last(0), m_mark(0), m_lastStop(0.0f) {
    Construct();
}

void CTimer::Construct() {
    LARGE_INTEGER frequency;
    frequency.QuadPart = 0;
    if (m_clock.queryFrequency(&frequency) && frequency.QuadPart > 0) {
        m_useCounter = true;
        m_frequency = frequency.QuadPart;
    } else {
        m_useCounter = false;
        m_frequency = 1000;
    }
    // On the millisecond clock this is 1 / 1000, so 16 ticks make 0.016 seconds.
    m_secondsPerTick = 1.0 / (double)m_frequency;
    Reset();
}

int64_t CTimer::Read() {
    if (m_useCounter) {
        LARGE_INTEGER counter;
        counter.QuadPart = 0;
        m_clock.queryCounter(&counter);
        return counter.QuadPart;
    }
    return (int64_t)(uint64_t)m_clock.milliseconds();
}

double CTimer::SecondsSince(int64_t start) { return (double)(Read() - start) * m_secondsPerTick; }

void CTimer::Start() { m_mark = Read(); }

float CTimer::Stop(const char* label) {
    // The mark stays put, so repeated stops all measure from the same start.
    m_lastStop = (float)((double)(Read() - m_mark) * m_secondsPerTick);
    if (g_log)
        g_log->Log("%s %f", label ? label : "", m_lastStop);
    return m_lastStop;
}

float CTimer::Lap(const char* label) {
    const float stopped = Stop(label);
    // Start takes a fresh reading, so the time spent logging falls in neither lap.
    Start();
    return stopped;
}

void CTimer::Reset() {
    m_current = Read();
    m_last = m_current;
}

void CTimer::Update() {
    m_last = m_current;
    m_current = Read();
}

double CTimer::Elapsed() const {
    double seconds = (double)Delta() * m_secondsPerTick;
    // A frame of 0.25 seconds counts as 0.1; the rest is dropped, not carried over.
    if (seconds > kMaxElapsed)
        seconds = kMaxElapsed;
    // A clock that went back must not hold the loop still until it catches up.
    if (seconds < 0.0)
        seconds = 0.0;
    return seconds;
}
