// Reading and polling the disk audio driver's output file.
#include "sound/disk_output.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

namespace soundtest {

// Turns the raw audio file into one loudness number per window, so that tests can ask when sound
// starts, stops or how long it lasts. Levels rereads the whole file on each call, WaitFor repeats
// that until a condition holds, and the waiting methods supply the conditions. The free functions
// search or sum up a list of levels already read. Window indexes count from the start of the file,
// so an index found by one call still fits the longer list of a later one.
void UseDiskOutput(const std::string& path) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    // Real time, so a sound lasts in the file as long as it would be heard.
    unsetenv("SDL_DISKAUDIODELAY");
}

// The division rounds down: 22050 frames per second give 220 frames per window, not 220.5. The
// rate must be at least 100, because Levels advances by this count.
DiskOutput::DiskOutput(std::string path, int rate)
    : m_path(std::move(path)), m_framesPerWindow(rate * kWindowMs / 1000) {}

std::vector<double> DiskOutput::Levels() const {
    std::ifstream file(m_path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    const size_t frameBytes = 4;
    size_t frames = bytes.size() / frameBytes;
    std::vector<double> levels;
    // A window still being written is left out until its last frame is there. A file that can't be
    // opened yields no bytes and so an empty list.
    for (size_t start = 0; start + m_framesPerWindow <= frames; start += m_framesPerWindow) {
        double sum = 0.0;
        for (int i = 0; i < m_framesPerWindow; ++i) {
            int16_t left;
            // The left sample comes first in the frame. It is copied out because a byte buffer
            // promises no alignment for int16_t.
            std::memcpy(&left, &bytes[(start + i) * frameBytes], sizeof(left));
            sum += std::abs((int)left);
        }
        levels.push_back(sum / m_framesPerWindow);
    }
    return levels;
}

bool DiskOutput::WaitFor(const std::function<bool(const std::vector<double>&)>& done,
                         double timeoutSeconds) const {
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        // Tested before the clock, so done runs at least once even with a timeout of zero.
        if (done(Levels())) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool DiskOutput::WaitForWindows(size_t windows, double timeoutSeconds) const {
    return WaitFor([&](const std::vector<double>& levels) { return levels.size() >= windows; },
                   timeoutSeconds);
}

int DiskOutput::WaitAudible(size_t from, double timeoutSeconds) const {
    int found = -1;
    WaitFor(
        [&](const std::vector<double>& levels) {
            found = FindWindow(levels, from, Audible);
            return found >= 0;
        },
        timeoutSeconds);
    return found;
}

int DiskOutput::WaitSilence(size_t from, int windows, double timeoutSeconds) const {
    int found = -1;
    WaitFor(
        [&](const std::vector<double>& levels) {
            // Only starts with room for the whole run are tried: with 100 levels and 30 windows
            // the last is 70.
            for (size_t i = from; i + windows <= levels.size(); ++i) {
                if (RunLength(levels, i, Silent) >= windows) {
                    found = (int)i;
                    return true;
                }
            }
            return false;
        },
        timeoutSeconds);
    return found;
}

int FindWindow(const std::vector<double>& levels, size_t from,
               const std::function<bool(double)>& test) {
    for (size_t i = from; i < levels.size(); ++i) {
        if (test(levels[i])) {
            return (int)i;
        }
    }
    return -1;
}

int RunLength(const std::vector<double>& levels, size_t from,
              const std::function<bool(double)>& test) {
    int run = 0;
    for (size_t i = from; i < levels.size() && test(levels[i]); ++i) {
        ++run;
    }
    return run;
}

int CountWindows(const std::vector<double>& levels, size_t from,
                 const std::function<bool(double)>& test) {
    int count = 0;
    for (size_t i = from; i < levels.size(); ++i) {
        count += test(levels[i]) ? 1 : 0;
    }
    return count;
}

double MaxLevel(const std::vector<double>& levels, size_t from, size_t to) {
    double best = 0.0;
    for (size_t i = from; i < std::min(to, levels.size()); ++i) {
        best = std::max(best, levels[i]);
    }
    return best;
}

double MeanLevel(const std::vector<double>& levels, size_t from, size_t to) {
    // Clamped first, so the divisor counts only windows that exist.
    to = std::min(to, levels.size());
    if (to <= from) {
        return 0.0;
    }
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        sum += levels[i];
    }
    return sum / (double)(to - from);
}

int DiskOutput::PlayedLength(const std::function<void()>& start) const {
    // Taken before start runs, so the onset can't fall ahead of the search.
    const size_t from = Windows();
    start();
    const int onset = WaitAudible(from);
    if (onset < 0)
        return -1;
    // Thirty windows are 300 ms; shorter gaps count as part of the same play.
    const int end = WaitSilence(size_t(onset), 30);
    std::vector<double> levels = Levels();
    // Cuts off whatever followed the silence. If the silence never came, the list is emptied and
    // the result is 0, not -1.
    levels.resize(end < 0 ? 0 : size_t(end));
    return CountWindows(levels, from, Audible);
}

} // namespace soundtest
