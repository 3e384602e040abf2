// The real program with the real modules and the generated archives, started with one of its
// files replaced by something that is no regular file (every start ends or reaches its screen
// in its usual time, small, and still answers) or with a damaged archive (named).
#include "game_run_dir.h"

#include "support/peak_memory.h"
#include "support/program_process.h"
#include "support/whole_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const double kTimeout = 30.0;
const long kMemoryLimitKb = 200 * 1024;

class FileFaultsProgram : public GameRunDirTest {
protected:
    void SetUp() override {
        GameRunDirTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // English chosen, so the intro starts at once and brings up every screen.
        WriteWholeFile(dir / "language.dat", std::string("\x02\x00\x00\x00", 4));
    }

    void TearDown() override {
        m_program.Kill();
        if (HasFailure()) {
            std::printf("---- log.txt\n%s\n---- standard error\n%s\n",
                        ReadWholeFile(dir / "log.txt").c_str(),
                        ReadWholeFile(dir / "stderr.txt").c_str());
        }
    }

    void Start(const std::string& audioDriver = "dummy") {
        CProgramProcess::Options options;
        options.audioDriver = audioDriver;
        ASSERT_TRUE(m_program.Start(RUN_DIR "/engine", dir.Path(), options));
    }

    // Polls until the condition holds or the program has ended, noting its peak memory.
    bool WaitWhileRunning(const std::function<bool()>& condition) {
        return PollFor(kTimeout, [&] {
            peakKb = std::max(peakKb, PeakMemoryKb(std::to_string(m_program.Pid())));
            return condition() || !m_program.Running();
        });
    }

    bool Logged(const std::string& line) {
        std::istringstream log(ReadWholeFile(dir / "log.txt"));
        std::string got;
        while (std::getline(log, got)) {
            if (got == line)
                return true;
        }
        return false;
    }

    int WaitExit() {
        int status = -1;
        if (!m_program.WaitExit(kTimeout, &status))
            ADD_FAILURE() << "the program did not end within " << kTimeout << " s";
        return status;
    }

    CProgramProcess m_program;
    long peakKb = 0;
};

struct NoFileCase {
    const char* what;
    const char* name;
    const char* device; // nullptr: a FIFO
    // The log line that shows the name was tried and refused; nullptr: start-up ends, status 1.
    const char* refused;
};

void PrintTo(const NoFileCase& c, std::ostream* out) { *out << c.what; }

class NoRegularFile : public FileFaultsProgram, public ::testing::WithParamInterface<NoFileCase> {};

TEST_P(NoRegularFile, NeitherHangsNorGrows) {
    const NoFileCase& c = GetParam();
    fs::remove(dir / c.name);
    if (c.device)
        fs::create_symlink(c.device, dir / c.name);
    else
        ASSERT_EQ(mkfifo((dir / c.name).c_str(), 0600), 0);
    Start();
    if (c.refused) {
        // The font is the game module's last step before its first screen.
        ASSERT_TRUE(
            WaitWhileRunning([&] { return Logged(c.refused) && Logged("CFont::Init xmasfont"); }));
        ASSERT_TRUE(m_program.Running()) << "the start ended";
        // A program stuck in an open would not answer this.
        kill(m_program.Pid(), SIGTERM);
        EXPECT_EQ(WaitExit(), 0);
    } else {
        WaitWhileRunning([] { return false; });
        EXPECT_EQ(WaitExit(), 1);
    }
    EXPECT_LT(peakKb, kMemoryLimitKb);
}

INSTANTIATE_TEST_SUITE_P(
    Files, NoRegularFile,
    ::testing::Values(NoFileCase{"fifo_hs", "hs.dat", nullptr,
                                 "CFileSystemManager::OpenFile FAILED, file: hs.dat"},
                      NoFileCase{"fifo_hsdefault", "hsdefault.dat", nullptr,
                                 "CFileSystemManager::OpenFile FAILED, file: hsdefault.dat"},
                      NoFileCase{"fifo_language", "language.dat", nullptr,
                                 "CFileSystemManager::OpenFile FAILED, file: language.dat"},
                      NoFileCase{"fifo_config", "config.dat", nullptr, nullptr},
                      NoFileCase{"fifo_gfx", "gfx.bnd", nullptr, nullptr},
                      NoFileCase{"zero_config", "config.dat", "/dev/zero", nullptr},
                      NoFileCase{"zero_gfx", "gfx.bnd", "/dev/zero", nullptr},
                      NoFileCase{"zero_hs", "hs.dat", "/dev/zero",
                                 "CFileSystemManager::OpenFile FAILED, file: hs.dat"}),
    [](const ::testing::TestParamInfo<NoFileCase>& info) { return std::string(info.param.what); });

struct DamageCase {
    const char* what;
    const char* archive;
    bool cut; // else one byte in the middle is flipped
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.what; }

class DamagedArchive : public FileFaultsProgram,
                       public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedArchive, IsNamedAndEndsTheStart) {
    const DamageCase& c = GetParam();
    std::string bytes = ReadWholeFile(dir / c.archive);
    ASSERT_GT(bytes.size(), 2u);
    if (c.cut)
        bytes.resize(bytes.size() - 1);
    else
        bytes[bytes.size() / 2] ^= 0x01;
    WriteWholeFile(dir / c.archive, bytes);
    Start();
    EXPECT_EQ(WaitExit(), 1);
    const std::string reason = std::string("the archive ") + c.archive + " failed its check";
    EXPECT_NE(ReadWholeFile(dir / "stderr.txt").find("Tarnwick: " + reason), std::string::npos);
    EXPECT_TRUE(
        Logged(std::string("InitGameDLL FAILED archive ") + c.archive + " failed its check"));
    EXPECT_TRUE(Logged("CStateManager::LoadGame FAILED Couldn't initialize game"));
}

INSTANTIATE_TEST_SUITE_P(Archives, DamagedArchive,
                         ::testing::Values(DamageCase{"gfx_flipped", "gfx.bnd", false},
                                           DamageCase{"gfx_cut", "gfx.bnd", true},
                                           DamageCase{"sounds_flipped", "sounds.bnd", false},
                                           DamageCase{"sounds_cut", "sounds.bnd", true}),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                             return std::string(info.param.what);
                         });

// No sound device: the reason says so and how to play without sound.
TEST_F(FileFaultsProgram, NoAudioOutputSaysHowToPlaySilently) {
    Start("nonexistent");
    EXPECT_EQ(WaitExit(), 1);
    EXPECT_NE(ReadWholeFile(dir / "stderr.txt")
                  .find("Tarnwick: start-up failed: no audio output could be opened for the sound "
                        "plug-in chime.dll; SDL_AUDIODRIVER=dummy runs the game silently\n"),
              std::string::npos);
}

} // namespace
