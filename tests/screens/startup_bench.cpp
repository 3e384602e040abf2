// How long the real program takes from process start to its first screen, watched from outside
// through screenshots of its X server: to the language choice's first frame on a first start, and
// to the intro's first frame with a language stored. Beside it the floor, watched the same way: a
// bare program that opens the same window and GL context (alone, and then also reading both
// archives whole and decoding and uploading the pictures of the language choice's first frame).
// At the end the program's times are given as multiples of the floor's.
#include "program_run.h"
#include "screen_looks.h"
#include "support/bench_goals.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr double kGiveUpSeconds = 20.0;

// Seconds summed over the runs of each measurement, for the closing ratios.
enum Measure { kChoice, kIntro, kBare, kFloor, kMeasures };
double g_sums[kMeasures];
int g_counts[kMeasures];

double Mean(Measure m) { return g_counts[m] ? g_sums[m] / g_counts[m] : 0.0; }

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Starts the program and grabs the screen as fast as it can until a frame looks as wanted; the
// seconds from the start to the grab that saw it, and the mean time between grabs.
bool TimeToFrame(CProgramRun* run, bool (*looks)(const CFrame&), double* seconds,
                 double* grabInterval, const char* program = "engine") {
    if (!run->Start(program))
        return false;
    CFrame frame;
    int grabs = 0;
    while (run->Seconds() < kGiveUpSeconds) {
        if (!run->Grab(&frame))
            return false;
        ++grabs;
        if (looks(frame)) {
            *seconds = frame.seconds;
            *grabInterval = frame.seconds / grabs;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

// The intro's first frame: its logo is drawn, however dark, where the choice's ground would be
// black.
bool IsIntroStarted(const CFrame& f) { return IsIntro(f) && f.Mean(kIntroText) > 0.5; }

void WholeProcess(benchmark::State& state, bool stored) {
    double interval = 0.0;
    for (auto _ : state) {
        CProgramRun run;
        if (stored) {
            std::ofstream file(run.File("language.dat"), std::ios::binary);
            file.write("\x02\0\0\0", 4);
        }
        double seconds = 0.0;
        if (!TimeToFrame(&run, stored ? IsIntroStarted : IsLanguageChoice, &seconds, &interval)) {
            state.SkipWithError("the screen did not show");
            return;
        }
        state.SetIterationTime(seconds);
        g_sums[stored ? kIntro : kChoice] += seconds;
        ++g_counts[stored ? kIntro : kChoice];
    }
    state.counters["grab_ms"] = interval * 1000.0;
}

void BM_FirstStartToLanguageChoice(benchmark::State& state) { WholeProcess(state, false); }
void BM_StoredLanguageToIntro(benchmark::State& state) { WholeProcess(state, true); }

// The bare program's frames: the cleared grey of a window with nothing drawn, and the first
// frame's pictures.
bool IsClearedGrey(const CFrame& f) {
    const Box all = {0, 0, f.width, f.height};
    return f.Spread(all) < 1.0 && f.Mean(all) > 120.0 && f.Mean(all) < 135.0;
}

// The floor: the bare program of the same window, context, archives and first-frame textures,
// started and watched as the real program is. Its own stage times come from its floor.txt.
void Floor(benchmark::State& state, bool bare) {
    double interval = 0.0;
    double stages[5] = {0, 0, 0, 0, 0}; // to main, window, read, decode, upload
    for (auto _ : state) {
        CProgramRun run;
        std::error_code error;
        std::filesystem::create_symlink(STARTUP_FLOOR, run.File("startup_floor"), error);
        if (bare)
            setenv("STARTUP_FLOOR_BARE", "1", 1);
        double seconds = 0.0;
        const bool shown = TimeToFrame(&run, bare ? IsClearedGrey : IsLanguageChoice, &seconds,
                                       &interval, "startup_floor");
        unsetenv("STARTUP_FLOOR_BARE");
        if (!shown) {
            state.SkipWithError("the floor's frame did not show");
            return;
        }
        state.SetIterationTime(seconds);
        g_sums[bare ? kBare : kFloor] += seconds;
        ++g_counts[bare ? kBare : kFloor];
        const double started = Now() - run.Seconds();
        double t[6] = {0, 0, 0, 0, 0, 0};
        if (FILE* in = std::fopen(run.File("floor.txt").c_str(), "r")) {
            if (std::fscanf(in, "%lf %lf %lf %lf %lf %lf", &t[0], &t[1], &t[2], &t[3], &t[4],
                            &t[5]) != 6)
                t[0] = 0;
            std::fclose(in);
        }
        if (t[0] == 0) {
            state.SkipWithError("the floor wrote no stage times");
            return;
        }
        stages[0] += t[0] - started;
        for (int i = 1; i < 5; ++i)
            stages[i] += t[i] - t[i - 1];
    }
    const double n = double(state.iterations());
    const char* names[] = {"to_main_ms", "window_ms", "read_ms", "decode_ms", "upload_ms"};
    for (int i = 0; i < (bare ? 2 : 5); ++i)
        state.counters[names[i]] = stages[i] / n * 1000.0;
    state.counters["grab_ms"] = interval * 1000.0;
}

void BM_FloorBareWindow(benchmark::State& state) { Floor(state, true); }
void BM_FloorFirstFrame(benchmark::State& state) { Floor(state, false); }

BENCHMARK(BM_FirstStartToLanguageChoice)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoredLanguageToIntro)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorBareWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double floor = Mean(kFloor);
    if (floor > 0.0) {
        std::printf("floor: bare window %.1f ms, with archives and first-frame textures %.1f ms\n",
                    Mean(kBare) * 1000.0, floor * 1000.0);
        const double ratio = Mean(kChoice) / floor;
        std::printf("first start to the language choice: %.1f ms, %.2f x the floor%s\n",
                    Mean(kChoice) * 1000.0, ratio, GoalAtMost(ratio, 1.5).c_str());
        std::printf("stored language to the intro: %.1f ms, %.2f x the floor\n",
                    Mean(kIntro) * 1000.0, Mean(kIntro) / floor);
    }
    return 0;
}
