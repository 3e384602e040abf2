// The real program in a run folder of its own under the test's X server: started with the
// audio written to a file, watched through screenshots, driven by xdotool.
#pragma once

#include "support/program_process.h"
#include "support/temp_dir.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

// A rectangle of the 800 x 600 screen, right and bottom excluded.
struct Box {
    int x0, y0, x1, y1;
};

// The whole screen at one moment.
class CFrame {
public:
    int R(int x, int y) const { return rgb[(size_t(y) * width + x) * 3]; }
    int G(int x, int y) const { return rgb[(size_t(y) * width + x) * 3 + 1]; }
    int B(int x, int y) const { return rgb[(size_t(y) * width + x) * 3 + 2]; }
    // Mean of (r + g + b) / 3 over the box.
    double Mean(const Box& box) const;
    // Standard deviation of that brightness: 0 for a plain area.
    double Spread(const Box& box) const;
    // Mean absolute difference of the channels over the box.
    double Difference(const CFrame& other, const Box& box) const;
    // Written as PNG (through a PPM and ImageMagick's convert).
    bool SavePng(const std::filesystem::path& path) const;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    double seconds = 0.0;     // since the program was started
    uintmax_t audioBytes = 0; // the audio file's size just before the grab
};

class CProgramRun {
public:
    // A fresh folder holding links to the run folder's pieces and a copy of its config.dat.
    CProgramRun();
    // Ends the program if it still runs and removes the folder.
    ~CProgramRun();
    CProgramRun(const CProgramRun&) = delete;
    CProgramRun& operator=(const CProgramRun&) = delete;

    std::filesystem::path File(const std::string& name) const { return m_dir / name; }
    // The pieces of the run folder that are missing, for the test's message.
    static std::vector<std::string> MissingPieces();

    // Starts the program of that name in the folder (the real program unless told otherwise).
    bool Start(const std::string& program = "engine");
    // The program's visible window, given the keyboard; false when none shows in time.
    bool FindWindow(double seconds);
    bool Running();
    pid_t Pid() const { return m_program.Pid(); }
    // True once the program has ended within the time; its exit status in *status (128 + the
    // signal for a signal).
    bool WaitExit(double seconds, int* status);

    // xdotool with these arguments; true when it succeeded.
    static bool Xdo(std::vector<std::string> args);

    // The screen now, with the time and the audio file's size.
    bool Grab(CFrame* frame);
    double Seconds() const;
    uintmax_t AudioSize() const;
    std::vector<uint8_t> Audio() const;
    std::vector<uint8_t> Bytes(const std::string& name) const;
    std::string Log() const;

private:
    TempDir m_dir;
    CProgramProcess m_program;
    std::string m_window;
    Display* m_display = nullptr;
    std::chrono::steady_clock::time_point m_started;
};

// Where a test keeps its screenshots for review.
std::filesystem::path ScreenshotPath(const std::string& name);

// Gives the test's X server keys for å ä ö, with Å Ä Ö on their shifted level, as a Swedish
// keyboard has them: xdotool then types these letters with real key events, capitals with Shift,
// instead of remapping a spare key for each one, which a fast client can read back too late.
bool MapSwedishLetters();
