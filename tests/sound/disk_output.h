// The mixer's output as SDL's disk audio driver writes it: raw 16-bit stereo frames in a file,
// written at about the pace it would be heard. Tests read it in windows of 10 ms and poll it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace soundtest {

// Points the disk driver at path; takes effect when the output next opens.
void UseDiskOutput(const std::string& path);

constexpr int kWindowMs = 10;

class DiskOutput {
public:
    // rate: the output's frames per second.
    DiskOutput(std::string path, int rate);

    // Mean absolute value of the left channel in each whole 10 ms window written so far.
    std::vector<double> Levels() const;

    // Polls the output until done (given the levels so far) is true; false when it is still not
    // after timeoutSeconds of waiting.
    bool WaitFor(const std::function<bool(const std::vector<double>&)>& done,
                 double timeoutSeconds = 10.0) const;
    // Polls until at least windows windows are written.
    bool WaitForWindows(size_t windows, double timeoutSeconds = 10.0) const;
    // The number of windows written so far.
    size_t Windows() const { return Levels().size(); }
    // The first audible window at or after from; -1 when none comes in time.
    int WaitAudible(size_t from, double timeoutSeconds = 5.0) const;
    // Where a run of windows silent windows begins at or after from; -1 when none comes in time.
    int WaitSilence(size_t from, int windows, double timeoutSeconds = 5.0) const;
    // The audible windows of one uninterrupted play that start begins, up to the first 30 silent
    // windows after it; -1 when nothing sounds in time.
    int PlayedLength(const std::function<void()>& start) const;

private:
    std::string m_path;
    int m_framesPerWindow;
};

// The first window at or after from whose level satisfies test, or -1.
int FindWindow(const std::vector<double>& levels, size_t from,
               const std::function<bool(double)>& test);
// How many windows from from on satisfy test in a row.
int RunLength(const std::vector<double>& levels, size_t from,
              const std::function<bool(double)>& test);
// Windows from from on (to the end) whose level satisfies test.
int CountWindows(const std::vector<double>& levels, size_t from,
                 const std::function<bool(double)>& test);
double MaxLevel(const std::vector<double>& levels, size_t from, size_t to);
// The mean of the windows [from, to).
double MeanLevel(const std::vector<double>& levels, size_t from, size_t to);

inline bool Silent(double level) { return level < 1.0; }
inline bool Audible(double level) { return level >= 200.0; }

} // namespace soundtest
