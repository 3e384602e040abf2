// The whole game in the real program under its own X server: PLAY from the main menu, the levels
// played to game over with every rocket fired and the rest fast-forwarded by clicks with empty
// launchers, the name entry typed with real key events, the table with the main menu and the new
// row blinking, "hs.dat" byte for byte, EXIT, and a second start with the remembered name; a score
// that does not enter; the same road in Swedish. Screenshots are kept under screenshots/.
#include "endgame_looks.h"
#include "program_screens.h"

#include <gtest/gtest.h>

#include <memory>

namespace fs = std::filesystem;

namespace {

constexpr double kGameSeconds = 150.0;

// The table with the title layer and the main menu over the play field.
bool IsMainMenu(const CFrame& f) { return IsTitle(f) && HasTableRows(f); }

// Holds the key down until the condition holds, then lets it go.
bool HoldKey(const std::string& key, double seconds, const std::function<bool()>& effect) {
    EXPECT_TRUE(CProgramRun::Xdo({"keydown", key}));
    const bool seen = PollFor(seconds, effect);
    EXPECT_TRUE(CProgramRun::Xdo({"keyup", key}));
    return seen;
}

// A list of five low scores, each whole and uploaded, so that any game enters it.
std::vector<uint8_t> ListOf(const std::vector<std::pair<std::string, uint32_t>>& rows) {
    std::vector<uint8_t> file;
    for (const auto& [name, score] : rows) {
        const std::vector<uint8_t> r =
            RawRecord(name, "", score, 1, Check(name), Check(std::to_string(score)));
        file.insert(file.end(), r.begin(), r.end());
    }
    return file;
}

const std::vector<std::pair<std::string, uint32_t>> kLowScores = {
    {"Ada", 50}, {"Bo", 40}, {"Cy", 30}, {"Di", 20}, {"Ed", 10}};

// The index of the one entry that waits to be uploaded, the new one; -1 if there is none.
int NewEntryIndex(const std::vector<uint8_t>& file) {
    int found = -1;
    for (int i = 0; i < 5 && file.size() == size_t(5 * kRecordBytes); ++i) {
        if (Entry(file, i).uploaded == 0)
            found = found < 0 ? i : -2;
    }
    return found;
}

class EndgamePlayTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(AssertRunFolderWhole()); }

    static std::unique_ptr<CProgramRun> NewRun(int language) {
        auto run = std::make_unique<CProgramRun>();
        WriteLanguage(run.get(), language);
        return run;
    }

    static void LaunchToMainMenu(CProgramRun* run) {
        ASSERT_NO_FATAL_FAILURE(LaunchPastIntro(run, IsMainMenu, "main menu"));
    }

    // PLAY with Return, then a click every moment: the rockets fly toward the sky, and once both
    // launchers are empty each click fast-forwards the level, until all packages have fallen.
    // The frames from the game-over screen on until the screen that follows it (the last).
    static std::vector<CFrame> PlayToGameOver(CProgramRun* run,
                                              const std::function<bool(const CFrame&)>& next) {
        CFrame f;
        // The main menu takes presses only a moment after it shows; so does ExitByMenu.
        PollFor(0.5, [] { return false; });
        EXPECT_TRUE(HoldKey("Return", 5.0, [&] { return run->Grab(&f) && !IsMainMenu(f); }))
            << "Return at the main menu did not start a game";
        EXPECT_TRUE(CProgramRun::Xdo({"mousemove_relative", "--", "0", "-150"}));
        // Two frames in a row, so that nothing of the play field passes for the picture.
        int seen = 0;
        const bool over = PollFor(kGameSeconds, [&] {
            if (seen == 0)
                CProgramRun::Xdo({"click", "1"});
            seen = run->Grab(&f) && IsGameOver(f) ? seen + 1 : 0;
            return seen == 2;
        });
        EXPECT_TRUE(over) << "no game over; log.txt:\n" << run->Log();
        if (!over)
            return {};
        std::vector<CFrame> frames = {f};
        const bool followed = PollFor(15.0, [&] {
            if (!run->Grab(&f))
                return false;
            frames.push_back(f);
            return !IsGameOver(f) && next(f);
        });
        EXPECT_TRUE(followed) << "the screen after game over did not show";
        return frames;
    }

    // EXIT, the last item of the main menu: Up from PLAY.
    static void ExitByMenu(CProgramRun* run) {
        PollFor(0.5, [] { return false; });
        EXPECT_TRUE(CProgramRun::Xdo({"key", "Up"}));
        EXPECT_TRUE(CProgramRun::Xdo({"key", "Return"}));
        int status = -1;
        ASSERT_TRUE(run->WaitExit(10.0, &status)) << "EXIT did not end the program";
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(run->Bytes("record.txt").empty());
    }
};

TEST_F(EndgamePlayTest, AGamePlayedToItsEndEntersTheTableAndTheNextStartRemembersTheName) {
    auto run = NewRun(2);
    const std::vector<uint8_t> low = ListOf(kLowScores);
    WriteBytes(run->File("hs.dat"), low);
    ASSERT_NO_FATAL_FAILURE(LaunchToMainMenu(run.get()));

    const std::vector<CFrame> over = PlayToGameOver(run.get(), IsNameEntry);
    ASSERT_FALSE(over.empty());
    const GameOverWatch watch = Watch(over);
    ASSERT_TRUE(watch.frames[watch.brightest].SavePng(ScreenshotPath("play_game_over")));
    const CFrame entry = over.back();
    ASSERT_TRUE(entry.SavePng(ScreenshotPath("play_name_entry")));
    const CFrame typed = TypeName(run.get(), entry, "Greta \xC3\x85\xC3\xA4\xC3\xB6");
    ASSERT_TRUE(typed.SavePng(ScreenshotPath("play_name_typed")));

    CFrame menu;
    ASSERT_TRUE(HoldKey("Return", 5.0, [&] { return run->Grab(&menu) && IsMainMenu(menu); }))
        << "Return did not bring the table and the main menu";
    const std::vector<uint8_t> list = run->Bytes("hs.dat");
    const int row = NewEntryIndex(list);
    ASSERT_GE(row, 0) << "no single new entry in hs.dat";
    const StoredEntry stored = Entry(list, row);
    EXPECT_GT(stored.score, kLowScores[size_t(row)].second);
    EXPECT_GE(stored.level, 1u);
    EXPECT_LE(stored.level, 24u);
    ASSERT_NO_FATAL_FAILURE(
        ExpectNewEntry(list, row, "Greta \xC5\xE4\xF6", stored.score, stored.level));
    // The old entries whole, the lowest dropped.
    for (int i = 0, old = 0; i < 5; ++i) {
        if (i == row)
            continue;
        EXPECT_EQ(std::vector<uint8_t>(list.begin() + i * kRecordBytes,
                                       list.begin() + (i + 1) * kRecordBytes),
                  std::vector<uint8_t>(low.begin() + old * kRecordBytes,
                                       low.begin() + (old + 1) * kRecordBytes))
            << "entry " << i;
        ++old;
    }
    const std::vector<CFrame> burst = Burst(run.get(), 1.6);
    EXPECT_EQ(BlinkingRows(burst), std::vector<int>{row});
    for (const CFrame& f : burst) {
        if (f.Spread(TableRow(row)) < 0.5 * menu.Spread(TableRow(row))) {
            EXPECT_TRUE(f.SavePng(ScreenshotPath("play_table_row_blinked_off")));
            break;
        }
    }
    ASSERT_TRUE(menu.SavePng(ScreenshotPath("play_table")));
    ASSERT_NO_FATAL_FAILURE(ExitByMenu(run.get()));
    EXPECT_EQ(run->Bytes("hsdefault.dat"), DefaultName("Greta \xC5\xE4\xF6"));

    // The next start: the entry still in the table, no row blinking; the next high score's name
    // entry opens with the remembered name, committed as it is.
    auto second = NewRun(2);
    for (const char* name : {"hs.dat", "hsdefault.dat"})
        fs::copy_file(run->File(name), second->File(name));
    ASSERT_NO_FATAL_FAILURE(LaunchToMainMenu(second.get()));
    const std::vector<CFrame> steady = Burst(second.get(), 1.2);
    EXPECT_EQ(BlinkingRows(steady), std::vector<int>{});
    EXPECT_LT(steady.back().Difference(menu, TableRow(row)), 3.0) << "the entry is not shown";
    const std::vector<CFrame> again = PlayToGameOver(second.get(), IsNameEntry);
    ASSERT_FALSE(again.empty());
    ASSERT_TRUE(again.back().SavePng(ScreenshotPath("play_second_start_name_entry")));
    EXPECT_LT(again.back().Difference(typed, kEntryNameLeft), 3.0) << "not the remembered name";
    CFrame back;
    ASSERT_TRUE(HoldKey("Return", 5.0, [&] { return second->Grab(&back) && IsMainMenu(back); }));
    const std::vector<uint8_t> after = second->Bytes("hs.dat");
    // The two games' entries are the ones not uploaded. Played alike, they may score alike and
    // then match byte for byte: the first game's is either, the second game's the other.
    std::vector<int> fresh;
    for (int i = 0; i < 5; ++i) {
        if (Entry(after, i).uploaded == 0)
            fresh.push_back(i);
    }
    ASSERT_EQ(fresh.size(), 2u) << "not one entry for each game";
    const std::vector<uint8_t> first(list.begin() + row * kRecordBytes,
                                     list.begin() + (row + 1) * kRecordBytes);
    int firstAt = -1, secondAt = -1;
    for (int i : fresh) {
        if (firstAt < 0 && std::vector<uint8_t>(after.begin() + i * kRecordBytes,
                                                after.begin() + (i + 1) * kRecordBytes) == first)
            firstAt = i;
        else
            secondAt = i;
    }
    EXPECT_GE(firstAt, 0) << "the first game's entry is not kept whole";
    ASSERT_GE(secondAt, 0) << "no entry for the second game";
    const StoredEntry next = Entry(after, secondAt);
    ASSERT_NO_FATAL_FAILURE(
        ExpectNewEntry(after, secondAt, "Greta \xC5\xE4\xF6", next.score, next.level));
    ASSERT_NO_FATAL_FAILURE(ExitByMenu(second.get()));
}

TEST_F(EndgamePlayTest, AScoreThatDoesNotEnterGoesFromGameOverToTheMainMenu) {
    auto run = NewRun(2);
    const std::vector<uint8_t> high =
        ListOf({{"Ada", 900000}, {"Bo", 800000}, {"Cy", 700000}, {"Di", 600000}, {"Ed", 500000}});
    WriteBytes(run->File("hs.dat"), high);
    ASSERT_NO_FATAL_FAILURE(LaunchToMainMenu(run.get()));
    const std::vector<CFrame> over = PlayToGameOver(run.get(), IsMainMenu);
    ASSERT_FALSE(over.empty());
    for (const CFrame& f : over)
        EXPECT_FALSE(IsNameEntry(f)) << "the name entry showed at " << f.seconds << " s";
    ASSERT_TRUE(over.back().SavePng(ScreenshotPath("play_no_high_score_menu")));
    EXPECT_EQ(BlinkingRows(Burst(run.get(), 1.2)), std::vector<int>{});
    EXPECT_EQ(run->Bytes("hs.dat"), high);
    ASSERT_NO_FATAL_FAILURE(ExitByMenu(run.get()));
    EXPECT_FALSE(fs::exists(run->File("hsdefault.dat")));
}

TEST_F(EndgamePlayTest, TheSameRoadInSwedish) {
    auto run = NewRun(1);
    WriteBytes(run->File("hs.dat"), ListOf(kLowScores));
    ASSERT_NO_FATAL_FAILURE(LaunchToMainMenu(run.get()));
    const std::vector<CFrame> over = PlayToGameOver(run.get(), IsNameEntry);
    ASSERT_FALSE(over.empty());
    const GameOverWatch watch = Watch(over);
    ASSERT_TRUE(watch.frames[watch.brightest].SavePng(ScreenshotPath("play_swe_game_over")));
    const std::pair<int, int> title = LitColumns(over.back(), kEntryTitleLine);
    EXPECT_GT(title.second - title.first, 340) << "SKRIV IN DITT NAMN is the wider title";
    const CFrame typed = TypeName(run.get(), over.back(), "\xC3\x96rjan \xC3\xA5");
    ASSERT_TRUE(typed.SavePng(ScreenshotPath("play_swe_name_entry")));
    CFrame menu;
    EXPECT_TRUE(CProgramRun::Xdo({"mousedown", "1"}));
    EXPECT_TRUE(PollFor(5.0, [&] { return run->Grab(&menu) && IsMainMenu(menu); }))
        << "the click did not commit";
    EXPECT_TRUE(CProgramRun::Xdo({"mouseup", "1"}));
    ASSERT_TRUE(IsMainMenu(menu));
    ASSERT_TRUE(menu.SavePng(ScreenshotPath("play_swe_table")));
    const std::vector<uint8_t> list = run->Bytes("hs.dat");
    const int row = NewEntryIndex(list);
    ASSERT_GE(row, 0);
    const StoredEntry stored = Entry(list, row);
    ASSERT_NO_FATAL_FAILURE(ExpectNewEntry(list, row, "\xD6rjan \xE5", stored.score, stored.level));
    ASSERT_NO_FATAL_FAILURE(ExitByMenu(run.get()));
    EXPECT_EQ(run->Bytes("hsdefault.dat"), DefaultName("\xD6rjan \xE5"));
}

} // namespace
