// The real engine program with the real renderer under an X server of its own, windowed and full
// screen: the log lines of Create, the grey it clears to, the frame scaled and centred on the
// desktop, and the desktop's mode afterwards.
#include "support/program_process.h"
#include "support/screen_shot.h"
#include "support/temp_dir.h"
#include "support/whole_file.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const double kTimeout = 30.0;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

class EnginePrismTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getenv("DISPLAY"), nullptr) << "runs under tests/with_display.sh";
        ASSERT_FALSE(m_dir.Path().empty());
        fs::create_symlink(fs::path(RUN_DIR) / "prism.so", m_dir / "prism.so");
        for (const char* module : {"fixture_sound.so", "fixture_game.so"}) {
            fs::create_symlink(fs::path(ENGINE_FIXTURES) / module, m_dir / module);
        }
    }
    void TearDown() override {
        m_program.Kill();
        if (HasFailure() && !m_dir.Path().empty()) {
            printf("---- log.txt\n%s\n---- standard error\n%s\n", Log().c_str(),
                   ReadWholeFile(m_dir / "stderr.txt").c_str());
        }
    }

    // The program with the real renderer; the first state beats every 30 steps and quits after
    // six seconds of steps.
    void Start(bool fullscreen) {
        std::ofstream(m_dir / "config.dat")
            << "bool fullscreen=" << (fullscreen ? 1 : 0) << "\n"
            << "bool log=1\nint xres=800\nint yres=600\nint bpp=16\nint depthbpp=16\n"
            << "string gfxdll=prism.so\nstring sounddll=fixture_sound.so\n"
            << "string gamedll=fixture_game.so\n";
        std::ofstream(m_dir / "fixture.cfg") << "state3=beat:30 quit:900\n";
        ASSERT_TRUE(m_program.Start(RUN_DIR "/engine", m_dir.Path()));
    }

    std::string Log() { return ReadWholeFile(m_dir / "log.txt"); }

    bool HasLine(const std::string& line) {
        std::vector<std::string> lines = Lines(Log());
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Polls the log until the line is there or the program has ended.
    bool WaitForLine(const std::string& line) {
        return WaitForLogLine(
                   m_dir / "log.txt", [&](const std::string& l) { return l == line; }, kTimeout,
                   &m_program) >= 0;
    }

    int WaitForExit() {
        int status = -1;
        return m_program.WaitExit(kTimeout, &status) ? status : -1;
    }

    TempDir m_dir;
    CProgramProcess m_program;
};

const Rgb kBlack{0, 0, 0};

bool Grey(const Rgb& p) {
    return std::abs(p.r - 128) <= 1 && std::abs(p.g - 128) <= 1 && std::abs(p.b - 128) <= 1;
}

TEST_F(EnginePrismTest, WindowedProgramClearsToTheGreyOfCreate) {
    Start(false);
    ASSERT_TRUE(WaitForLine("S3 Beat 60"));
    ScreenShot screen;
    ASSERT_TRUE(screen.Valid());
    screen.Save(std::string(TEST_BINARY_DIR) + "/engine_windowed.ppm");
    EXPECT_TRUE(HasLine("CPrism::Create - width=800, height=600, bpp=16, depth=16. stencil=0"));
    EXPECT_TRUE(HasLine("CPrism::Create - Windowed mode"));
    EXPECT_FALSE(HasLine("CPrism::Init_FullScreen"));
    // The window at the top left; away from the cursor in its middle the frame is the clear
    // colour.
    int grey = 0;
    const int points[][2] = {{600, 150}, {790, 10}, {10, 590}, {790, 590}, {200, 450}};
    for (const auto& p : points) {
        grey += Grey(screen.At(p[0], p[1]));
    }
    EXPECT_EQ(grey, 5) << ToString(screen.At(600, 150));
    EXPECT_EQ(WaitForExit(), 0);
}

TEST_F(EnginePrismTest, FullScreenFrameIsScaledAndCentredAndTheDesktopKeepsItsMode) {
    ScreenShot before;
    ASSERT_TRUE(before.Valid());
    const int width = before.width;
    const int height = before.height;
    Start(true);
    ASSERT_TRUE(WaitForLine("S3 Beat 60"));
    ScreenShot screen;
    ASSERT_TRUE(screen.Valid());
    screen.Save(std::string(TEST_BINARY_DIR) + "/engine_fullscreen_" + std::to_string(width) + "x" +
                std::to_string(height) + ".ppm");
    EXPECT_TRUE(HasLine("CPrism::Create - width=800, height=600, bpp=16, depth=16. stencil=0"));
    EXPECT_TRUE(HasLine("CPrism::Init_FullScreen"));
    EXPECT_FALSE(HasLine("CPrism::Create - Windowed mode"));
    EXPECT_FALSE(HasLine("CPrism::Init_FullScreen ChangeDisplaySettings FAILED"));

    // 800 x 600 scaled as far as the desktop allows, its aspect kept, black around it.
    int outWidth = width;
    int outHeight = height;
    if ((long long)width * 600 > (long long)height * 800) {
        outWidth = height * 800 / 600;
    } else {
        outHeight = width * 600 / 800;
    }
    const int left = (width - outWidth) / 2;
    const int top = (height - outHeight) / 2;
    const int right = left + outWidth;
    const int bottom = top + outHeight;
    // The frame's corners and its quarters are the clear colour; the cursor is in its middle.
    const int points[][2] = {{left + 1, top + 1},
                             {right - 2, top + 1},
                             {left + 1, bottom - 2},
                             {right - 2, bottom - 2},
                             {left + outWidth / 4, top + outHeight / 4},
                             {left + outWidth * 3 / 4, top + outHeight * 3 / 4}};
    for (const auto& p : points) {
        EXPECT_TRUE(Grey(screen.At(p[0], p[1])))
            << "(" << p[0] << ", " << p[1] << ") is " << ToString(screen.At(p[0], p[1]));
    }
    if (top > 0) {
        EXPECT_EQ(screen.At(width / 2, top - 1), kBlack);
        EXPECT_EQ(screen.At(width / 2, bottom), kBlack);
    }
    if (left > 0) {
        EXPECT_EQ(screen.At(left - 1, height / 2), kBlack);
        EXPECT_EQ(screen.At(right, height / 2), kBlack);
    }

    EXPECT_EQ(WaitForExit(), 0);
    ScreenShot after;
    EXPECT_EQ(after.width, width) << "the desktop's mode is unchanged";
    EXPECT_EQ(after.height, height);
}

} // namespace
