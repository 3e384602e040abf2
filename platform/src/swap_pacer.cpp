// The refresh schedule of paced buffer swaps.
#include "swap_pacer.h"

#include <cmath>

namespace platform {

void SwapPacer::SetRefreshRate(int hertz) { m_period = 1.0 / (hertz > 0 ? hertz : 60); }

double SwapPacer::NextSwap(double now) {
    if (!m_started) {
        m_started = true;
        m_last = now;
        return now;
    }
    double next = m_last + m_period;
    if (now > next) {
        // A late frame waits for the refresh after it, as a synchronised swap does.
        next = m_last + std::ceil((now - m_last) / m_period) * m_period;
    }
    m_last = next;
    return next;
}

} // namespace platform
