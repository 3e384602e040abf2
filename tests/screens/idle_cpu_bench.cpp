// What the real program costs while it waits at a screen: the CPU time of the whole process
// (every thread, from /proc) over 10 s at the language choice and at the title, under the test's
// X server, beside its frame rate and the spread of its frame intervals (its buffer swaps, timed by
// a preloaded shim). Beside it the floor: a bare program that draws the same picture (the
// program's own screenshot) with raw OpenGL at the same rate, measured the same way. Each figure
// is printed beside its goal; the goals are reported, not asserted.
#include "program_run.h"
#include "screen_looks.h"
#include "swap_record.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kMeasureSeconds = 10.0;
constexpr double kSettleSeconds = 1.0;

// A screen that waits costs little more than drawing its picture, and its frames come one at each
// refresh of a 60 Hz display, seldom a refresh late.
constexpr double kGoalTimesFloor = 1.5;
constexpr double kGoalFps = 59.0;
constexpr double kGoalMedianMs = 17.5;
constexpr double kGoalP90Ms = 20.0;
constexpr double kGoalGaps = 6.0;

// utime + stime of the whole process, in seconds.
double ProcessCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0.0, stime = 0.0;
    // Fields 3 .. 15 of stat(5): state first, utime and stime last.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::atof(field.c_str());
        if (i == 15)
            stime = std::atof(field.c_str());
    }
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

int ThreadCount(pid_t pid) {
    std::error_code error;
    int n = 0;
    for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error);
         !error && it != fs::directory_iterator(); ++it)
        ++n;
    return n;
}

// The shim's record as it stands; false while the program has not written it yet.
bool ReadSwaps(const fs::path& counter, SwapRecord* record) {
    std::ifstream in(counter, std::ios::binary);
    return bool(in.read(reinterpret_cast<char*>(record), sizeof *record));
}

uint64_t Swaps(const fs::path& counter) {
    static SwapRecord record;
    return ReadSwaps(counter, &record) ? record.count.load() : 0;
}

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Cost {
    double cpuPercent = 0.0;
    double fps = 0.0;
    int threads = 0;
    // Between consecutive swaps, in ms.
    double medianInterval = 0.0;
    double p90Interval = 0.0;
    int gapsOver20 = 0;
};

// The spread of the intervals between the swaps first .. last - 1 of the record.
void Spread(const SwapRecord& record, uint64_t first, uint64_t last, Cost* cost) {
    std::vector<double> ms;
    if (last > record.count.load())
        last = record.count.load();
    if (last > kSwapTimes && first < last - kSwapTimes)
        first = last - kSwapTimes;
    for (uint64_t i = first + 1; i < last; ++i)
        ms.push_back(
            double(record.nanoseconds[i % kSwapTimes] - record.nanoseconds[(i - 1) % kSwapTimes]) *
            1e-6);
    if (ms.empty())
        return;
    cost->gapsOver20 = int(std::count_if(ms.begin(), ms.end(), [](double d) { return d > 20.0; }));
    std::sort(ms.begin(), ms.end());
    cost->medianInterval = ms[ms.size() / 2];
    cost->p90Interval = ms[std::min(ms.size() - 1, ms.size() * 9 / 10)];
}

// Starts program in run with the swap counter preloaded, waits until the screen looks as
// wanted, lets it settle and measures.
bool Measure(CProgramRun* run, const std::string& program, bool (*looks)(const CFrame&),
             CFrame* seen, Cost* cost) {
    const fs::path counter = run->File("swaps.bin");
    setenv("LD_PRELOAD", SWAP_COUNTER, 1);
    setenv("TARNWICK_SWAP_COUNT", counter.c_str(), 1);
    const bool started = run->Start(program);
    unsetenv("LD_PRELOAD");
    unsetenv("TARNWICK_SWAP_COUNT");
    if (!started)
        return false;
    bool shown = false;
    while (!shown && run->Seconds() < 30.0 && run->Running()) {
        if (!run->Grab(seen))
            return false;
        shown = looks(*seen);
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!shown)
        return false;
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    const pid_t pid = run->Pid();
    const double cpu0 = ProcessCpuSeconds(pid), t0 = Now();
    const uint64_t swaps0 = Swaps(counter);
    std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
    const double cpu1 = ProcessCpuSeconds(pid), t1 = Now();
    static SwapRecord record;
    const bool timed = ReadSwaps(counter, &record);
    const uint64_t swaps1 = timed ? record.count.load() : 0;
    cost->threads = ThreadCount(pid);
    if (!timed || cpu0 < 0.0 || cpu1 < 0.0 || !run->Running())
        return false;
    cost->cpuPercent = (cpu1 - cpu0) / (t1 - t0) * 100.0;
    cost->fps = double(swaps1 - swaps0) / (t1 - t0);
    Spread(record, swaps0, swaps1, cost);
    return true;
}

// The screenshot as the floor's picture.
bool WritePicture(const CFrame& frame, const fs::path& path) {
    if (frame.width != 800 || frame.height != 600)
        return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(frame.rgb.data()), std::streamsize(frame.rgb.size()));
    return out.good();
}

CFrame g_picture;
bool LooksLikeThePicture(const CFrame& f) {
    return f.Difference(g_picture, {0, 0, 800, 600}) < 3.0;
}

bool IsTitleWithMenu(const CFrame& f) { return IsTitle(f); }

// One figure beside its goal, marked when it is past it.
void Report(const char* screen, const char* figure, double value, const char* unit, bool atMost,
            double goal) {
    const bool past = atMost ? value > goal : value < goal;
    const int digits = *unit ? 2 : 0;
    std::printf("%s: %s %.*f%s (goal: %s %.*f%s)%s\n", screen, figure, digits, value, unit,
                atMost ? "at most" : "at least", digits, goal, unit, past ? "  PAST THE GOAL" : "");
}

void ReportGoals(const char* screen, const Cost& p, const Cost& f) {
    const double xFloor = f.cpuPercent > 0 ? p.cpuPercent / f.cpuPercent : 0;
    std::printf("%s: CPU %.2f %%, %d threads\n", screen, p.cpuPercent, p.threads);
    Report(screen, "CPU beside the floor's", xFloor, " x", true, kGoalTimesFloor);
    Report(screen, "frame rate", p.fps, " fps", false, kGoalFps);
    Report(screen, "median frame interval", p.medianInterval, " ms", true, kGoalMedianMs);
    Report(screen, "90th-percentile frame interval", p.p90Interval, " ms", true, kGoalP90Ms);
    Report(screen, "frame intervals over 20 ms in 10 s", p.gapsOver20, "", true, kGoalGaps);
    std::printf("%s: the floor: CPU %.2f %%, %.2f fps, intervals median %.2f ms, 90th percentile "
                "%.2f ms, %d over 20 ms\n",
                screen, f.cpuPercent, f.fps, f.medianInterval, f.p90Interval, f.gapsOver20);
}

void IdleCost(benchmark::State& state, bool title) {
    for (auto _ : state) {
        Cost program, floor;
        {
            CProgramRun run;
            if (title) {
                std::ofstream file(run.File("language.dat"), std::ios::binary);
                file.write("\x02\0\0\0", 4);
            }
            if (!Measure(&run, "engine", title ? IsTitleWithMenu : IsLanguageChoice, &g_picture,
                         &program)) {
                state.SkipWithError("the program's screen did not show, or it ended");
                return;
            }
            // The picture as it stands now, after the settling.
            run.Grab(&g_picture);
        }
        {
            CProgramRun run;
            std::error_code error;
            fs::create_symlink(FRAME_FLOOR, run.File("frame_floor"), error);
            if (!WritePicture(g_picture, run.File("picture.rgb"))) {
                state.SkipWithError("no picture for the floor");
                return;
            }
            char fps[32];
            std::snprintf(fps, sizeof fps, "%.3f", program.fps);
            setenv("FLOOR_PICTURE", run.File("picture.rgb").c_str(), 1);
            setenv("FLOOR_FPS", fps, 1);
            CFrame seen;
            const bool measured = Measure(&run, "frame_floor", LooksLikeThePicture, &seen, &floor);
            unsetenv("FLOOR_PICTURE");
            unsetenv("FLOOR_FPS");
            if (!measured) {
                state.SkipWithError("the floor did not show the picture");
                return;
            }
        }
        state.SetIterationTime(kMeasureSeconds);
        state.counters["cpu_pct"] = program.cpuPercent;
        state.counters["fps"] = program.fps;
        state.counters["threads"] = program.threads;
        state.counters["cpu_ms_per_frame"] = program.cpuPercent * 10.0 / program.fps;
        state.counters["floor_cpu_pct"] = floor.cpuPercent;
        state.counters["floor_fps"] = floor.fps;
        state.counters["floor_threads"] = floor.threads;
        state.counters["x_floor"] =
            floor.cpuPercent > 0 ? program.cpuPercent / floor.cpuPercent : 0;
        state.counters["interval_median_ms"] = program.medianInterval;
        state.counters["interval_p90_ms"] = program.p90Interval;
        state.counters["gaps_over_20ms"] = program.gapsOver20;
        state.counters["floor_interval_median_ms"] = floor.medianInterval;
        state.counters["floor_interval_p90_ms"] = floor.p90Interval;
        state.counters["floor_gaps_over_20ms"] = floor.gapsOver20;
        ReportGoals(title ? "title" : "language choice", program, floor);
    }
}

void BM_IdleAtLanguageChoice(benchmark::State& state) { IdleCost(state, false); }
void BM_IdleAtTitle(benchmark::State& state) { IdleCost(state, true); }

} // namespace

BENCHMARK(BM_IdleAtLanguageChoice)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleAtTitle)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
