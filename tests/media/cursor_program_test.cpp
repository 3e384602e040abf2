// The real program with the real renderer and image plug-in: the cursor picture comes from the
// loose file rather than the archive, is drawn from (400, 300), follows mouse motion sent to the
// window and stops at the screen's edges. Screenshots of each stage are kept beside the test.
#include "bnd_writer.h"
#include "imageformat/disk_files.h"
#include "imageformat/tga_writer.h"

#include "support/program_process.h"
#include "support/screen_shot.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool IsGreen(Rgb p) { return p.r < 40 && p.g > 215 && p.b < 40; }

class CursorProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir.File("plugins"));
        fs::copy_file(RUN_DIR "/plugins/easel.dil", dir.File("plugins/easel.dil"));
        // The loose picture is green, the archive's member of the same name red.
        ASSERT_TRUE(WriteBytes(dir.File("mousecursor.tga"), Square(0, 255, 0).Bytes()));
        ASSERT_TRUE(
            WriteArchive(dir.File("gfx.bnd"), {{"mousecursor.tga", Square(255, 0, 0).Bytes()}}));
        std::ofstream config(dir.File("config.dat"));
        config << "bool fullscreen=0\nbool log=1\nint xres=800\nint yres=600\n"
               << "string gfxdll=prism.so\nstring sounddll=" RUN_DIR "/chime.so"
               << "\nstring gamedll=" << CURSOR_GAME << "\n";
    }
    void TearDown() override {
        if (m_program.Pid() <= 0)
            return;
        if (!Exited(2.0))
            m_program.Stop(5.0);
    }

    static TgaFile Square(uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 32 * 32; ++i)
            rgba.insert(rgba.end(), {r, g, b, 255});
        return TopDownRgba(32, 32, rgba);
    }

    void Start() {
        CProgramProcess::Options options;
        options.captureOutput = false;
        ASSERT_TRUE(m_program.Start(RUN_DIR "/engine", dir.Path(), options));
    }
    bool Exited(double seconds) { return m_program.WaitExit(seconds, &m_exitCode); }
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::ifstream in(dir.File("log.txt"));
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
        return lines;
    }
    bool Logged(const std::string& line) const {
        for (const std::string& l : LogLines())
            if (l == line)
                return true;
        return false;
    }
    std::string LogText() const {
        std::string text;
        for (const std::string& l : LogLines())
            text += "  " + l + "\n";
        return text;
    }

    // The 32-pixel square drawn for hot spot (hx, hy): green inside, not green just outside,
    // wherever that lies on the screen.
    bool CursorAt(int hx, int hy) {
        if (!screen.Grab())
            return false;
        const int x0 = hx - 16, y0 = hy - 16, x1 = hx + 16, y1 = hy + 16;
        auto on = [&](int x, int y) { return x >= 0 && y >= 0 && x < 800 && y < 600; };
        const int inside[][2] = {{x0 + 2, y0 + 2}, {x1 - 3, y0 + 2}, {x0 + 2, y1 - 3},
                                 {x1 - 3, y1 - 3}, {hx, hy},         {hx - 1, hy - 1}};
        const int outside[][2] = {{x0 - 2, hy}, {x1 + 1, hy}, {hx, y0 - 2}, {hx, y1 + 1}};
        for (const auto& p : inside)
            if (on(p[0], p[1]) && !IsGreen(screen.At(p[0], p[1])))
                return false;
        for (const auto& p : outside)
            if (on(p[0], p[1]) && IsGreen(screen.At(p[0], p[1])))
                return false;
        return true;
    }
    void ExpectCursorAt(int hx, int hy, const char* stage) {
        const std::string line =
            "cursor hot spot " + std::to_string(hx) + ".00 " + std::to_string(hy) + ".00";
        EXPECT_TRUE(PollFor(10.0, [&] { return Logged(line); }))
            << stage << ": no \"" << line << "\" in the log:\n"
            << LogText();
        EXPECT_TRUE(PollFor(10.0, [&] { return CursorAt(hx, hy); }))
            << stage << ": the screen does not show the cursor at " << hx << ", " << hy;
        screen.Save(std::string(TEST_BINARY_DIR "/cursor_") + stage + ".ppm");
    }
    void MoveMouse(int dx, int dy, int times) {
        for (int i = 0; i < times; ++i)
            ASSERT_EQ(RunTool({"xdotool", "mousemove_relative", "--", std::to_string(dx),
                               std::to_string(dy)}),
                      0);
    }

    TempDir dir;
    ScreenShot screen;
    CProgramProcess m_program;
    int m_exitCode = -1;
};

TEST_F(CursorProgramTest, LooseCursorFollowsTheMouseAndStopsAtTheEdges) {
    Start();
    const bool started = PollFor(20.0, [&] {
        return Logged("cursor state ready") || (!fs::exists(dir.File("log.txt")) && Exited(0));
    });
    ASSERT_TRUE(started && Logged("cursor state ready")) << "the program did not start:\n"
                                                         << LogText();

    // The square's corner starts at (400, 300); the state's offset puts the hot spot in its
    // centre.
    ExpectCursorAt(416, 316, "start");
    MoveMouse(100, 50, 1);
    ExpectCursorAt(516, 366, "moved");
    MoveMouse(-250, 0, 4);
    ExpectCursorAt(0, 366, "left_edge");
    MoveMouse(0, -250, 3);
    ExpectCursorAt(0, 0, "top_left");
    MoveMouse(250, 250, 5);
    ExpectCursorAt(800, 600, "bottom_right");
    // At once back from the edge: the position was held there, not carried beyond it.
    MoveMouse(-10, -20, 1);
    ExpectCursorAt(790, 580, "back");
    EXPECT_FALSE(fs::exists(dir.File("record.txt"))) << "a message box was shown";

    // Escape, taken by no state, ends the program: the cursor texture, the formats and their
    // plug-in go in that order without a crash.
    ASSERT_EQ(RunTool({"xdotool", "key", "Escape"}), 0);
    ASSERT_TRUE(Exited(10.0)) << "the program did not end after Escape:\n" << LogText();
    EXPECT_EQ(m_exitCode, 0);
}

} // namespace
