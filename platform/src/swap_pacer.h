// The wait of a synchronised buffer swap, for drivers that refuse the swap interval: each swap is
// shown at a refresh of the display, never two at one refresh.
#pragma once

namespace platform {

class SwapPacer {
public:
    // Refreshes per second; 0 or less (unknown) counts as 60.
    void SetRefreshRate(int hertz);
    double Period() const { return m_period; }
    // When a swap asked for at now (seconds of a monotonic clock) is to be shown: the first
    // refresh after the previous swap's that is not before now. The refreshes are counted from
    // the first swap, which is shown at once.
    double NextSwap(double now);

private:
    double m_period = 1.0 / 60.0;
    double m_last = 0.0;
    bool m_started = false;
};

} // namespace platform
