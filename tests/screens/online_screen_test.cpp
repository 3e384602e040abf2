// The online high-score screen in the real program, under its own X server, with the test's
// high-score server on port 80 of a private network namespace whose hosts file sends the game's
// server name there: the notice and the missing position with only the default list, a local
// score typed over, uploaded, written back and shown among its neighbours, a refused upload with
// the server's texts in Swedish, a server that is down, Escape from the name entry, and a press
// made during a slow upload on a second visit. The lines are read from the screen's pixels;
// screenshots are kept under screenshots/.
#include "game_settings.h"
#include "program_run.h"
#include "program_screens.h"
#include "screen_looks.h"
#include "screen_tables.h"
#include "screen_text.h"
#include "support/highscore_server.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Made before any thread starts; the program started later shares it.
[[maybe_unused]] const bool kPrivateNetwork = (UsePrivateNetwork(), true);

const std::string kHost = HIGHSCORE_SERVER_HOST;
const std::string kHeader = " HTTP/1.0\nUser_Agent: TwkHighscore\n\n";
const std::string kStatus = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";
// The neighbours of the player's 500 at position 12.
const std::string kNeighbours = "RESULT 12\nNAME Eve\nSCORE 900\nLEVEL 9\nNAME Ola\nSCORE 800\n"
                                "LEVEL 8\nNAME Kim\nSCORE 300\nLEVEL 3\nNAME Lo\nSCORE 200\n"
                                "LEVEL 2\n";

// One record of "hs.dat" as the file holds it.
struct StoredEntry {
    std::string name, onlineName;
    uint32_t scoreCheck = 0;
    uint8_t uploaded = 0;
    int32_t onlineId = 0;
};

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

StoredEntry Entry(const std::vector<uint8_t>& file, int i) {
    StoredEntry e;
    const size_t at = size_t(i) * 64;
    if (file.size() < at + 64)
        return e;
    const char* bytes = reinterpret_cast<const char*>(file.data() + at);
    e.name.assign(bytes, strnlen(bytes, 19));
    e.onlineName.assign(bytes + 19, strnlen(bytes + 19, 21));
    e.scoreCheck = U32(file, at + 48);
    e.uploaded = file[at + 56];
    e.onlineId = int32_t(U32(file, at + 60));
    return e;
}

class OnlineScreenTest : public ProgramScreensTest {
protected:
    void SetUp() override {
        if (!PrivateNetworkUnavailable().empty())
            GTEST_SKIP() << "SKIPPED: no private network namespace for the high-score server ("
                         << PrivateNetworkUnavailable() << ")";
        WriteHosts(ServerHostLine());
        ProgramScreensTest::SetUp();
        ASSERT_TRUE(font.Load(RUN_DIR "/gfx.bnd")) << "no game font in the archive";
    }

    void StoreLanguage(uint8_t language) {
        std::ofstream stored(run.File("language.dat"), std::ios::binary);
        const char bytes[4] = {char(language), 0, 0, 0};
        stored.write(bytes, 4);
        swedish = language == 1;
    }

    // The player's 500 at level 12 in the last place of the default list, not uploaded.
    void StoreLocalScore() {
        ASSERT_EQ(RunTool({HS_WRITER, run.File("hs.dat").string(), "4", "Ann", "500", "12"}), 0);
        stored = run.Bytes("hs.dat");
        ASSERT_EQ(stored.size(), 320u);
    }

    // How well the line at the top y shows the text, centred as the screens centre it.
    double Line(const CFrame& frame, const std::string& text, int top, int size = 50) {
        return TextMatch(frame, font, text, font.CentredX(text, size), top, size);
    }
    double Right(const CFrame& frame, const std::string& text, int right, int top) {
        return TextMatch(frame, font, text, right - font.TextWidth(text), top);
    }

    // A line of the screen's tables in the player's language.
    const char* Text(const ScreenLine* table, int line) {
        return table[(swedish ? ONLINE_LINE_COUNT : 0) + line].text;
    }
    const StatusTexts& Status(int code) {
        return g_onlineStatusTexts[(swedish ? ONLINE_STATUS_COUNT : 0) + code];
    }

    // Polls the screen until the line shows; the frame that showed it is kept.
    bool WaitForLine(const std::string& text, int top, int size = 50, double seconds = 10.0) {
        return PollFor(seconds, [&] {
            frame = Grab();
            return Line(frame, text, top, size) > 0.8;
        });
    }

    // The intro skipped with a click, the main menu up, the cursor parked in the top left
    // corner, clear of every item, so that only the keys choose.
    void ReachMainMenu() {
        Launch();
        ASSERT_TRUE(WaitForFrame(kStartSeconds, IsIntro, &frame)) << run.Log();
        Click(1, 3.0, [&] { return true; });
        ASSERT_TRUE(WaitForFrame(15.0, IsTitle, &frame)) << "no title; log.txt:\n" << run.Log();
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(CProgramRun::Xdo({"mousemove_relative", "--", "-200", "-200"}));
            PollFor(0.05, [] { return false; });
        }
        const std::string play = g_mainMenuTexts[swedish ? MAIN_MENU_ITEMS : 0];
        ASSERT_TRUE(WaitForLine(play, int(g_mainMenuLayout.centres[0]) - 25)) << "no main menu";
    }

    // A key held for a moment: long enough for a step to see it.
    void Key(const std::string& key) {
        ASSERT_TRUE(CProgramRun::Xdo({"keydown", key}));
        PollFor(0.25, [] { return false; });
        ASSERT_TRUE(CProgramRun::Xdo({"keyup", key}));
        PollFor(0.15, [] { return false; });
    }

    // ONLINE HIGH SCORE, by the keys.
    void OpenOnline() {
        Key("Down");
        Key("Down");
        Key("Return");
    }

    // The player's new local score in the list, and the online screen opened in the language.
    void OpenOnlineWithLocalScore(uint8_t language) {
        StoreLanguage(language);
        StoreLocalScore();
        ReachMainMenu();
        OpenOnline();
    }

    // Both buttons in the player's language, clearly not in the other.
    void ExpectButtons(const CFrame& f) {
        for (int line : {ONLINE_BUTTON_VIEW_LIST, ONLINE_BUTTON_MAIN_MENU}) {
            const ScreenLine& shown =
                g_onlineHighscoreLines[(swedish ? ONLINE_LINE_COUNT : 0) + line];
            const ScreenLine& other =
                g_onlineHighscoreLines[(swedish ? 0 : ONLINE_LINE_COUNT) + line];
            EXPECT_GT(Line(f, shown.text, shown.top), 0.8) << shown.text;
            EXPECT_GT(Line(f, shown.text, shown.top), Line(f, other.text, other.top) + 0.2)
                << shown.text;
        }
    }

    // RETURN TO MAIN MENU by the keys, and the main menu back.
    void BackToMainMenu() {
        Key("Down");
        Key("Return");
        const std::string play = g_mainMenuTexts[swedish ? MAIN_MENU_ITEMS : 0];
        EXPECT_TRUE(WaitForLine(play, int(g_mainMenuLayout.centres[0]) - 25))
            << "the main menu did not come back";
    }

    void ExpectEnd(int expected = 0) {
        int status = -1;
        ASSERT_TRUE(run.WaitExit(10.0, &status)) << "the program did not end";
        EXPECT_EQ(status, expected);
    }

    // Return on the selected VIEW FULL LIST ONLINE opens the page and ends the program.
    void ExpectFullListOpened(const std::string& page) {
        Key("Return");
        ExpectEnd();
        const std::vector<uint8_t> record = run.Bytes("record.txt");
        EXPECT_EQ(std::string(record.begin(), record.end()), "shell\topen\t" + page + "\n");
    }

    CScreenFontPicture font;
    CFrame frame;
    bool swedish = false;
    std::vector<uint8_t> stored;
};

TEST_F(OnlineScreenTest, WithOnlyTheDefaultListNothingIsUploadedAndNoPositionFound) {
    TestServer server({Answer(kStatus + "RESULT 1\n")});
    ASSERT_EQ(server.Error(), "");
    StoreLanguage(2);
    ReachMainMenu();
    OpenOnline();
    const StatusTexts& notice = Status(3);
    ASSERT_TRUE(WaitForLine(notice.line1, ONLINE_STATUS_LINE1_TOP)) << "no notice";
    EXPECT_GT(Line(frame, notice.line2, ONLINE_STATUS_LINE2_TOP, 30), 0.8);
    const double noticeAt = run.Seconds();
    ASSERT_TRUE(frame.SavePng(ScreenshotPath("online_default_list_notice")));

    const StatusTexts& none = Status(7);
    ASSERT_TRUE(WaitForLine(none.line1, ONLINE_STATUS_LINE1_TOP, 50, 8.0))
        << "no NO CURRENT HIGH SCORE FOUND";
    EXPECT_GT(run.Seconds() - noticeAt, 2.0) << "the notice did not hold its 3 s";
    EXPECT_GT(Line(frame, none.line2, ONLINE_STATUS_LINE2_TOP, 30), 0.8);
    ExpectButtons(frame);
    ASSERT_TRUE(frame.SavePng(ScreenshotPath("online_default_list_no_position")));
    EXPECT_TRUE(server.Requests().empty()) << "a request without an uploaded score";
    EXPECT_FALSE(std::filesystem::exists(run.File("hs.dat")));

    BackToMainMenu();
    // After the online screen, Escape at the main menu ends the program by the engine's rule.
    EXPECT_TRUE(CProgramRun::Xdo({"key", "Escape"}));
    ExpectEnd();
}

TEST_F(OnlineScreenTest, ANewLocalScoreIsTypedOverUploadedAndShownAmongItsNeighbours) {
    TestServer server({Answer(kStatus + "RESULT 1\n"), Answer(kStatus + "RESULT 4711\n"),
                       Answer(kStatus + kNeighbours)});
    ASSERT_EQ(server.Error(), "");
    OpenOnlineWithLocalScore(2);
    const ScreenLine& title = g_onlineHighscoreLines[ONLINE_TITLE];
    ASSERT_TRUE(WaitForLine(title.text, title.top)) << "no name entry";
    ASSERT_TRUE(WaitForLine("Ann", ONLINE_NAME_TOP)) << "the local name is not proposed";
    const ScreenLine& hint = g_onlineHighscoreLines[ONLINE_HINT];
    EXPECT_GT(Line(frame, hint.text, hint.top, hint.size), 0.8);
    ASSERT_TRUE(frame.SavePng(ScreenshotPath("online_name_entry_proposal")));

    ASSERT_TRUE(CProgramRun::Xdo({"type", "--delay", "60", "Bob Ek"}));
    ASSERT_TRUE(WaitForLine("Bob Ek", ONLINE_NAME_TOP)) << "typing did not replace the proposal";
    ASSERT_TRUE(frame.SavePng(ScreenshotPath("online_name_entry_typed")));
    EXPECT_TRUE(server.Requests().empty());

    Key("Return");
    const ScreenLine& heading = g_onlineHighscoreLines[ONLINE_POSITION_HEADING];
    ASSERT_TRUE(WaitForLine(heading.text, heading.top, heading.size, 15.0))
        << "no position heading; log.txt:\n"
        << run.Log();
    const std::string check = std::to_string(int32_t(Entry(stored, 4).scoreCheck));
    EXPECT_EQ(server.Requests(),
              (std::vector<std::string>{
                  "GET http://" + kHost + "/reg/hsinit.php" + kHeader,
                  "GET http://" + kHost +
                      "/reg/hs.php?pv=6&hsv=2&gmav=1&gmiv=2&plyn=Bob%20Ek&plylp=0&plylpc=0"
                      "&plys=500&plysc=" +
                      check + "&dv=1&plyl=12" + kHeader,
                  "GET http://" + kHost + "/reg/hslist.php?hsv=2&hsid=4711" + kHeader}));
    const StoredEntry own = Entry(run.Bytes("hs.dat"), 4);
    EXPECT_EQ(own.name, "Ann");
    EXPECT_EQ(own.onlineName, "Bob Ek");
    EXPECT_EQ(own.uploaded, 1);
    EXPECT_EQ(own.onlineId, 4711);

    // Top down 10: 900, 11: 800, 12: 500 (blinking), 13: 300, 14: 200.
    struct Row {
        const char* rank;
        const char* name;
        const char* score;
        const char* level;
    };
    const Row rows[] = {{"10", "Eve", "900", "(9)"},
                        {"11", "Ola", "800", "(8)"},
                        {"12", "Bob Ek", "500", "(12)"},
                        {"13", "Kim", "300", "(3)"},
                        {"14", "Lo", "200", "(2)"}};
    auto shows = [&](const CFrame& f, int i) {
        const int top = ONLINE_ROW_TOP + ONLINE_ROW_SPACING * i;
        // The first row's level stands on the moon, whose glow the match does not model.
        return TextMatch(f, font, rows[i].rank, ONLINE_RANK_X, top) > 0.7 &&
               TextMatch(f, font, rows[i].name, ONLINE_NAME_X, top) > 0.7 &&
               Right(f, rows[i].score, ONLINE_SCORE_RIGHT, top) > 0.7 &&
               (i == 0 || Right(f, rows[i].level, ONLINE_LEVEL_RIGHT, top) > 0.7);
    };
    bool ownShown = false, ownHidden = false;
    for (const CFrame& f : Burst(1.5)) {
        for (int i : {0, 1, 3, 4})
            EXPECT_TRUE(shows(f, i)) << "row " << rows[i].rank << " at " << f.seconds << " s";
        ExpectButtons(f);
        if (shows(f, 2) && !ownShown) {
            ownShown = true;
            EXPECT_TRUE(f.SavePng(ScreenshotPath("online_uploaded_neighbours")));
        }
        if (TextMatch(f, font, "500", ONLINE_SCORE_RIGHT - font.TextWidth("500"), 180) < 0.3 &&
            !ownHidden) {
            ownHidden = true;
            EXPECT_TRUE(f.SavePng(ScreenshotPath("online_uploaded_own_row_blinked")));
        }
    }
    EXPECT_TRUE(ownShown) << "the own row never showed";
    EXPECT_TRUE(ownHidden) << "the own row does not blink";

    // VIEW FULL LIST ONLINE opens the list and ends the program.
    ExpectFullListOpened("https://glimmerfrost.example/en/highscores/");
}

TEST_F(OnlineScreenTest, InSwedishARefusedUploadShowsTheServersSwedishTexts) {
    TestServer server(
        {Answer(kStatus + "RESULT 1\n"),
         Answer(kStatus + "RESULT 0\nERROR_ENG1 NAME IS TAKEN\r\n"
                          "ERROR_SWE1 NAMNET \xC4R TAGET\r\n"
                          "ERROR_ENG2 TRY ANOTHER\r\nERROR_SWE2 PR\xD6VA ETT ANNAT\r\n")});
    ASSERT_EQ(server.Error(), "");
    OpenOnlineWithLocalScore(1);
    ASSERT_TRUE(WaitForLine(Text(g_onlineHighscoreLines, ONLINE_TITLE), 90)) << "no name entry";
    ASSERT_TRUE(WaitForLine("Ann", ONLINE_NAME_TOP));
    EXPECT_GT(Line(frame, Text(g_onlineHighscoreLines, ONLINE_HINT), 130, 30), 0.8);
    ASSERT_TRUE(frame.SavePng(ScreenshotPath("online_swedish_name_entry")));
    Key("Return");
    ASSERT_TRUE(WaitForLine("NAMNET \xC4R TAGET", ONLINE_STATUS_LINE1_TOP, 50, 15.0))
        << "no Swedish error text; log.txt:\n"
        << run.Log();
    EXPECT_LT(Line(frame, "NAME IS TAKEN", ONLINE_STATUS_LINE1_TOP), 0.5);
    EXPECT_GT(Line(frame, "PR\xD6VA ETT ANNAT", ONLINE_STATUS_LINE2_TOP, 30), 0.8);
    ExpectButtons(frame);
    ASSERT_TRUE(frame.SavePng(ScreenshotPath("online_swedish_refused")));
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(run.Bytes("hs.dat"), stored) << "a refused upload changed the list";

    BackToMainMenu();
    ASSERT_TRUE(frame.SavePng(ScreenshotPath("online_swedish_back_at_main_menu")));
    EXPECT_TRUE(CProgramRun::Xdo({"key", "Escape"}));
    ExpectEnd();
}

TEST_F(OnlineScreenTest, EscapeInTheNameEntrySendsNothingAndAServerDownIsNotFound) {
    auto server = std::make_unique<TestServer>(std::vector<Behaviour>{Silent()});
    ASSERT_EQ(server->Error(), "");
    OpenOnlineWithLocalScore(1);
    ASSERT_TRUE(WaitForLine("Ann", ONLINE_NAME_TOP)) << "no name entry";
    EXPECT_TRUE(CProgramRun::Xdo({"key", "Escape"}));
    const std::string play = g_mainMenuTexts[MAIN_MENU_ITEMS];
    ASSERT_TRUE(WaitForLine(play, int(g_mainMenuLayout.centres[0]) - 25))
        << "Escape did not return to the main menu";
    // Well past the 0.5 s wait before an upload.
    PollFor(2.0, [] { return false; });
    EXPECT_TRUE(server->Requests().empty()) << "Escape in the name entry sent a request";
    EXPECT_EQ(run.Bytes("hs.dat"), stored);
    EXPECT_TRUE(run.Running());

    // The server goes down; the entry is offered again and its upload finds no server. The main
    // menu still has ONLINE HIGH SCORE selected.
    server.reset();
    Key("Return");
    ASSERT_TRUE(WaitForLine("Ann", ONLINE_NAME_TOP)) << "the entry is not offered again";
    Key("Return");
    const char* notFound = Status(5).line1;
    ASSERT_TRUE(WaitForLine(notFound, ONLINE_STATUS_LINE1_TOP, 50, 15.0))
        << "no KAN INTE HITTA SERVERN; log.txt:\n"
        << run.Log();
    ExpectButtons(frame);
    ASSERT_TRUE(frame.SavePng(ScreenshotPath("online_swedish_server_down")));
    EXPECT_EQ(run.Bytes("hs.dat"), stored);

    // SE HELA TOPPLISTAN opens the Swedish list and ends the program.
    ExpectFullListOpened("https://glimmerfrost.example/sv/topplista/");
}

TEST_F(OnlineScreenTest, AReturnPressedDuringASlowSubmitOnASecondVisitIsNotTakenByTheButtons) {
    TestServer server({Answer(kStatus + "RESULT 1\n"), Answer(kStatus + "RESULT 0\n"),
                       Answer(kStatus + "RESULT 1\n"), Late(kStatus + "RESULT 4711\n", 3000),
                       Answer(kStatus + kNeighbours)});
    ASSERT_EQ(server.Error(), "");
    // The first visit reaches the buttons: the upload is refused, and Escape leaves with VIEW
    // FULL LIST ONLINE still selected.
    OpenOnlineWithLocalScore(2);
    ASSERT_TRUE(WaitForLine("Ann", ONLINE_NAME_TOP)) << "no name entry";
    Key("Return");
    ASSERT_TRUE(WaitForLine(Status(4).line1, ONLINE_STATUS_LINE1_TOP, 50, 15.0))
        << "no SERVER RETURNED ERROR; log.txt:\n"
        << run.Log();
    ExpectButtons(frame);
    EXPECT_TRUE(CProgramRun::Xdo({"key", "Escape"}));
    const std::string play = g_mainMenuTexts[0];
    ASSERT_TRUE(WaitForLine(play, int(g_mainMenuLayout.centres[0]) - 25)) << "no main menu";
    // Clear of the main menu's first moments, which take no press.
    PollFor(1.0, [] { return false; });

    // The second visit: ONLINE HIGH SCORE is still selected, and the entry is offered again.
    Key("Return");
    ASSERT_TRUE(WaitForLine("Ann", ONLINE_NAME_TOP)) << "the entry is not offered again";
    Key("Return");
    ASSERT_TRUE(PollFor(10.0, [&] { return server.Requests().size() == 4; })) << "no second submit";
    // The submit holds the screen still; an impatient player presses Return meanwhile.
    Key("Return");
    const ScreenLine& heading = g_onlineHighscoreLines[ONLINE_POSITION_HEADING];
    ASSERT_TRUE(WaitForLine(heading.text, heading.top, heading.size, 15.0))
        << "no position heading; log.txt:\n"
        << run.Log();
    PollFor(1.5, [] { return false; });
    ASSERT_TRUE(run.Running()) << "the press made during the submit was taken by a button";
    frame = Grab();
    EXPECT_GT(Line(frame, heading.text, heading.top, heading.size), 0.8);
    ExpectButtons(frame);
    ASSERT_TRUE(frame.SavePng(ScreenshotPath("online_second_visit_after_a_press_in_the_submit")));
    EXPECT_EQ(Entry(run.Bytes("hs.dat"), 4).onlineId, 4711);

    // A press made now is VIEW FULL LIST ONLINE's.
    ExpectFullListOpened("https://glimmerfrost.example/en/highscores/");
}

TEST_F(OnlineScreenTest, InEnglishAServerDownShowsServerNotFound) {
    OpenOnlineWithLocalScore(2);
    ASSERT_TRUE(WaitForLine("Ann", ONLINE_NAME_TOP)) << "no name entry";
    Key("Return");
    ASSERT_TRUE(WaitForLine("SERVER NOT FOUND", ONLINE_STATUS_LINE1_TOP, 50, 15.0)) << "log.txt:\n"
                                                                                    << run.Log();
    ExpectButtons(frame);
    ASSERT_TRUE(frame.SavePng(ScreenshotPath("online_english_server_down")));
    BackToMainMenu();
    EXPECT_TRUE(CProgramRun::Xdo({"key", "Escape"}));
    ExpectEnd();
}

} // namespace
