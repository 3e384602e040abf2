// The real program with the real modules and the generated archives, started in a fresh
// working directory under its own X server: what its log shows of the game module's start.
#include "game_fakes.h"
#include "game_run_dir.h"

#include "support/program_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

const double kTimeout = 30.0;

std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The members archives.txt lists for the archive.
std::set<std::string> ListedMembers(const std::string& archive) {
    std::set<std::string> members;
    bool inside = false;
    for (std::string line : Lines(fs::path(TEST_SOURCE_DIR) / ".." / "assets" / "archives.txt")) {
        line.erase(0, line.find_first_not_of(" \t"));
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("archive ", 0) == 0)
            inside = line == "archive " + archive;
        else if (inside)
            members.insert(line);
    }
    return members;
}

class GameProgram : public GameRunDirTest {
protected:
    void TearDown() override {
        m_program.Kill();
        if (HasFailure()) {
            std::ifstream log(dir / "log.txt"), err(dir / "stderr.txt");
            std::printf("---- log.txt\n%s\n---- standard error\n%s\n",
                        std::string(std::istreambuf_iterator<char>(log), {}).c_str(),
                        std::string(std::istreambuf_iterator<char>(err), {}).c_str());
        }
    }

    void Start() { ASSERT_TRUE(m_program.Start(RUN_DIR "/engine", dir.Path())); }

    bool Running() { return m_program.Running(); }

    std::vector<std::string> Log() { return Lines(dir / "log.txt"); }

    // Waits for a line that passes the test; its index, or -1 when none came while it ran.
    int WaitForLine(const std::function<bool(const std::string&)>& test) {
        return WaitForLogLine(dir / "log.txt", test, kTimeout, &m_program);
    }

    // The member lines that follow the archive's "Added" line.
    static std::set<std::string> LoggedMembers(const std::vector<std::string>& lines,
                                               const std::string& archive) {
        std::set<std::string> members;
        bool inside = false;
        for (const std::string& line : lines) {
            if (line.rfind("CFileSystemZip Added, path: ", 0) == 0) {
                inside = line == "CFileSystemZip Added, path: " + archive;
                continue;
            }
            if (inside && line.find(' ') == std::string::npos)
                members.insert(line);
            else
                inside = false;
        }
        return members;
    }

private:
    CProgramProcess m_program;
};

} // namespace

TEST_F(GameProgram, StartsTheGameModuleWithItsArchivesAndFont) {
    Start();
    // The module has started once the first state is asked for, or start-up has ended.
    int settled = WaitForLine([](const std::string& l) {
        return l.rfind("CStateManager::EnterState", 0) == 0 ||
               l.rfind("CEngine::Create FAILED", 0) == 0 || l.rfind("CFont::Init", 0) == 0;
    });
    ASSERT_GE(settled, 0) << "the program logged nothing of the game module";
    // The font comes after the mounts; give the log the moment it needs.
    WaitForLine([](const std::string& l) { return l.rfind("CFont::Init xmasfont", 0) == 0; });
    std::vector<std::string> log = Log();
    auto has = [&](const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    };

    EXPECT_TRUE(has("CStateManager::LoadGame glimmerfrost.so"));
    EXPECT_FALSE(has("CStateManager::LoadGame FAILED Couldn't initialize game"))
        << "the archive check passes with the delivered archives";
    EXPECT_TRUE(has("CFileSystemZip Added, path: gfx.bnd"));
    EXPECT_TRUE(has("CFileSystemZip Added, path: sounds.bnd"));
    EXPECT_EQ(LoggedMembers(log, "gfx.bnd"), ListedMembers("gfx.bnd"));
    EXPECT_EQ(LoggedMembers(log, "sounds.bnd"), ListedMembers("sounds.bnd"));
    EXPECT_TRUE(has("CFont::Init xmasfont"));
    for (const std::string& line : log) {
        EXPECT_EQ(line.find("FAILED File not found"), std::string::npos) << line;
        EXPECT_EQ(line.find("CFont::Init Load font info data FAILED"), std::string::npos) << line;
        EXPECT_EQ(line.find("couldn't create game font"), std::string::npos) << line;
    }
    // Mounted in order, the graphics first.
    auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line); };
    EXPECT_LT(at("CFileSystemZip Added, path: gfx.bnd"),
              at("CFileSystemZip Added, path: sounds.bnd"));
    EXPECT_FALSE(fs::exists(dir / "hs.dat")) << "the default list is not written";

    // The first state is the language choice.
    EXPECT_FALSE(has("CEngine::Create FAILED Couldn't set default game state: 3"));
    EXPECT_TRUE(Running()) << "the program runs in its language choice";
}
