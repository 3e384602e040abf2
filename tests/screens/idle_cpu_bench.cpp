// What the real program costs while it waits at a screen: the CPU time of the whole process
// (every thread, from /proc) over 10 s at the language choice and at the title, under the test's
// X server, beside its frame rate (its buffer swaps, counted by a preloaded shim). Beside it the
// floor: a bare program that draws the same picture (the program's own screenshot) with raw
// OpenGL at the same rate, measured the same way.
#include "program_run.h"
#include "screen_looks.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr double kMeasureSeconds = 10.0;
constexpr double kSettleSeconds = 1.0;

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

uint64_t Swaps(const fs::path& counter) {
    uint64_t n = 0;
    std::ifstream in(counter, std::ios::binary);
    in.read(reinterpret_cast<char*>(&n), sizeof n);
    return n;
}

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Cost {
    double cpuPercent = 0.0;
    double fps = 0.0;
    int threads = 0;
};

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
    const uint64_t swaps1 = Swaps(counter);
    cost->threads = ThreadCount(pid);
    if (cpu0 < 0.0 || cpu1 < 0.0 || !run->Running())
        return false;
    cost->cpuPercent = (cpu1 - cpu0) / (t1 - t0) * 100.0;
    cost->fps = double(swaps1 - swaps0) / (t1 - t0);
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
    }
}

void BM_IdleAtLanguageChoice(benchmark::State& state) { IdleCost(state, false); }
void BM_IdleAtTitle(benchmark::State& state) { IdleCost(state, true); }

} // namespace

BENCHMARK(BM_IdleAtLanguageChoice)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleAtTitle)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
