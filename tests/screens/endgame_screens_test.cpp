// The end-of-game screens in the real program under its own X server, with a stand-in for the
// game state and the scoreboard that ends a game on F9: the game-over picture, the name entry
// typed with real key events (Å Ä Ö with Shift on keys of their own), the table with its blinking
// new row, "hs.dat" byte for byte, "hsdefault.dat" at exit and on the next start, the road without
// a high score, the same in Swedish, and bad list and name files. Screenshots are kept under
// screenshots/.
#include "endgame_looks.h"
#include "program_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// Without the game state the table stands alone under the title layer.
bool IsTable(const CFrame& f) { return HasTableRows(f); }

class EndgameScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AssertRunFolderWhole());
        ASSERT_TRUE(fs::exists(ENDGAME_DRIVER)) << ENDGAME_DRIVER;
    }

    // A run of the program with the driver in place of the game module and the language chosen.
    std::unique_ptr<CProgramRun> NewRun(int language) {
        auto run = std::make_unique<CProgramRun>();
        // A module name not found beside the program is taken from the working directory.
        fs::create_symlink(ENDGAME_DRIVER, run->File("endgame_driver.so"));
        std::string config = ReadText(run->File("config.dat"));
        const size_t at = config.find("gamedll=glimmerfrost.so");
        EXPECT_NE(at, std::string::npos) << config;
        if (at != std::string::npos)
            config.replace(at, std::strlen("gamedll=glimmerfrost.so"), "gamedll=endgame_driver.so");
        std::ofstream(run->File("config.dat"), std::ios::binary) << config;
        WriteLanguage(run.get(), language);
        return run;
    }

    // Started and skipped through the intro to the table at the main menu.
    void LaunchToTable(CProgramRun* run) {
        ASSERT_NO_FATAL_FAILURE(LaunchPastIntro(run, IsTable, "table"));
    }

    // Waits for a frame that passes the test; every frame seen goes to *seen when given.
    static bool WaitFor(CProgramRun* run, double seconds,
                        const std::function<bool(const CFrame&)>& test, CFrame* found,
                        std::vector<CFrame>* seen = nullptr) {
        return PollFor(seconds, [&] {
            if (!run->Grab(found))
                return false;
            if (seen)
                seen->push_back(*found);
            return test(*found);
        });
    }

    // Holds the key down until the condition holds, then lets it go.
    static bool Press(const std::string& key, double seconds, const std::function<bool()>& effect) {
        EXPECT_TRUE(CProgramRun::Xdo({"keydown", key}));
        const bool seen = PollFor(seconds, effect);
        EXPECT_TRUE(CProgramRun::Xdo({"keyup", key}));
        return seen;
    }

    // A game of this score over this many levels ends: the frames from F9 until the screen that
    // follows the game-over screen shows (the last frame).
    static std::vector<CFrame> EndGame(CProgramRun* run, uint32_t score, int levels,
                                       const std::function<bool(const CFrame&)>& next) {
        {
            std::ofstream driver(run->File("driver.txt"));
            driver << score << " " << levels << "\n";
        }
        std::vector<CFrame> frames;
        CFrame f;
        const bool shown = Press("F9", 5.0, [&] {
            if (!run->Grab(&f))
                return false;
            frames.push_back(f);
            return IsGameOver(f);
        });
        EXPECT_TRUE(shown) << "the game-over screen did not show; log.txt:\n" << run->Log();
        if (!shown)
            return frames;
        const bool followed = WaitFor(
            run, 15.0, [&](const CFrame& g) { return !IsGameOver(g) && next(g); }, &f, &frames);
        EXPECT_TRUE(followed) << "the screen after game over did not show";
        return frames;
    }

    static void ExitFromTable(CProgramRun* run) {
        EXPECT_TRUE(CProgramRun::Xdo({"key", "Escape"}));
        int status = -1;
        ASSERT_TRUE(run->WaitExit(10.0, &status)) << "Escape did not end the program";
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(run->Bytes("record.txt").empty());
    }
};

TEST_F(EndgameScreensTest, AHighScoreIsTypedInShownBlinkingSavedAndRememberedNextStart) {
    auto run = NewRun(2);
    ASSERT_NO_FATAL_FAILURE(LaunchToTable(run.get()));
    EXPECT_FALSE(fs::exists(run->File("hs.dat")));

    // Game over holds for about four seconds with its fades, then asks for the name.
    const GameOverWatch over = Watch(EndGame(run.get(), 20000, 3, IsNameEntry));
    ASSERT_FALSE(over.frames.empty());
    ASSERT_TRUE(IsNameEntry(over.frames.back()));
    double shownAt = -1.0;
    for (const CFrame& f : over.frames) {
        if (shownAt < 0.0 && IsGameOver(f))
            shownAt = f.seconds;
    }
    const double lasted = over.frames.back().seconds - shownAt;
    EXPECT_GT(lasted, 3.0);
    EXPECT_LT(lasted, 20.0) << "the fades and the hold take four seconds of game time";
    ASSERT_TRUE(over.frames[over.brightest].SavePng(ScreenshotPath("endgame_game_over")));

    // The name entry opens empty; å ä ö come as text, Backspace takes the last letter.
    const CFrame empty = over.frames.back();
    ASSERT_TRUE(empty.SavePng(ScreenshotPath("endgame_name_entry")));
    const std::pair<int, int> title = LitColumns(empty, kEntryTitleLine);
    EXPECT_LT(title.second - title.first, 340) << "ENTER YOUR NAME is narrower than the Swedish";
    EXPECT_NEAR(title.first, 800 - 1 - title.second, 6) << "the title is centred";
    EXPECT_LT(empty.Spread(kEntryNameLeft), 2.0) << "no name yet";
    CFrame typed = TypeName(run.get(), empty, "Nils \xC3\xA5\xC3\xA4\xC3\xB6x");
    const CFrame withX = typed;
    ASSERT_TRUE(CProgramRun::Xdo({"key", "BackSpace"}));
    ASSERT_TRUE(WaitForFrame(
        run.get(), 5.0, [&](const CFrame& f) { return f.Difference(withX, kEntryNameLeft) > 1.0; },
        &typed))
        << "Backspace did not change the name";
    ASSERT_TRUE(PollFor(2.0, [&] {
        CFrame again;
        const bool same = run->Grab(&again) && again.Difference(typed, kEntryNameLeft) < 0.5;
        typed = again;
        return same;
    }));
    ASSERT_TRUE(typed.SavePng(ScreenshotPath("endgame_name_typed")));

    // Return commits: the table shows with the main menu, the new row blinking.
    CFrame table;
    ASSERT_TRUE(Press("Return", 5.0, [&] { return run->Grab(&table) && IsTable(table); }))
        << "Return did not commit the name";
    const std::vector<CFrame> burst = Burst(run.get(), 1.6);
    EXPECT_EQ(BlinkingRows(burst), std::vector<int>{0});
    const CFrame* shownRow = nullptr;
    const CFrame* hiddenRow = nullptr;
    for (const CFrame& f : burst)
        (f.Spread(TableRow(0)) > 10.0 ? shownRow : hiddenRow) = &f;
    ASSERT_NE(shownRow, nullptr);
    ASSERT_NE(hiddenRow, nullptr);
    ASSERT_TRUE(shownRow->SavePng(ScreenshotPath("endgame_table_new_row")));
    ASSERT_TRUE(hiddenRow->SavePng(ScreenshotPath("endgame_table_new_row_blinked_off")));

    // The list file holds the entry byte for byte, the defaults moved down below it.
    const std::vector<uint8_t> list = run->Bytes("hs.dat");
    ASSERT_NO_FATAL_FAILURE(ExpectNewEntry(list, 0, "Nils \xE5\xE4\xF6", 20000, 3));
    ExpectDefaults(list, 1);

    ASSERT_NO_FATAL_FAILURE(ExitFromTable(run.get()));
    EXPECT_EQ(run->Bytes("hsdefault.dat"), DefaultName("Nils \xE5\xE4\xF6"));
    EXPECT_FALSE(fs::exists(run->File("hsdefault.dat.tmp")));
    EXPECT_FALSE(fs::exists(run->File("hs.dat.tmp")));

    // The next start: the table still holds the entry, no row blinks, and the name entry of the
    // next high score opens with the remembered name, which keypad Enter commits as it is.
    auto second = NewRun(2);
    for (const char* name : {"hs.dat", "hsdefault.dat"})
        fs::copy_file(run->File(name), second->File(name));
    ASSERT_NO_FATAL_FAILURE(LaunchToTable(second.get()));
    const std::vector<CFrame> steady = Burst(second.get(), 1.2);
    steady.front().SavePng(ScreenshotPath("debug_steady_front"));
    steady.back().SavePng(ScreenshotPath("debug_steady_back"));
    EXPECT_EQ(BlinkingRows(steady), std::vector<int>{});
    EXPECT_LT(steady.back().Difference(*shownRow, TableRow(0)), 3.0) << "row 0 is not Nils";
    const std::vector<CFrame> again = EndGame(second.get(), 15000, 1, IsNameEntry);
    ASSERT_FALSE(again.empty());
    const CFrame remembered = again.back();
    ASSERT_TRUE(remembered.SavePng(ScreenshotPath("endgame_second_start_name_entry")));
    EXPECT_LT(remembered.Difference(typed, kEntryNameLeft), 3.0) << "not the remembered name";
    CFrame back;
    ASSERT_TRUE(Press("KP_Enter", 5.0, [&] { return second->Grab(&back) && IsTable(back); }))
        << "keypad Enter did not commit the remembered name";
    const std::vector<uint8_t> after = second->Bytes("hs.dat");
    ASSERT_NO_FATAL_FAILURE(ExpectNewEntry(after, 1, "Nils \xE5\xE4\xF6", 15000, 1));
    EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.begin() + kRecordBytes),
              std::vector<uint8_t>(list.begin(), list.begin() + kRecordBytes))
        << "the first entry is not kept whole";
    ExpectDefaults(after, 2);
    ASSERT_NO_FATAL_FAILURE(ExitFromTable(second.get()));
}

TEST_F(EndgameScreensTest, AScoreThatDoesNotEnterGoesFromGameOverStraightToTheMainMenu) {
    auto run = NewRun(2);
    ASSERT_NO_FATAL_FAILURE(LaunchToTable(run.get()));
    // 1000 equals the lowest default: it does not enter.
    const std::vector<CFrame> frames = EndGame(run.get(), 1000, 2, IsTable);
    ASSERT_FALSE(frames.empty());
    ASSERT_TRUE(IsTable(frames.back()));
    for (const CFrame& f : frames)
        EXPECT_FALSE(IsNameEntry(f)) << "the name entry showed at " << f.seconds << " s";
    ASSERT_TRUE(frames.back().SavePng(ScreenshotPath("endgame_no_high_score_table")));
    EXPECT_EQ(BlinkingRows(Burst(run.get(), 1.2)), std::vector<int>{});
    ASSERT_NO_FATAL_FAILURE(ExitFromTable(run.get()));
    EXPECT_FALSE(fs::exists(run->File("hs.dat")));
    EXPECT_FALSE(fs::exists(run->File("hsdefault.dat")));
}

// Escape during the picture: no other screen takes it then, and the engine would end the program.
TEST_F(EndgameScreensTest, EscapeDuringGameOverGoesOnToTheNameEntryAndTheScoreIsKept) {
    auto run = NewRun(2);
    ASSERT_NO_FATAL_FAILURE(LaunchToTable(run.get()));
    {
        std::ofstream driver(run->File("driver.txt"));
        driver << 20000 << " " << 2 << "\n";
    }
    CFrame f;
    ASSERT_TRUE(Press("F9", 5.0, [&] { return run->Grab(&f) && IsGameOver(f); }))
        << "the game-over screen did not show; log.txt:\n"
        << run->Log();
    // Once as the picture rises, once while it holds at full brightness.
    const double shownAt = f.seconds;
    EXPECT_TRUE(CProgramRun::Xdo({"key", "Escape"}));
    ASSERT_TRUE(WaitForFrame(
        run.get(), 5.0, [&](const CFrame& g) { return g.seconds - shownAt > 1.3; }, &f));
    EXPECT_TRUE(CProgramRun::Xdo({"key", "Escape"}));
    CFrame entry;
    ASSERT_TRUE(WaitForFrame(run.get(), 15.0, IsNameEntry, &entry))
        << "the name entry did not show; running: " << run->Running();
    EXPECT_TRUE(run->Running());
    TypeName(run.get(), entry, "Esc");
    CFrame table;
    ASSERT_TRUE(Press("Return", 5.0, [&] { return run->Grab(&table) && IsTable(table); }))
        << "Return did not commit the name";
    const std::vector<uint8_t> list = run->Bytes("hs.dat");
    ASSERT_NO_FATAL_FAILURE(ExpectNewEntry(list, 0, "Esc", 20000, 2));
    ExpectDefaults(list, 1);
    ASSERT_NO_FATAL_FAILURE(ExitFromTable(run.get()));
}

TEST_F(EndgameScreensTest, TheSameRoadInSwedish) {
    auto run = NewRun(1);
    ASSERT_NO_FATAL_FAILURE(LaunchToTable(run.get()));
    const GameOverWatch over = Watch(EndGame(run.get(), 30000, 5, IsNameEntry));
    ASSERT_FALSE(over.frames.empty());
    ASSERT_TRUE(IsNameEntry(over.frames.back()));
    ASSERT_TRUE(over.frames[over.brightest].SavePng(ScreenshotPath("endgame_swe_game_over")));
    const CFrame empty = over.frames.back();
    const std::pair<int, int> title = LitColumns(empty, kEntryTitleLine);
    EXPECT_GT(title.second - title.first, 340) << "SKRIV IN DITT NAMN is the wider title";
    EXPECT_NEAR(title.first, 800 - 1 - title.second, 6) << "the title is centred";
    const CFrame typed = TypeName(run.get(), empty, "\xC3\x85sa M\xC3\xA4rta \xC3\xB6\xC3\x96");
    ASSERT_TRUE(typed.SavePng(ScreenshotPath("endgame_swe_name_entry")));
    // A left click commits.
    CFrame table;
    EXPECT_TRUE(CProgramRun::Xdo({"mousedown", "1"}));
    EXPECT_TRUE(PollFor(5.0, [&] { return run->Grab(&table) && IsTable(table); }))
        << "the click did not commit";
    EXPECT_TRUE(CProgramRun::Xdo({"mouseup", "1"}));
    ASSERT_TRUE(IsTable(table));
    ASSERT_TRUE(table.SavePng(ScreenshotPath("endgame_swe_table")));
    const std::vector<uint8_t> list = run->Bytes("hs.dat");
    ASSERT_NO_FATAL_FAILURE(ExpectNewEntry(list, 0, "\xC5sa M\xE4rta \xF6\xD6", 30000, 5));
    ExpectDefaults(list, 1);
    ASSERT_NO_FATAL_FAILURE(ExitFromTable(run.get()));
    EXPECT_EQ(run->Bytes("hsdefault.dat"), DefaultName("\xC5sa M\xE4rta \xF6\xD6"));
}

TEST_F(EndgameScreensTest, BadListAndNameFilesStartSensiblyAndANewEntryIsSavedWhole) {
    // Five records with full 19-byte names and 21-byte online names, no NUL anywhere, and check
    // values that match nothing.
    std::vector<uint8_t> unterminated;
    for (int i = 0; i < 5; ++i) {
        const std::vector<uint8_t> r =
            RawRecord(std::string(19, char('A' + i)), std::string(21, char('a' + i)),
                      9000u - 1000u * uint32_t(i), 7, 0xDEADBEEF, 0x12345678);
        unterminated.insert(unterminated.end(), r.begin(), r.end());
    }
    std::vector<uint8_t> oneRecord = RawRecord("Ulla", "", 50000, 9, Check("Ulla"), Check("50000"));
    oneRecord.resize(100, 0x5A);
    std::vector<uint8_t> long400 = unterminated;
    long400.resize(400, 0x7E);

    struct Case {
        const char* name;
        std::vector<uint8_t> list;
        std::vector<uint8_t> defaultName;
        std::string typed;  // typed over the remembered name
        std::string stored; // the name the new entry gets
        std::string second; // the name of the entry below it
    };
    const Case cases[] = {
        {"an empty hs.dat, a 20-letter name without its NUL",
         {},
         CountedName(20, "ABCDEFGHIJKLMNOPQRST"),
         "",
         "ABCDEFGHIJKLMNOPQR",
         ""},
        {"one record and a part in hs.dat, a name shorter than its count", oneRecord,
         CountedName(10, "Jo"), "", "Jo", "Ulla"},
        {"names without NULs and wrong checks, a negative count", unterminated,
         CountedName(-1, "Zed"), "Ok", "Ok", std::string(19, 'A')},
        {"400 bytes of hs.dat, a count of 0", long400, CountedName(0, "Zed"), "Ok", "Ok",
         std::string(19, 'A')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = NewRun(2);
        WriteBytes(run->File("hs.dat"), c.list);
        WriteBytes(run->File("hsdefault.dat"), c.defaultName);
        ASSERT_NO_FATAL_FAILURE(LaunchToTable(run.get()));
        CFrame start;
        ASSERT_TRUE(run->Grab(&start));
        ASSERT_TRUE(start.SavePng(
            ScreenshotPath("endgame_bad_files_" + std::to_string(&c - cases) + "_table")));
        const std::vector<CFrame> frames = EndGame(run.get(), 99999, 2, IsNameEntry);
        ASSERT_FALSE(frames.empty());
        if (!c.typed.empty())
            TypeName(run.get(), frames.back(), c.typed);
        CFrame table;
        ASSERT_TRUE(Press("Return", 5.0, [&] { return run->Grab(&table) && IsTable(table); }))
            << "the name was not committed";
        ASSERT_TRUE(table.SavePng(
            ScreenshotPath("endgame_bad_files_" + std::to_string(&c - cases) + "_entered")));
        const std::vector<uint8_t> list = run->Bytes("hs.dat");
        ASSERT_NO_FATAL_FAILURE(ExpectNewEntry(list, 0, c.stored, 99999, 2));
        EXPECT_EQ(Entry(list, 1).name, c.second);
        ASSERT_NO_FATAL_FAILURE(ExitFromTable(run.get()));
        EXPECT_EQ(run->Bytes("hsdefault.dat"), DefaultName(c.stored)) << "the name is saved whole";
    }
}
} // namespace
