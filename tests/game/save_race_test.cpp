// Two programs saving "hs.dat" in one folder at once, each killed at a random moment: the file
// left behind is always one of the two lists, whole, never an empty or a mixed one.
#include "file_save.h"

#include "game_globals.h"
#include "highscore.h"
#include "support/line_log.h"
#include "support/temp_dir.h"
#include "support/working_dir_files.h"
#include "support/whole_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <random>
#include <string>

namespace {

// Saves the list again and again until killed.
[[noreturn]] void SaveForEver(const std::string& list) {
    static CWorkingDirFiles files;
    static CQuietLog log;
    g_fileSystem = &files;
    g_log = &log;
    for (;;)
        SaveThroughTemp("hs.dat", list.data(), (int)list.size());
}

pid_t StartSaver(const std::string& list) {
    const pid_t child = fork();
    if (child == 0)
        SaveForEver(list);
    return child;
}

TEST(SaveRace, TwoSaversKilledAtRandomLeaveOneWholeList) {
    TempDir dir;
    ScopedWorkingDir cwd(dir.Path());
    // Any two contents of the list's size stand for two lists.
    const std::string first(HIGHSCORE_FILE_SIZE, 'A'), second(HIGHSCORE_FILE_SIZE, 'B');
    WriteWholeFile("hs.dat", first);
    std::mt19937 random(12345);
    std::uniform_int_distribution<long> pause(0, 2000000);
    for (int round = 0; round < 300; ++round) {
        const pid_t a = StartSaver(first);
        const pid_t b = StartSaver(second);
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        // The kill lands anywhere in a save: that moment is what is random here, not a wait.
        const timespec delay{0, pause(random)};
        nanosleep(&delay, nullptr);
        kill(a, SIGKILL);
        kill(b, SIGKILL);
        waitpid(a, nullptr, 0);
        waitpid(b, nullptr, 0);
        const std::string left = ReadWholeFile("hs.dat");
        ASSERT_TRUE(left == first || left == second)
            << "round " << round << ": " << left.size() << " bytes";
    }
}

} // namespace
