// The real engine program with the real sound plug-in chime.so, the fixture renderer and the
// fixture game, under its own X server: start-up and shutdown with a silent audio driver, and
// the start-up that ends when no audio driver can be had.
#include "sound/sound_files.h"
#include "support/program_process.h"
#include "support/temp_dir.h"
#include "support/whole_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace soundtest;
namespace fs = std::filesystem;

namespace {

// Gives the index of the first line that equals the text in full, or -1. The index is also a
// position in time, so two results can be compared to tell which step was logged first.
int Find(const std::vector<std::string>& lines, const std::string& line) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == line) {
            return (int)i;
        }
    }
    return -1;
}

// Each test gets a folder laid out as the program's working directory: links to the plug-ins,
// config.dat and the fixture game's script. Run starts the program there, and the tests judge it
// by its exit status and the files it leaves behind.
class ChimeEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under tests/with_display.sh";
        // A fatal failure here skips the test body but not TearDown, which is why TearDown checks
        // the path again.
        ASSERT_FALSE(m_dir.Path().empty());
        for (const char* module : {"fixture_gfx.so", "fixture_game.so"}) {
            fs::create_symlink(fs::path(FIXTURE_MODULE_DIR) / module, m_dir / module);
        }
        // config.dat below names chime.dll while the folder holds chime.so; the log keeps the
        // configured name, so the tests search for that one.
        fs::create_symlink(fs::path(RUN_DIR) / "chime.so", m_dir / "chime.so");
        WriteFileBytes(m_dir / "config.dat",
                       Bytes("bool fullscreen=0\nbool log=1\nint xres=640\nint yres=480\n"
                             "string gfxdll=fixture_gfx.so\nstring sounddll=chime.dll\n"
                             "string gamedll=fixture_game.so\n"));
        // The game's first state ends the program in its third step.
        WriteFileBytes(m_dir / "fixture.cfg", Bytes("state3=quit:3\n"));
    }

    void TearDown() override {
        // Killed before the files are read, so that a program still running no longer adds to
        // them.
        m_program.Kill();
        if (HasFailure() && !m_dir.Path().empty()) {
            std::printf("---- log.txt\n%s\n---- standard error\n%s\n---- recorded\n%s\n",
                        ReadWholeFile(m_dir / "log.txt").c_str(),
                        ReadWholeFile(m_dir / "stderr.txt").c_str(),
                        ReadWholeFile(m_dir / "record.txt").c_str());
        }
    }

    static std::vector<uint8_t> Bytes(const std::string& text) {
        return std::vector<uint8_t>(text.begin(), text.end());
    }

    // Runs the program with the audio driver given; its exit status, or -1 when it had to be
    // killed after the time allowed.
    int Run(const char* audioDriver, double seconds = 30.0) {
        CProgramProcess::Options options;
        options.audioDriver = audioDriver;
        // A program that could not be started also gives -1, which matches neither of the statuses
        // the tests expect.
        if (!m_program.Start(RUN_DIR "/engine", m_dir.Path(), options))
            return -1;
        int status = -1;
        return m_program.WaitExit(seconds, &status) ? status : -1;
    }

    std::vector<std::string> Log() const { return SplitLines(ReadWholeFile(m_dir / "log.txt")); }
    std::vector<std::string> Records() const {
        return SplitLines(ReadWholeFile(m_dir / "record.txt"));
    }
    std::string Errors() const { return ReadWholeFile(m_dir / "stderr.txt"); }

private:
    // Declared before m_program and so destroyed after it: the folder object outlasts the process
    // object.
    TempDir m_dir;
    CProgramProcess m_program;
};

TEST_F(ChimeEngineTest, StartsAndShutsDownCleanlyWithASilentDriver) {
    ASSERT_EQ(Run("dummy"), 0);
    const std::vector<std::string> log = Log();
    const int sound = Find(log, "CEngine::Init_SoundAPI chime.dll");
    // Has to be fatal: with sound at -1, the next comparison would pass for a graphics line found
    // anywhere.
    ASSERT_GE(sound, 0);
    EXPECT_GT(Find(log, "CEngine::Init_GfxAPI fixture_gfx.so"), sound) << "start-up goes on";
    EXPECT_GE(Find(log, "game FreeGameDLL"), 0) << "and the program shuts down";
    // rfind with position 0 matches at the start of the line alone, so this looks for lines the
    // plug-in itself logged.
    for (const std::string& line : log) {
        EXPECT_EQ(line.rfind("CChime", 0), std::string::npos) << line;
    }
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(Errors().find("platform: BASS"), std::string::npos) << Errors();
}

TEST_F(ChimeEngineTest, StartUpEndsWithoutAHangWhenNoAudioDriverCanBeHad) {
    // A hang would come back as -1 from Run, so the exact 1 tells a refused start from a killed
    // program.
    ASSERT_EQ(Run("nonexistent"), 1) << "a failed start-up";
    const std::vector<std::string> log = Log();
    ASSERT_GE(Find(log, "CEngine::Init_SoundAPI chime.dll"), 0);
    EXPECT_EQ(Find(log, "CEngine::Init_GfxAPI fixture_gfx.so"), -1) << "start-up ends there";
    EXPECT_EQ(Find(log, "game InitGameDLL"), -1);
    for (const std::string& line : log) {
        EXPECT_EQ(line.rfind("CChime", 0), std::string::npos) << "not logged: " << line;
    }
    EXPECT_TRUE(Records().empty()) << "nor shown";
}

} // namespace
