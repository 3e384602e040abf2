// The real engine program, started in a fresh working directory under its own X server with
// fixture modules in place of the renderer, the sound plug-in and the game: its log, its
// recorded message boxes, its frame loop, state changes, broadcasts, Escape and input.
#include "test_support.h"

#include "support/program_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const double kTimeout = 30.0;

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The numbers in a line such as "S3 Frame 12 updates 3 seconds 0.004".
std::vector<double> Numbers(const std::string& line) {
    std::vector<double> numbers;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        const double value = std::strtod(word.c_str(), &end);
        if (end && *end == '\0' && end != word.c_str())
            numbers.push_back(value);
    }
    return numbers;
}

// A long file as its first and last lines, so a failure report stays readable.
std::string Shortened(const std::string& text) {
    const std::vector<std::string> lines = SplitLines(text);
    const size_t head = 150, tail = 250;
    if (lines.size() <= head + tail)
        return text;
    std::string out;
    for (size_t i = 0; i < head; ++i)
        out += lines[i] + "\n";
    out += "... " + std::to_string(lines.size() - head - tail) + " lines ...\n";
    for (size_t i = lines.size() - tail; i < lines.size(); ++i)
        out += lines[i] + "\n";
    return out;
}

class EngineProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under tests/with_display.sh";
        m_config = {{"fullscreen", "bool fullscreen=0"},
                    {"log", "bool log=1"},
                    {"xres", "int xres=640"},
                    {"yres", "int yres=480"},
                    {"gfxdll", "string gfxdll=fixture_gfx.so"},
                    {"sounddll", "string sounddll=fixture_sound.so"},
                    {"gamedll", "string gamedll=fixture_game.so"}};
        for (const char* module : {"fixture_gfx.so", "fixture_sound.so", "fixture_game.so",
                                   "fixture_game_nofactory.so", "fixture_empty.so"})
            fs::create_symlink(fs::path(FIXTURE_MODULE_DIR) / module, dir / module);
    }

    void TearDown() override {
        m_program.Kill();
        if (HasFailure()) {
            std::printf("---- log.txt\n%s\n---- standard error\n%s\n---- recorded\n%s\n",
                        Shortened(ReadWholeFile(dir / "log.txt")).c_str(),
                        Shortened(ReadWholeFile(dir / "stderr.txt")).c_str(),
                        ReadWholeFile(dir / "record.txt").c_str());
        }
    }

    // A config.dat line of the given key in place of the default one (an empty line drops it).
    void Config(const std::string& key, const std::string& line) { m_config[key] = line; }
    void Fixture(const std::string& key, const std::string& value) { m_fixture[key] = value; }

    void Start() {
        std::string config;
        for (const auto& entry : m_config) {
            if (!entry.second.empty())
                config += entry.second + "\n";
        }
        WriteWholeFile(dir / "config.dat", config);
        std::string fixture;
        for (const auto& entry : m_fixture)
            fixture += entry.first + "=" + entry.second + "\n";
        WriteWholeFile(dir / "fixture.cfg", fixture);

        ASSERT_TRUE(m_program.Start(RUN_DIR "/engine", dir.Path(), m_options));
    }

    // The program's exit status; -1 when it did not end in time (it is then killed).
    int WaitForExit(double seconds = kTimeout) {
        int status = -1;
        if (m_program.WaitExit(seconds, &status))
            return status;
        ADD_FAILURE() << "the program did not end within " << seconds << " s";
        m_program.Kill();
        return -1;
    }

    bool Running() { return m_program.Running(); }

    std::vector<std::string> Log() { return SplitLines(ReadWholeFile(dir / "log.txt")); }
    std::vector<std::string> Records() { return SplitLines(ReadWholeFile(dir / "record.txt")); }

    // Waits until the log holds a line that passes the test, after line index from.
    int WaitForLine(const std::function<bool(const std::string&)>& test, size_t from = 0,
                    double seconds = kTimeout) {
        const int line = WaitForLogLine(dir / "log.txt", test, seconds, &m_program, from);
        if (line < 0)
            ADD_FAILURE() << "no such log line appeared";
        return line;
    }

    int WaitForPrefix(const std::string& prefix, size_t from = 0) {
        return WaitForLine([&](const std::string& l) { return StartsWith(l, prefix); }, from);
    }

    void Xdo(const std::string& arguments) {
        const std::string command = "timeout 10 xdotool " + arguments + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Gives the program's window the keyboard.
    void FocusWindow() { Xdo("search --sync --name '^Tarnwick$' windowfocus --sync"); }

    // A line ending in '*' stands for every line that begins with the rest.
    static bool Matches(const std::string& line, const std::string& pattern) {
        if (!pattern.empty() && pattern.back() == '*')
            return StartsWith(line, pattern.substr(0, pattern.size() - 1));
        return line == pattern;
    }

    static int Find(const std::vector<std::string>& lines, const std::string& pattern,
                    size_t from = 0) {
        for (size_t i = from; i < lines.size(); ++i) {
            if (Matches(lines[i], pattern))
                return (int)i;
        }
        return -1;
    }

    static int Count(const std::vector<std::string>& lines,
                     const std::function<bool(const std::string&)>& test) {
        int n = 0;
        for (const std::string& line : lines)
            n += test(line) ? 1 : 0;
        return n;
    }

    // Every expected line, in this order, with anything between them.
    static void ExpectInOrder(const std::vector<std::string>& lines,
                              const std::vector<std::string>& expected) {
        size_t at = 0;
        for (const std::string& line : expected) {
            const int found = Find(lines, line, at);
            ASSERT_GE(found, 0) << "missing in order: " << line;
            at = (size_t)found + 1;
        }
    }

    TempDir dir;
    std::map<std::string, std::string> m_config;
    std::map<std::string, std::string> m_fixture;
    CProgramProcess::Options m_options;
    CProgramProcess m_program;
};

TEST_F(EngineProgram, StartsRunsAndShutsDownInOrder) {
    Fixture("state3", "quit:3");
    Start();
    ASSERT_EQ(WaitForExit(), 0);
    const std::vector<std::string> log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "CFileSystem Added, path: .\\");
    ExpectInOrder(log, {"CFileSystem Added, path: .\\",
                        "CEngine::Activate",
                        "CEngine::Init_InputSystem",
                        "CInput::Init",
                        "CInputKeyboard::Init",
                        "CInputObject::Acquire",
                        "CInputMouse::Init",
                        "CInputObject::Acquire",
                        "CEngine::Init_InputSystem OK",
                        "CEngine::Init_SoundAPI fixture_sound.so",
                        "sound GetSoundAPI",
                        "sound Init window 1",
                        "CEngine::Init_GfxAPI fixture_gfx.so",
                        "gfx GetGfxAPI",
                        "gfx Create window 1 size 640*480 colour 16 depth 16 stencil 0 windowed 1",
                        "CStateManager::LoadGame fixture_game.so",
                        "game InitGameDLL",
                        "gfx Texture.Load mousecursor",
                        "game CreateEngineState 3",
                        "S3 Init language 0",
                        "S3 Ready step 0.0066666668 actions 0",
                        "S3 Quit",
                        "S3 Exit after *",
                        "S3 Destroy",
                        "CStateManager::FreeGame",
                        "game FreeGameDLL"});
    // The plug-ins go after the game: renderer, input, then sound.
    const int freed = Find(log, "game FreeGameDLL");
    ExpectInOrder(std::vector<std::string>(log.begin() + freed, log.end()),
                  {"gfx Release after *", "CInput::Kill", "CInputObject::Kill",
                   "CInputObject::Unacquire", "CInputObject::Kill", "CInputObject::Unacquire",
                   "sound Release"});
    const int pluginSearch = Find(log, "CPluginManager::Enumerate - *");
    EXPECT_GE(pluginSearch, 0);
    EXPECT_LT(pluginSearch, Find(log, "CEngine::Init_InputSystem"));
    EXPECT_TRUE(Records().empty());
}

TEST_F(EngineProgram, DisplaySettingsReachTheRenderer) {
    Config("xres", "int xres=1024");
    Config("yres", "int yres=768");
    Config("fullscreen", "");
    Config("extra", "int depthbpp=24\nint bpp=32");
    Fixture("state3", "quit:1");
    Start();
    ASSERT_EQ(WaitForExit(), 0);
    ExpectInOrder(Log(), {"gfx Create window 1 size 1024*768 colour 32 depth 24 stencil 0 "
                          "windowed 0"});
}

TEST_F(EngineProgram, StepsAndDrawingFollowSlotOrderAndExclusiveEndsThePass) {
    // Presents that wait as a display does: the first step, which brings the states, comes
    // within a few frames rather than after thousands of frames without a step.
    Fixture("gfx_swap_wait_ms", "1");
    Fixture("gfx_trace_frames", "400");
    Fixture("state3", "trace:400 enter:1:4 enter:1:5 enter:1:6 quit:450");
    Fixture("state4", "trace:400");
    Fixture("state5", "trace:400 exclusive");
    Fixture("state6", "trace:400");
    Start();
    ASSERT_EQ(WaitForExit(), 0);
    const std::vector<std::string> log = Log();

    // The frames after the one in which the states came: updates, then one drawing pass.
    int frames = 0;
    const int first = Find(log, "gfx SwapBuffers", (size_t)std::max(0, Find(log, "S6 Init *")));
    ASSERT_GE(first, 0);
    std::vector<std::string> frame;
    for (size_t i = (size_t)first + 1; i < log.size() && frames < 30; ++i) {
        frame.push_back(log[i]);
        if (log[i] != "gfx SwapBuffers")
            continue;
        ++frames;
        SCOPED_TRACE(::testing::Message() << "frame " << frames);
        size_t at = 0;
        int steps = 0;
        while (at < frame.size() && StartsWith(frame[at], "S")) {
            ASSERT_TRUE(StartsWith(frame[at], "S3 Update ")) << frame[at];
            ASSERT_TRUE(StartsWith(frame[at + 1], "S4 Update ")) << frame[at + 1];
            ASSERT_TRUE(StartsWith(frame[at + 2], "S5 Update ")) << frame[at + 2];
            at += 3;
            ++steps;
        }
        EXPECT_LE(steps, 15);
        const std::vector<std::string> drawing(frame.begin() + at, frame.end());
        ASSERT_GE(drawing.size(), 9u);
        EXPECT_EQ(drawing[0], "gfx BeginScene");
        EXPECT_EQ(drawing[1], "gfx Clear");
        EXPECT_EQ(drawing[2], "gfx LoadIdentity");
        EXPECT_EQ(drawing[3], "gfx Frustum.Calculate");
        EXPECT_TRUE(StartsWith(drawing[4], "S3 Render ")) << drawing[4];
        EXPECT_TRUE(StartsWith(drawing[5], "S4 Render ")) << drawing[5];
        EXPECT_TRUE(StartsWith(drawing[6], "S5 Render ")) << drawing[6];
        // The cursor is drawn after the states, then the frame is presented.
        EXPECT_EQ(drawing[7], "gfx Begin2D");
        EXPECT_EQ(drawing[drawing.size() - 2], "gfx EndScene");
        EXPECT_EQ(drawing.back(), "gfx SwapBuffers");
        EXPECT_EQ(Numbers(drawing[4]).back(), steps);
        frame.clear();
    }
    EXPECT_EQ(frames, 30);
    // The state behind the exclusive one is neither updated nor drawn, but it lives.
    EXPECT_EQ(Count(log, [](const std::string& l) { return StartsWith(l, "S6 Update"); }), 0);
    EXPECT_EQ(Count(log, [](const std::string& l) { return StartsWith(l, "S6 Render"); }), 0);
    EXPECT_GE(Find(log, "S6 Exit after 0 updates 0 renders"), 0);
}

TEST_F(EngineProgram, LogicRuns150StepsPerSecondOfClampedFrameTime) {
    Fixture("gfx_slow_frame", "20");
    Fixture("gfx_swap_wait_ms", "1");
    Fixture("gfx_clock", "1");
    Fixture("state3", "clock quit:300");
    Start();
    ASSERT_EQ(WaitForExit(), 0);
    struct FrameTimes {
        int updates = -1;
        double first = -1.0; // the frame's first step; -1: it ran none
        double begun = 0.0;  // its drawing
        double presented = 0.0;
    };
    std::vector<FrameTimes> frames;
    for (const std::string& line : Log()) {
        const bool state = StartsWith(line, "S3 Frame ");
        if (!state && !StartsWith(line, "gfx Frame "))
            continue;
        const std::vector<double> n = Numbers(line); // frame and two values
        ASSERT_EQ(n.size(), 3u) << line;
        ASSERT_GE(n[0], 1) << line;
        if (frames.size() < size_t(n[0]))
            frames.resize(size_t(n[0]));
        FrameTimes& f = frames[size_t(n[0]) - 1];
        if (state) {
            ASSERT_LE(n[1], 15) << line;
            f.updates = int(n[1]);
            f.first = n[2];
        } else {
            f.begun = n[1];
            f.presented = n[2];
        }
    }
    // The last frame may end without its present.
    while (!frames.empty() && (frames.back().updates < 0 || frames.back().presented == 0.0))
        frames.pop_back();
    ASSERT_GT(frames.size(), 21u);
    for (const FrameTimes& f : frames)
        ASSERT_GE(f.updates, 0);
    // The frame after the slow present counts only a tenth of a second of it.
    EXPECT_GE(frames[20].begun - frames[19].begun, 0.25);
    EXPECT_GE(frames[20].updates, 14);

    // The engine reads its timer once a frame, after the previous frame's present and before
    // this frame's first step (or its drawing, when it runs none), and runs the steps that the
    // clamped time since the previous reading holds, carrying the rest. So the steps of all
    // frames but the first lie within one step of that time, bounded by what the fixtures saw:
    // frames that surely took less than 0.1 s are summed as one span (only its ends are
    // uncertain), every other frame counts from its shortest possible time up to 0.1 s.
    const size_t count = frames.size();
    auto earliest = [&](size_t i) { return frames[i - 1].presented; };
    auto latest = [&](size_t i) {
        return frames[i].first >= 0.0 ? frames[i].first : frames[i].begun;
    };
    double low = 0.0, high = 0.0;
    size_t spanStart = 1; // the reading that begins the current span
    auto closeSpan = [&](size_t end) {
        if (end > spanStart) {
            low += std::max(0.0, earliest(end) - latest(spanStart));
            high += latest(end) - earliest(spanStart);
        }
    };
    int steps = 0;
    for (size_t i = 2; i < count; ++i) {
        steps += frames[i].updates;
        if (latest(i) - earliest(i - 1) < 0.1)
            continue;
        closeSpan(i - 1);
        low += std::min(0.1, std::max(0.0, earliest(i) - latest(i - 1)));
        high += 0.1;
        spanStart = i;
    }
    closeSpan(count - 1);
    const double stepped = steps / 150.0;
    EXPECT_GT(stepped, low - 1.0 / 150.0 - 1e-4) << steps << " steps";
    EXPECT_LT(stepped, high + 1.0 / 150.0 + 1e-4) << steps << " steps";
}

TEST_F(EngineProgram, BroadcastsReachExactlyTheStatesWhoseMaskSharesABit) {
    Fixture("state3", "mask:1 enter:1:4 enter:1:5 enter:1:6 broadcast:2:4:77 broadcast:3:3:78 "
                      "broadcast:4:8:79 quit:5");
    Fixture("state4", "mask:4");
    Fixture("state5", "mask:6");
    Fixture("state6", "mask:0");
    Start();
    ASSERT_EQ(WaitForExit(), 0);
    const std::vector<std::string> log = Log();
    std::vector<std::string> messages;
    for (const std::string& line : log) {
        if (line.find(" Message ") != std::string::npos)
            messages.push_back(line);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"S4 Message 77 S3", "S5 Message 77 S3",
                                                  "S3 Message 78 S3", "S5 Message 78 S3"}));
    // Delivered at once, inside the sender's update.
    EXPECT_EQ(Find(log, "S4 Message 77 S3"), Find(log, "S3 Broadcast 4 77") + 1);
}

TEST_F(EngineProgram, ChangeStateTakesEffectAfterTheFrameIsDrawn) {
    Fixture("state3", "timing change:1:4 enter:1:5");
    Fixture("state5", "");
    Fixture("state4", "quit:2");
    Start();
    ASSERT_EQ(WaitForExit(), 0);
    const std::vector<std::string> log = Log();
    const int request = Find(log, "S3 ChangeState 4");
    const int drawn = Find(log, "S3 Render after request");
    const int exit3 = Find(log, "S3 Exit after *");
    const int exit5 = Find(log, "S5 Exit after *");
    const int init4 = Find(log, "S4 Init language 0");
    ASSERT_GE(request, 0);
    EXPECT_GT(drawn, request);
    EXPECT_GT(exit3, drawn);
    EXPECT_GT(exit5, exit3);
    EXPECT_GT(init4, exit5);
    EXPECT_EQ(Count(log, [](const std::string& l) { return l == "S3 Render after request"; }), 1);
    for (int i = 0; i < exit3; ++i)
        EXPECT_FALSE(StartsWith(log[i], "S4 ")) << log[i];
    // With the timing log on, both requests are timed and the state manager names each state.
    ExpectInOrder(log,
                  {"S3 EnterState 5", "CStateManager::EnterState 5 - S5", "Time elapsed *",
                   "S3 ChangeState 4", "Time elapsed *", "S3 Render after request",
                   "CStateManager::ExitState S3", "S3 Exit after *", "CStateManager::ExitState S5",
                   "CStateManager::EnterState 4 - S4", "S4 Init language 0"});
}

TEST_F(EngineProgram, QuitClosesAfterTheCurrentFrame) {
    Fixture("state3", "quit:2");
    Start();
    ASSERT_EQ(WaitForExit(), 0);
    const std::vector<std::string> log = Log();
    EXPECT_EQ(Count(log, [](const std::string& l) { return l == "S3 Render after request"; }), 1);
    ExpectInOrder(log,
                  {"S3 Quit", "S3 Render after request", "S3 Exit after *", "game FreeGameDLL"});
}

TEST_F(EngineProgram, EscapeThatNoStateTakesClosesTheProgram) {
    Fixture("state3", "enter:1:4");
    Fixture("state4", "escape:1 beat:15");
    Start();
    ASSERT_GE(WaitForPrefix("S4 Ready"), 0);
    FocusWindow();
    Xdo("key Escape");
    // Every state is asked; the one that took it keeps the program running.
    const int taken = WaitForLine([](const std::string& l) { return l == "S4 Escape taken"; });
    ASSERT_GE(taken, 0);
    EXPECT_EQ(Log()[taken - 1], "S3 Escape left");
    ASSERT_GE(WaitForPrefix("S4 Beat", (size_t)taken), 0);
    EXPECT_TRUE(Running());

    Xdo("key Escape");
    ASSERT_EQ(WaitForExit(), 0);
    const std::vector<std::string> log = Log();
    ExpectInOrder(log, {"S3 Escape left", "S4 Escape left", "S3 Exit after *", "game FreeGameDLL"});
}

TEST_F(EngineProgram, KeysButtonsAndMouseMotionReachAStateThroughInput) {
    Fixture("state3", "input receiver");
    Start();
    ASSERT_GE(WaitForPrefix("S3 Ready"), 0);
    FocusWindow();

    // A key held across many steps is pressed in exactly one.
    Xdo("keydown space");
    const int down = WaitForPrefix("S3 KeyDown 57 ");
    ASSERT_GE(down, 0);
    Xdo("keyup space");
    const int up = WaitForPrefix("S3 KeyUp 57 ");
    ASSERT_GE(up, 0);
    std::vector<std::string> log = Log();
    const double downStep = Numbers(log[down]).back();
    EXPECT_GT(Numbers(log[up]).back(), downStep + 1);
    EXPECT_EQ(Count(log, [](const std::string& l) { return StartsWith(l, "S3 KeyPressed 57 "); }),
              1);
    EXPECT_GE(Find(log, "S3 KeyPressed 57 step " + std::to_string((int)downStep)), 0);
    // The key also came through the window as a character for the text-input receiver.
    EXPECT_GE(Find(log, "S3 Char 258 32"), 0);

    // Buttons keep their order: left 0, right 1, middle 2.
    const struct {
        int xButton;
        int engineButton;
    } buttons[] = {{1, 0}, {3, 1}, {2, 2}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.engineButton);
        const size_t from = Log().size();
        Xdo("mousedown " + std::to_string(b.xButton));
        const std::string engine = std::to_string(b.engineButton);
        ASSERT_GE(WaitForPrefix("S3 ButtonDown " + engine + " ", from), 0);
        Xdo("mouseup " + std::to_string(b.xButton));
        ASSERT_GE(WaitForPrefix("S3 ButtonUp " + engine + " ", from), 0);
        log = Log();
        const std::vector<std::string> since(log.begin() + from, log.end());
        EXPECT_EQ(Count(since,
                        [&](const std::string& l) {
                            return StartsWith(l, "S3 ButtonPressed " + engine + " ");
                        }),
                  1);
        EXPECT_EQ(Count(since,
                        [&](const std::string& l) {
                            return StartsWith(l, "S3 ButtonDown ") &&
                                   !StartsWith(l, "S3 ButtonDown " + engine + " ");
                        }),
                  0);
    }

    // Relative movement: each step reports what moved since the last, so the steps of one
    // motion add up to it and nothing more follows.
    const struct {
        int dx;
        int dy;
    } moves[] = {{40, 0}, {-15, 25}, {3, -7}};
    for (const auto& move : moves) {
        SCOPED_TRACE(::testing::Message() << move.dx << " " << move.dy);
        const size_t from = Log().size();
        Xdo("mousemove_relative -- " + std::to_string(move.dx) + " " + std::to_string(move.dy));
        int dx = 0, dy = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((dx != move.dx || dy != move.dy) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            log = Log();
            dx = dy = 0;
            for (size_t i = from; i < log.size(); ++i) {
                if (StartsWith(log[i], "S3 Mouse ")) {
                    dx += (int)Numbers(log[i])[0];
                    dy += (int)Numbers(log[i])[1];
                }
            }
        }
        EXPECT_EQ(dx, move.dx);
        EXPECT_EQ(dy, move.dy);
    }

    Xdo("key Escape");
    EXPECT_EQ(WaitForExit(), 0);
}

// A change to an id the game cannot make leaves no state at all: the camera and the receiver of
// the states that went must not be called again (under AddressSanitizer any such call is a
// report), the program runs on with nothing in it, and Escape still ends it.
TEST_F(EngineProgram, ChangeToAnUnknownStateDropsTheCameraAndTheTextInputReceiver) {
    Fixture("state3", "camera receiver:keep change:30:99");
    Start();
    const int failed = WaitForLine([](const std::string& l) {
        return l == "CStateManager::EnterState FAILED to create object";
    });
    ASSERT_GE(failed, 0);
    EXPECT_TRUE(Running());
    FocusWindow();
    Xdo("type ab");
    // Keys are taken in order, so by the time Escape ends the program the letters were handled.
    Xdo("key Escape");
    EXPECT_EQ(WaitForExit(), 0);

    const std::vector<std::string> log = Log();
    const int gone = Find(log, "S3 Destroy");
    ASSERT_GE(gone, 0);
    EXPECT_GE(Find(log, "S3 Camera Apply 1"), 0) << "the camera was never applied";
    EXPECT_LT(Find(log, "S3 Camera Apply 1"), gone);
    EXPECT_EQ(Find(log, "game CreateEngineState 99"), gone + 1);
    for (size_t i = (size_t)gone + 1; i < log.size(); ++i) {
        EXPECT_FALSE(StartsWith(log[i], "S3 ")) << "a state that is gone was called: " << log[i];
        EXPECT_EQ(log[i].find(" Char "), std::string::npos) << log[i];
    }
    const std::string errors = ReadWholeFile(dir / "stderr.txt");
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
}

TEST_F(EngineProgram, LanguageIsReadAtStartAndWrittenWhenSet) {
    WriteWholeFile(dir / "language.dat", std::string("\x02\x00\x00\x00", 4));
    Fixture("state3", "setlanguage:1 quit:2");
    Start();
    ASSERT_EQ(WaitForExit(), 0);
    ExpectInOrder(Log(), {"S3 Init language 2", "S3 Language now 1"});
    EXPECT_EQ(ReadWholeFile(dir / "language.dat"), std::string("\x01\x00\x00\x00", 4));
}

// Links planted at the old temporary name and at the log's name point outside the folder: the
// choice is saved all the same, and neither file they point to is touched.
TEST_F(EngineProgram, PlantedLinksRedirectNeitherTheLanguageNorTheLog) {
    TempDir outside;
    WriteWholeFile(outside / "language", "not the program's");
    WriteWholeFile(outside / "log", "not the program's either");
    fs::create_symlink(outside / "language", dir / "language.dat.tmp");
    fs::create_symlink(outside / "log", dir / "log.txt");
    Fixture("state3", "setlanguage:2 quit:2");
    Start();
    ASSERT_EQ(WaitForExit(), 0);
    EXPECT_EQ(ReadWholeFile(dir / "language.dat"), std::string("\x02\x00\x00\x00", 4));
    EXPECT_EQ(ReadWholeFile(outside / "language"), "not the program's");
    EXPECT_EQ(ReadWholeFile(outside / "log"), "not the program's either");
    EXPECT_NE(ReadWholeFile(dir / "stderr.txt")
                  .find("Tarnwick: log.txt is a link, so the log is not written\n"),
              std::string::npos);
}

// A choice that cannot be saved is logged and lives in memory; the file keeps the old one.
TEST_F(EngineProgram, LanguageThatCannotBeSavedStaysInMemoryAndKeepsTheOldFile) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> arrange;
        bool oldFileStays; // false: the old choice was never a file
    } cases[] = {
        {"the file is a folder",
         [](const fs::path& d) { fs::create_directory(d / "language.dat"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"language.dat", "log.txt"})
            fs::remove_all(dir / name);
        WriteWholeFile(dir / "language.dat", std::string("\x01\x00\x00\x00", 4));
        if (!c.oldFileStays)
            fs::remove(dir / "language.dat");
        c.arrange(dir.Path());
        Fixture("state3", "setlanguage:2 quit:2");
        Start();
        ASSERT_EQ(WaitForExit(), 0);
        ExpectInOrder(Log(), {c.oldFileStays ? "S3 Init language 1" : "S3 Init language 0",
                              "CEngine::SetLanguage FAILED couldn't save language configuration",
                              "S3 Language now 2"});
        if (c.oldFileStays) {
            EXPECT_EQ(ReadWholeFile(dir / "language.dat"), std::string("\x01\x00\x00\x00", 4));
        }
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_FALSE(StartsWith(name, "language.dat.")) << name << ": a temporary file stayed";
        }
    }
}

TEST_F(EngineProgram, ExitAddressIsOpenedAfterTheWindowIsGone) {
    Fixture("state3", "exiturl:http://scores.invalid/list quit:2");
    Start();
    ASSERT_EQ(WaitForExit(), 0);
    EXPECT_EQ(Records(), (std::vector<std::string>{"shell\topen\thttp://scores.invalid/list"}));
}

// The real opener path, with a stand-in first on PATH: a web address reaches it as its one
// argument and it inherits nothing but the standard streams (no log, no socket, no file); any
// other address is refused and never reaches it. The real plug-ins show that what the display
// and the audio open is not handed on either.
TEST_F(EngineProgram, TheOpenerGetsOnlyAWebAddressAndInheritsNoFile) {
    const fs::path report = dir / "opened";
    m_options.record = false;
    const char* path = std::getenv("PATH");
    m_options.environment = {
        {"PATH", std::string(FIXTURE_OPENER_DIR) + ":" + (path ? path : "/usr/bin:/bin")},
        {"TARNWICK_OPENER_REPORT", report.string()}};
    const struct {
        const char* address;
        bool opened;
        bool realPlugins; // the real renderer over OpenGL and the real sound over SDL
    } cases[] = {{"file:///etc/passwd", false, false},
                 {"--help", false, false},
                 {"https://scores.invalid/list?a=1&b=two", true, false},
                 {"http://scores.invalid/", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        fs::remove(report);
        if (c.realPlugins) {
            Config("gfxdll", "string gfxdll=prism.so");
            Config("sounddll", "string sounddll=chime.so");
        }
        Fixture("state3", std::string("exiturl:") + c.address + " quit:2");
        Start();
        ASSERT_EQ(WaitForExit(), 0);
        if (!c.opened) {
            EXPECT_NE(ReadWholeFile(dir / "stderr.txt")
                          .find(std::string("ShellExecuteA: not a web address, not opened: ") +
                                c.address + "\n"),
                      std::string::npos);
            EXPECT_FALSE(fs::exists(report)) << ReadWholeFile(report);
            continue;
        }
        // The opener runs detached and may finish after the program.
        ASSERT_TRUE(PollFor(10.0, [&] { return fs::exists(report); })) << "the opener never ran";
        const std::vector<std::string> lines = SplitLines(ReadWholeFile(report));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "1");
        EXPECT_EQ(lines[1], c.address);
        for (size_t i = 2; i < lines.size(); ++i) {
            const int fd = std::atoi(lines[i].c_str());
            EXPECT_LE(fd, 2) << "inherited: " << lines[i];
        }
    }
}

TEST_F(EngineProgram, FirstExitAddressStaysUnlessQuitReplacesIt) {
    const struct {
        const char* options;
        const char* opened;
    } cases[] = {
        {"exiturl:http://first.invalid/ exiturl:http://second.invalid/ quit:2",
         "http://first.invalid/"},
        {"exiturl:http://first.invalid/ exitquit:http://last.invalid/", "http://last.invalid/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        fs::remove(dir / "record.txt");
        Fixture("state3", c.options);
        Start();
        ASSERT_EQ(WaitForExit(), 0);
        EXPECT_EQ(Records(), (std::vector<std::string>{std::string("shell\topen\t") + c.opened}));
    }
    // Quitting with the address closes after the frame, as Quit does.
    const std::vector<std::string> log = Log();
    EXPECT_EQ(Count(log, [](const std::string& l) { return l == "S3 Render after request"; }), 1);
}

TEST_F(EngineProgram, TwentyFirstStateIsRefused) {
    Fixture("state3", "enter:1:4:20 quit:2");
    Fixture("state4", "");
    Start();
    ASSERT_EQ(WaitForExit(), 0);
    const std::vector<std::string> log = Log();
    EXPECT_EQ(Count(log, [](const std::string& l) { return l == "S4 Init language 0"; }), 19);
    EXPECT_EQ(Count(log,
                    [](const std::string& l) {
                        return l == "CStateManager::EnterState FAILED Too many engine states";
                    }),
              1);
    EXPECT_EQ(Count(log, [](const std::string& l) { return l == "game CreateEngineState 4"; }), 19);
    EXPECT_EQ(Count(log, [](const std::string& l) { return l == "S4 Destroy"; }), 19);
}

// Start-up failures: the log lines in order, the message box if any, no shutdown of a start
// that never finished, and the program ends with status 1.
struct StartFailure {
    const char* what;
    std::vector<std::pair<std::string, std::string>> config; // key, line
    std::vector<std::pair<std::string, std::string>> fixture;
    std::vector<std::string> lines;
    std::vector<std::string> records;
    const char* absent; // a line that must not appear
    const char* reason; // what standard error says failed
};

const std::vector<StartFailure>& StartFailures() {
    static const std::vector<StartFailure> failures = {
        {"sound module missing",
         {{"sounddll", "string sounddll=absent_sound.dll"}},
         {},
         {"CEngine::Init_SoundAPI absent_sound.dll",
          "CEngine::Init_SoundAPI FAILED Couldn't load absent_sound.dll"},
         {"messagebox\tabsent_sound.dll\tCouldn't load dll"},
         "CEngine::Init_GfxAPI fixture_gfx.so",
         "the sound plug-in absent_sound.dll could not be loaded or started"},
        {"sound entry point missing",
         {{"sounddll", "string sounddll=fixture_empty.so"}},
         {},
         {"CEngine::Init_SoundAPI FAILED Couldn't load fixture_empty.so"},
         {"messagebox\tfixture_empty.so\tCouldn't load dll"},
         "CEngine::Init_GfxAPI fixture_gfx.so",
         "the sound plug-in fixture_empty.so could not be loaded or started"},
        {"sound entry point gives nothing",
         {},
         {{"sound_entry_null", "1"}},
         {"sound GetSoundAPI", "CEngine::Init_SoundAPI FAILED Couldn't load fixture_sound.so"},
         {"messagebox\tfixture_sound.so\tCouldn't load dll"},
         "CEngine::Init_GfxAPI fixture_gfx.so",
         "the sound plug-in fixture_sound.so could not be loaded or started"},
        {"sound start fails",
         {},
         {{"sound_init", "0"}},
         {"sound GetSoundAPI", "sound Init window 1"},
         {},
         "CEngine::Init_GfxAPI fixture_gfx.so",
         "no audio output could be opened for the sound plug-in fixture_sound.so; "
         "SDL_AUDIODRIVER=dummy runs the game silently"},
        {"renderer module missing",
         {{"gfxdll", "string gfxdll=absent_gfx.dll"}},
         {},
         {"CEngine::Init_GfxAPI absent_gfx.dll",
          "CEngine::Init_GfxAPI FAILED Couldn't load absent_gfx.dll"},
         {"messagebox\tabsent_gfx.dll\tCouldn't load dll"},
         "CStateManager::LoadGame fixture_game.so",
         "the renderer plug-in absent_gfx.dll could not be loaded or could not open the display"},
        {"renderer entry point missing",
         {{"gfxdll", "string gfxdll=fixture_empty.so"}},
         {},
         {"CEngine::Init_GfxAPI FAILED Couldn't load fixture_empty.so"},
         {"messagebox\tfixture_empty.so\tCouldn't load dll"},
         "CStateManager::LoadGame fixture_game.so",
         "the renderer plug-in fixture_empty.so could not be loaded or could not open the display"},
        {"renderer entry point gives nothing",
         {},
         {{"gfx_entry_null", "1"}},
         {"gfx GetGfxAPI", "CEngine::Init_GfxAPI FAILED Couldn't load fixture_gfx.so"},
         {"messagebox\tfixture_gfx.so\tCouldn't load dll"},
         "CStateManager::LoadGame fixture_game.so",
         "the renderer plug-in fixture_gfx.so could not be loaded or could not open the display"},
        {"display fails",
         {},
         {{"gfx_create", "0"}},
         {"gfx GetGfxAPI", "gfx Create window 1 size 640*480 colour 16 depth 16 stencil 0 "
                           "windowed 1"},
         {},
         "CStateManager::LoadGame fixture_game.so",
         "the renderer plug-in fixture_gfx.so could not be loaded or could not open the display"},
        {"game module missing",
         {{"gamedll", "string gamedll=absent_game.dll"}},
         {},
         {"CStateManager::LoadGame absent_game.dll", "CStateManager::LoadGame FAILED Couldn't load",
          "CEngine::Create FAILED Couldn't load game"},
         {"messagebox\tabsent_game.dll\tCouldn't load game dll"},
         "CStateManager::FreeGame",
         "the game module absent_game.dll could not be loaded or started"},
        {"game without entry points",
         {{"gamedll", "string gamedll=fixture_empty.so"}},
         {},
         {"CStateManager::LoadGame fixture_empty.so",
          "CStateManager::LoadGame FAILED Couldn't find CreateEngineState",
          "CEngine::Create FAILED Couldn't load game"},
         {"messagebox\tfixture_empty.so\tCouldn't initialize game dll"},
         "CStateManager::LoadGame FAILED Couldn't initialize game",
         "the game module fixture_empty.so could not be loaded or started"},
        {"game start gives false",
         {},
         {{"game_init", "0"}},
         {"game InitGameDLL", "CStateManager::LoadGame FAILED Couldn't initialize game",
          "CEngine::Create FAILED Couldn't load game"},
         {"messagebox\tfixture_game.so\tCouldn't initialize game dll"},
         "game CreateEngineState 3",
         "the game module fixture_game.so could not be loaded or started"},
        {"game without a state factory",
         {{"gamedll", "string gamedll=fixture_game_nofactory.so"}},
         {},
         {"game InitGameDLL", "CStateManager::LoadGame FAILED Couldn't find CreateEngineState",
          "gfx Texture.Load mousecursor", "CStateManager::EnterState FAILED func_ptr NULL",
          "CEngine::Create FAILED Couldn't set default game state: 3"},
         {},
         "CStateManager::FreeGame",
         "the game's first state (3) could not be entered"},
        {"first state unknown",
         {},
         {},
         {"game CreateEngineState 3", "CStateManager::EnterState FAILED to create object",
          "CEngine::Create FAILED Couldn't set default game state: 3"},
         {},
         "CStateManager::FreeGame",
         "the game's first state (3) could not be entered"},
        {"first state fails its start",
         {},
         {{"state3", "initfail"}},
         {"S3 Init language 0", "CStateManager::EnterState FAILED to initialize object",
          "CEngine::Create FAILED Couldn't set default game state: 3"},
         {},
         "S3 Ready step 0.0066666668 actions 0",
         "the game's first state (3) could not be entered"},
    };
    return failures;
}

class EngineStartFailure : public EngineProgram, public ::testing::WithParamInterface<size_t> {};

TEST_P(EngineStartFailure, LogsBoxesAndEnds) {
    const StartFailure& f = StartFailures()[GetParam()];
    SCOPED_TRACE(f.what);
    for (const auto& c : f.config)
        Config(c.first, c.second);
    for (const auto& c : f.fixture)
        Fixture(c.first, c.second);
    Start();
    ASSERT_EQ(WaitForExit(), 1);
    const std::vector<std::string> log = Log();
    ExpectInOrder(log, f.lines);
    const std::string errors = ReadWholeFile(dir / "stderr.txt");
    EXPECT_NE(errors.find(std::string("Tarnwick: start-up failed: ") + f.reason + "\n"),
              std::string::npos)
        << errors;
    EXPECT_EQ(Find(log, f.absent), -1) << f.absent;
    EXPECT_EQ(Records(), f.records);
    // A start that failed is not shut down: no state pass ever ran.
    EXPECT_EQ(Find(log, "CStateManager::FreeGame"), -1);
}

INSTANTIATE_TEST_SUITE_P(Rows, EngineStartFailure,
                         ::testing::Range<size_t>(0, StartFailures().size()));

} // namespace
