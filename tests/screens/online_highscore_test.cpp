// The online screen against recording services, real files and a client of the test's that
// answers as it is told and records each request: the proposal and the name typed over it, the
// upload and its write-back, the server's error texts in the player's language, the notice and
// the ranking, the rows sorted and renumbered with the own row blinking, the buttons and Escape.
#include "gui_online_highscore.h"

#include "game_globals.h"
#include "game_keys.h"
#include "game_messages.h"
#include "highscore.h"
#include "screen_fakes.h"
#include "screen_tables.h"
#include "support/record_file.h"
#include "transform.h"
#include "support/temp_dir.h"
#include "support/whole_file.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 150.0f;

// What the test's server answers, and every request the screen made, as "init",
// "submit name plys plysc plyl" (with the fixed values checked apart) and "list id".
struct FakeServer {
    bool up = true;
    int submitResult = 0;
    std::string submitReply;
    int listResult = 0;
    std::string listReply;
    std::vector<std::string> requests;
    bool fixedValuesAsAsked = true;
};

FakeServer* g_server = nullptr;

void Answer(const std::string& text, int value, char* reply, int* result) {
    std::memset(reply, 0, ONLINE_REPLY_SIZE);
    std::memcpy(reply, text.data(), std::min(text.size(), size_t(ONLINE_REPLY_SIZE - 1)));
    *result = value;
}

bool FakeInit() {
    g_server->requests.push_back("init");
    return g_server->up;
}

bool FakeSubmit(const char* pv, const char* gmav, const char* gmiv, const char* name,
                const char* plylp, const char* plylpc, const char* plys, const char* plysc,
                const char* dv, const char* plyl, char* reply, int* result) {
    g_server->requests.push_back(std::string("submit ") + name + " " + plys + " " + plysc + " " +
                                 plyl);
    if (std::string(pv) != "6" || std::string(gmav) != "1" || std::string(gmiv) != "2" ||
        std::string(plylp) != "0" || std::string(plylpc) != "0" || std::string(dv) != "1")
        g_server->fixedValuesAsAsked = false;
    Answer(g_server->submitReply, g_server->submitResult, reply, result);
    return *result != 0;
}

bool FakeList(const char* id, char* reply, int* result) {
    g_server->requests.push_back(std::string("list ") + id);
    Answer(g_server->listReply, g_server->listResult, reply, result);
    return *result != 0;
}

const OnlineRequests kFakeClient = {FakeInit, FakeSubmit, FakeList};

// A list reply of the player's place 12 with two neighbours above the player's 500 and two
// below.
const std::string kNeighbours = "RESULT 12\nNAME Eve\nSCORE 900\nLEVEL 9\nNAME Ola\nSCORE 800\n"
                                "LEVEL 8\nNAME Kim\nSCORE 300\nLEVEL 3\nNAME Lo\nSCORE 200\n"
                                "LEVEL 2\n";

// The fake font: 20 pixels a glyph at 50, in proportion at other sizes.
int X(const char* text, int size = 50) {
    return (800 - 20 * size / 50 * int(std::strlen(text))) / 2;
}

std::string At(const char* text, int top, int size = 50) {
    return "DrawString " + std::to_string(X(text, size)) + " " + std::to_string(top) + " " + text;
}

class OnlineHighscoreTest : public HighscoreScreenTest {
protected:
    void SetUp() override {
        HighscoreScreenTest::SetUp();
        g_server = &server;
    }

    void TearDown() override {
        g_server = nullptr;
        HighscoreScreenTest::TearDown();
    }

    // The screen as the intro makes it, then shown from the main menu.
    void Make(int language = 2) {
        engine.language = language;
        screen = std::make_unique<CGui_OnlineHighscore>();
        screen->requests = &kFakeClient;
        ASSERT_TRUE(screen->Init());
        engine.slots = {screen.get()};
    }

    void Show() { engine.BroadcastMessage(MSGMASK_GUI, MSG_SHOW_ONLINE, nullptr); }

    // A local entry not yet uploaded in the list's last place.
    HighscoreEntry& NewLocalEntry(uint32_t score = 500, uint32_t level = 12,
                                  const char* name = "Ann") {
        HighscoreEntry& e = g_highscore.entries[4];
        std::memset(e.name, 0, sizeof e.name);
        std::memcpy(e.name, name, strnlen(name, sizeof e.name));
        e.score = score;
        e.scoreCheck = 0xDEADBEEFu;
        e.level = level;
        e.uploaded = 0;
        e.onlineId = -1;
        return e;
    }

    void Step(std::set<int> keys = {}, std::set<int> buttons = {}, float step = kStep) {
        input.keys = keys;
        input.buttons = buttons;
        screen->Update(nullptr, step);
        input.Clear();
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            Step();
    }

    void Type(const std::string& bytes) {
        for (char c : bytes)
            screen->OnChar(WM_CHAR, WPARAM(uint8_t(c)), 1);
    }

    // The texts of one frame, with the blink as asked.
    std::vector<std::string> Frame(bool blinkOn) {
        while (screen->menu.AreMarkersVisible() != blinkOn)
            screen->menu.Blink(0.51f);
        gfx.calls.clear();
        screen->Render();
        return Only(gfx.calls, {"DrawBegin", "DrawEnd", "DrawString", "DrawInt", "SetSize"});
    }

    // Shown, the proposal taken with a click, and the 0.5 s wait to the upload run.
    void UploadWithClick() {
        Show();
        Step({}, {0});
        Steps(78);
    }

    TempWorkDir dir;
    FakeServer server;
    std::unique_ptr<CGui_OnlineHighscore> screen;
};

TEST_F(OnlineHighscoreTest, TheDefaultListHasNothingToUploadThenNoCurrentHighScore) {
    const struct {
        int language;
        const char* notice1;
        const char* notice2;
        const char* none1;
        const char* none2;
    } cases[] = {
        {2, "NO NEW SCORE TO UPLOAD", "ONLY YOUR HIGHEST SCORE WILL BE UPLOADED",
         "NO CURRENT HIGH SCORE FOUND", "THE NUMBER OF ONLINE HIGH SCORES IS LIMITED"},
        {1, "DET FINNS INGA NYA PO\xC4NG", "ENDAST ER H\xD6GSTA PO\xC4NG LADDAS UPP",
         "DU HAR INGEN AKTUELL PLACERING", "ENDAST ETT BEGR\xC4NSAT ANTAL PO\xC4NG SPARAS"},
    };
    for (const auto& c : cases) {
        Make(c.language);
        Show();
        EXPECT_EQ(engine.textReceiver, screen.get());
        EXPECT_EQ(screen->status, ONLINE_NOTHING_TO_UPLOAD);
        const std::vector<std::string> notice = {"DrawBegin",  At(c.notice1, 150),
                                                 "SetSize 30", At(c.notice2, 190, 30),
                                                 "SetSize 50", "DrawEnd"};
        EXPECT_EQ(Frame(true), notice);
        // The notice holds 3 s, compared strictly.
        Steps(449);
        EXPECT_EQ(screen->status, ONLINE_NOTHING_TO_UPLOAD);
        Steps(2);
        EXPECT_EQ(screen->status, ONLINE_NO_UPLOADED_SCORE);
        const std::vector<std::string> none = {"DrawBegin",
                                               At(c.none1, 150),
                                               "SetSize 30",
                                               At(c.none2, 190, 30),
                                               "SetSize 50",
                                               At(screen->menu.GetItemText(0), 380),
                                               At(screen->menu.GetItemText(1), 430),
                                               "DrawEnd"};
        EXPECT_EQ(Frame(true), none);
        EXPECT_TRUE(server.requests.empty()) << "nothing is asked without an uploaded score";
    }
}

TEST_F(OnlineHighscoreTest, AClickOrAKeyEndsTheNoticeEarly) {
    for (const auto& press : std::vector<std::pair<std::set<int>, std::set<int>>>{
             {{}, {0}}, {{KEY_SPACE}, {}}, {{KEY_RETURN}, {}}, {{KEY_NUMPAD_ENTER}, {}}}) {
        Make();
        Show();
        Step();
        Step({}, {1}); // the right button is not among them
        EXPECT_EQ(screen->status, ONLINE_NOTHING_TO_UPLOAD);
        Step(press.first, press.second);
        EXPECT_EQ(screen->status, ONLINE_NO_UPLOADED_SCORE);
    }
}

TEST_F(OnlineHighscoreTest, TheProposalIsTypedOverThenUploadedAndWrittenBack) {
    NewLocalEntry(500, 12, "Ann");
    server.submitResult = 4711;
    server.submitReply = "RESULT 4711\n";
    server.listResult = 12;
    server.listReply = kNeighbours;
    Make();
    Show();
    ASSERT_TRUE(screen->nameEntry);
    EXPECT_EQ(screen->status, ONLINE_WAITING);
    EXPECT_EQ(screen->onlineName, "Ann");
    // The title, the proposal and the hint, then the cursor right of the name.
    const std::vector<std::string> entry = {"DrawBegin",
                                            At("ENTER YOUR ONLINE NAME", 90),
                                            At("Ann", 170),
                                            "SetSize 30",
                                            At("AND THEN PRESS LEFT MOUSE BUTTON", 130, 30),
                                            "SetSize 50",
                                            "DrawEnd"};
    EXPECT_EQ(Frame(true), entry);
    const float* cursorAt = screen->nameField.cursor.node.transform->GetPosition();
    EXPECT_EQ(cursorAt[0], float(X("Ann") + 60 + 15));
    EXPECT_EQ(cursorAt[1], 195.0f);

    Type("'B\xC4o b\xE9!");
    EXPECT_EQ(screen->onlineName, "B\xC4o b!");
    Type("\x08\x08");
    EXPECT_EQ(screen->onlineName, "B\xC4o ");
    Type("&");
    // Nothing goes out while the name is typed, nor in the 0.5 s after it is taken.
    Steps(300);
    EXPECT_TRUE(server.requests.empty());
    Step({KEY_RETURN});
    EXPECT_FALSE(screen->nameEntry);
    EXPECT_EQ(Frame(true),
              (std::vector<std::string>{"DrawBegin", At("INITIALIZING", 150), "DrawEnd"}));
    Steps(74);
    EXPECT_TRUE(server.requests.empty());
    Steps(2);
    EXPECT_EQ(server.requests,
              (std::vector<std::string>{"init", "submit B\xC4o & 500 -559038737 12", "list 4711"}));
    EXPECT_TRUE(server.fixedValuesAsAsked);
    EXPECT_EQ(screen->status, ONLINE_UPLOADED);

    // The list file marks the entry uploaded under its online name with the server's id.
    CHighscore saved;
    saved.Init("hs.dat");
    EXPECT_EQ(saved.entries[4].uploaded, 1);
    EXPECT_EQ(saved.entries[4].onlineId, 4711);
    EXPECT_STREQ(saved.entries[4].GetOnlineName().text, "B\xC4o &");
    EXPECT_STREQ(saved.entries[4].GetName().text, "Ann");

    // 10: 900, 11: 800, 12: 500 blinking, 13: 300, 14: 200; the heading and the buttons.
    auto row = [](int top, int rank, const char* name, int score, const char* level) {
        const std::string y = " " + std::to_string(top) + " ";
        return std::vector<std::string>{
            "DrawIntL 30" + y + std::to_string(rank), "DrawString 130" + y + name,
            "DrawIntR 670" + y + std::to_string(score), "DrawStringR 770" + y + level};
    };
    std::vector<std::string> head = {"DrawBegin",
                                     "SetSize 30",
                                     At("YOUR ONLINE HIGH SCORE POSITION", 75, 30),
                                     "SetSize 50",
                                     At("VIEW FULL LIST ONLINE", 380),
                                     At("RETURN TO MAIN MENU", 430)};
    std::vector<std::string> shown = head, blinked = head;
    for (auto r : {row(100, 10, "Eve", 900, "(9)"), row(140, 11, "Ola", 800, "(8)"),
                   row(180, 12, "B\xC4o &", 500, "(12)"), row(220, 13, "Kim", 300, "(3)"),
                   row(260, 14, "Lo", 200, "(2)")}) {
        shown.insert(shown.end(), r.begin(), r.end());
        if (r[1].find("B\xC4o") == std::string::npos)
            blinked.insert(blinked.end(), r.begin(), r.end());
    }
    shown.push_back("DrawEnd");
    blinked.push_back("DrawEnd");
    EXPECT_EQ(Frame(false), shown);
    EXPECT_EQ(Frame(true), blinked);

    // The next visit finds nothing new and shows that entry's position.
    server.requests.clear();
    Show();
    EXPECT_EQ(screen->status, ONLINE_NOTHING_TO_UPLOAD);
    Steps(452);
    EXPECT_EQ(server.requests, (std::vector<std::string>{"list 4711"}));
    EXPECT_EQ(screen->status, ONLINE_POSITION);
    EXPECT_EQ(screen->rows[2].rank, 12u);
    EXPECT_STREQ(screen->rows[2].name, "B\xC4o &");
}

TEST_F(OnlineHighscoreTest, AnEmptyNameIsUploadedAsIt) {
    NewLocalEntry();
    server.submitResult = 3;
    Make();
    Show();
    Type("\x08");
    EXPECT_EQ(screen->onlineName, "");
    Step({}, {1}); // the right button takes the name too
    Steps(78);
    EXPECT_EQ(server.requests,
              (std::vector<std::string>{"init", "submit  500 -559038737 12", "list 3"}));
    // The list failed after the upload: the heading stands alone with the buttons.
    EXPECT_EQ(screen->status, ONLINE_UPLOADED);
    EXPECT_TRUE(screen->buttons);
    EXPECT_EQ(screen->rows[0].valid, 0);
    EXPECT_EQ(g_highscore.entries[4].onlineId, 3);
}

TEST_F(OnlineHighscoreTest, ARefusedUploadShowsTheServersErrorTextsInThePlayersLanguage) {
    const std::string texts = "RESULT 0\nERROR_ENG1 NAME IS TAKEN\r\nERROR_ENG2 TRY ANOTHER\n"
                              "ERROR_SWE1 NAMNET \xC4R TAGET\nERROR_SWE2:PR\xD6VA ETT ANNAT\n";
    const struct {
        int language;
        std::string reply;
        const char* line1;
        const char* line2;
    } cases[] = {
        {2, texts, "NAME IS TAKEN", "TRY ANOTHER"},
        {1, texts, "NAMNET \xC4R TAGET", "PR\xD6VA ETT ANNAT"},
        {2, "RESULT 0\nERROR_ENG2 ONLY THE SECOND\n", "SERVER RETURNED ERROR", "ONLY THE SECOND"},
        {1, "RESULT 0\n", "SERVERN RETURNERADE ETT FEL", nullptr},
        {2, "", "SERVER RETURNED ERROR", nullptr},
    };
    for (const auto& c : cases) {
        FreshList();
        NewLocalEntry();
        server = FakeServer();
        server.submitReply = c.reply;
        Make(c.language);
        UploadWithClick();
        EXPECT_EQ(server.requests,
                  (std::vector<std::string>{"init", "submit Ann 500 -559038737 12"}));
        EXPECT_EQ(screen->status, ONLINE_REFUSED);
        std::vector<std::string> expected = {"DrawBegin", At(c.line1, 150)};
        if (c.line2) {
            expected.insert(expected.end(), {"SetSize 30", At(c.line2, 190, 30), "SetSize 50"});
        }
        expected.insert(expected.end(), {At(screen->menu.GetItemText(0), 380),
                                         At(screen->menu.GetItemText(1), 430), "DrawEnd"});
        EXPECT_EQ(Frame(true), expected) << c.reply;
        // Not marked: the next visit offers it again.
        EXPECT_EQ(g_highscore.entries[4].uploaded, 0);
        EXPECT_FALSE(std::filesystem::exists("hs.dat"));
        Show();
        EXPECT_TRUE(screen->nameEntry);
    }
}

TEST_F(OnlineHighscoreTest, ServerDownShowsServerNotFoundWithTheButtons) {
    for (int language : {2, 1}) {
        NewLocalEntry();
        server = FakeServer();
        server.up = false;
        Make(language);
        UploadWithClick();
        EXPECT_EQ(server.requests, std::vector<std::string>{"init"});
        EXPECT_EQ(screen->status, ONLINE_NO_SERVER);
        const char* text = language == 1 ? "KAN INTE HITTA SERVERN" : "SERVER NOT FOUND";
        EXPECT_EQ(Frame(false),
                  (std::vector<std::string>{"DrawBegin", At(text, 150),
                                            At(screen->menu.GetItemText(0), 380),
                                            At(screen->menu.GetItemText(1), 430), "DrawEnd"}));
    }
}

TEST_F(OnlineHighscoreTest, EscapeLeavesForTheMainMenuAndNothingIsSent) {
    NewLocalEntry();
    server.submitResult = 1;
    Make();
    EXPECT_FALSE(screen->OnEscape()) << "hidden, Escape is not taken";
    Show();
    engine.calls.clear();
    EXPECT_TRUE(screen->OnEscape());
    EXPECT_EQ(Actions(), std::vector<std::string>{"BroadcastMessage 2 24"});
    EXPECT_FALSE(screen->IsShown());
    Steps(750);
    Step({KEY_RETURN}, {0});
    Steps(150);
    EXPECT_TRUE(server.requests.empty());
    EXPECT_EQ(g_highscore.entries[4].uploaded, 0);
    gfx.calls.clear();
    screen->Render();
    EXPECT_TRUE(gfx.calls.empty());
}

TEST_F(OnlineHighscoreTest, TheListIsRankedAroundTheBestUploadedEntry) {
    // A short list file: one whole record, uploaded with an id; the rest keeps the defaults,
    // which are never offered.
    HighscoreEntry best = g_highscore.entries[0];
    best.score = 20000;
    best.uploaded = 1;
    best.onlineId = 55;
    std::memcpy(best.onlineName, "ABCDEFGHIJKLMNOPQRSTU", 21); // no NUL in its field
    uint8_t record[HIGHSCORE_RECORD_SIZE + 10] = {};
    WriteHighscoreRecord(best, record);
    WriteWholeFile("hs.dat", std::string(reinterpret_cast<char*>(record), sizeof record));
    FreshList();
    server.listResult = 3;
    server.listReply = "RESULT 3\nNAME Eve\nSCORE 30000\nLEVEL 9\nNAME Kim\nSCORE 20000\n"
                       "LEVEL 8\n";
    engine.log.enabled = false;
    Make();
    Show();
    EXPECT_EQ(screen->status, ONLINE_NOTHING_TO_UPLOAD);
    Step({}, {0});
    EXPECT_EQ(server.requests, std::vector<std::string>{"list 55"});
    EXPECT_EQ(screen->status, ONLINE_POSITION);
    EXPECT_EQ(screen->entry, nullptr);
    // An equal score stays below the server's row.
    ASSERT_EQ(screen->rows[2].valid, 1);
    EXPECT_STREQ(screen->rows[1].name, "Kim");
    EXPECT_EQ(screen->rows[2].highlight, 1);
    EXPECT_STREQ(screen->rows[2].name, "ABCDEFGHIJKLMNOPQRSTU");
    EXPECT_EQ(screen->rows[0].rank, 1u);
    EXPECT_EQ(screen->rows[2].rank, 3u);
    // The reply is logged once as it came, and logging stays as it was.
    EXPECT_FALSE(engine.log.enabled);
    EXPECT_EQ(engine.log.lines, std::vector<std::string>{server.listReply});
}

TEST_F(OnlineHighscoreTest, AFailedOrEmptyListAtTheRanking) {
    // A default, uploaded and ranked.
    g_highscore.entries[1].onlineId = 8;
    std::memcpy(g_highscore.entries[1].onlineName, "Jas", 4);
    Make();
    // No list: the status of a missing list, which reads as no current high score.
    Show();
    Step({}, {0});
    EXPECT_EQ(screen->status, ONLINE_NO_LIST);
    EXPECT_EQ(Frame(true)[1], At("NO CURRENT HIGH SCORE FOUND", 150));
    EXPECT_TRUE(screen->buttons);
    // A list without rows keeps the notice, and asks again when it has run once more.
    server.listResult = 4;
    server.listReply = "RESULT 4\n";
    server.requests.clear();
    Show();
    Step({}, {0});
    EXPECT_EQ(screen->status, ONLINE_NOTHING_TO_UPLOAD);
    EXPECT_FALSE(screen->buttons);
    Steps(449);
    EXPECT_EQ(server.requests, std::vector<std::string>{"list 8"});
    Steps(2);
    EXPECT_EQ(server.requests, (std::vector<std::string>{"list 8", "list 8"}));
    // Each reply is parsed into rows cleared for it: no field of an earlier one is left.
    server.listReply = "RESULT 4\nSCORE 900\nLEVEL 9\n";
    Steps(452);
    EXPECT_EQ(screen->rows[0].valid, 0);
    server.listReply = "RESULT 4\nNAME Eve\nLEVEL 2\n";
    Steps(452);
    EXPECT_EQ(screen->status, ONLINE_POSITION);
    EXPECT_STREQ(screen->rows[0].name, "Jas");
    EXPECT_EQ(screen->rows[1].score, 0u) << "a score of an earlier reply was kept";
}

TEST_F(OnlineHighscoreTest, SortAndRenumber) {
    const struct {
        const char* name;
        std::vector<uint32_t> scores; // valid rows, the own row last
        uint32_t position;
        std::vector<uint32_t> sorted;
        std::vector<uint32_t> ranks;
    } cases[] = {
        {"Neighbours",
         {900, 800, 300, 200, 500},
         12,
         {900, 800, 500, 300, 200},
         {10, 11, 12, 13, 14}},
        {"BestOfAll", {400, 300, 900}, 1, {900, 400, 300, 0, 0}, {1, 2, 3, 4, 5}},
        {"EqualScoreBelow", {500, 500, 500}, 7, {500, 500, 500, 0, 0}, {5, 6, 7, 8, 9}},
        {"BaseMinusOneKeepsRanks", {900, 800, 700}, 1, {900, 800, 700, 0, 0}, {0, 0, 1, 0, 0}},
        {"AboveUnsigned", {0x80000000u, 5}, 2, {0x80000000u, 5, 0, 0, 0}, {1, 2, 3, 4, 5}},
    };
    Make();
    for (const auto& c : cases) {
        for (OnlineScoreRow& r : screen->rows)
            r = OnlineScoreRow{};
        for (size_t i = 0; i < c.scores.size(); ++i) {
            screen->rows[i].valid = 1;
            screen->rows[i].score = c.scores[i];
        }
        OnlineScoreRow& own = screen->rows[c.scores.size() - 1];
        own.highlight = 1;
        own.rank = c.position;
        screen->Sort();
        screen->Renumber();
        std::vector<uint32_t> scores, ranks;
        int ownAt = -1;
        for (int i = 0; i < ONLINE_ROWS; ++i) {
            scores.push_back(screen->rows[i].score);
            ranks.push_back(screen->rows[i].rank);
            if (screen->rows[i].highlight)
                ownAt = i;
        }
        EXPECT_EQ(scores, c.sorted) << c.name;
        EXPECT_EQ(ranks, c.ranks) << c.name;
        if (std::string(c.name) == "EqualScoreBelow") {
            EXPECT_EQ(ownAt, 2);
        }
    }
}

TEST_F(OnlineHighscoreTest, TheButtonsOpenTheFullListOrReturnToTheMainMenu) {
    const struct {
        int language;
        const char* page;
    } cases[] = {
        {2, "https://glimmerfrost.example/en/highscores/"},
        {1, "https://glimmerfrost.example/sv/topplista/"},
    };
    for (const auto& c : cases) {
        CRecordFile record;
        Make(c.language);
        Show();
        Step({KEY_SPACE});
        ASSERT_TRUE(screen->buttons);
        // The first step at the buttons after Init does nothing, a click included.
        cursor.MoveTo(400, 405);
        Step({}, {0});
        EXPECT_TRUE(record.Lines().empty());
        // The left button only.
        Step({}, {1});
        EXPECT_TRUE(record.Lines().empty());
        engine.calls.clear();
        Step({}, {0});
        EXPECT_EQ(record.Lines(), std::vector<std::string>{std::string("shell\topen\t") + c.page});
        EXPECT_EQ(Actions(), (std::vector<std::string>{"Stop", "Quit"}));
    }
    // RETURN TO MAIN MENU by the keys; the selection carries over to the next visit.
    Show();
    Step({KEY_SPACE});
    Step(); // skipped on every visit
    Step({KEY_DOWN});
    engine.calls.clear();
    Step({KEY_RETURN});
    EXPECT_EQ(Actions(), std::vector<std::string>{"BroadcastMessage 2 52"});
    EXPECT_FALSE(screen->IsShown());
    Show();
    EXPECT_EQ(screen->menu.GetSelected(), 1);
    // The markers sit at 140 and 660 on the selected button, and blink with the screen->
    EXPECT_EQ(screen->menu.GetLeftMarker()[0], 140.0f);
    EXPECT_EQ(screen->menu.GetRightMarker()[0], 660.0f);
    EXPECT_EQ(screen->menu.GetLeftMarker()[1], 455.0f);
}

TEST_F(OnlineHighscoreTest, APressMadeWhileARequestHeldTheScreenIsNotTakenByItsButtons) {
    NewLocalEntry();
    server.up = false;
    Make();
    // A first visit whose buttons were used; the entry stays to be offered again.
    UploadWithClick();
    ASSERT_EQ(screen->status, ONLINE_NO_SERVER);
    Step();
    EXPECT_TRUE(screen->OnEscape());
    server.up = true;
    server.submitResult = 4711;
    server.listResult = 12;
    server.listReply = kNeighbours;
    for (const auto& press : std::vector<std::pair<std::set<int>, std::set<int>>>{
             {{KEY_RETURN}, {}}, {{KEY_SPACE}, {}}, {{KEY_NUMPAD_ENTER}, {}}, {{}, {0}}}) {
        g_highscore.entries[4].uploaded = 0;
        cursor.MoveTo(400, 405);
        Show();
        Step({}, {0});
        for (int i = 0; i < 100 && screen->status == ONLINE_WAITING; ++i)
            Step();
        ASSERT_EQ(screen->status, ONLINE_UPLOADED);
        // The press the player made during the upload reaches the step after it.
        engine.calls.clear();
        Step(press.first, press.second);
        EXPECT_TRUE(Actions().empty());
        EXPECT_TRUE(screen->IsShown());
        // A press after the buttons showed is taken: VIEW FULL LIST ONLINE.
        Step(press.first, press.second);
        EXPECT_EQ(Actions(), (std::vector<std::string>{"Stop", "Quit"}));
        screen->OnEscape();
    }
}

TEST_F(OnlineHighscoreTest, HoveringOntoTheOtherButtonRestartsTheBlink) {
    Make();
    Show();
    Step({KEY_SPACE});
    Step(); // the skipped step
    cursor.MoveTo(400, 405);
    Steps(45);
    ASSERT_GT(screen->menu.GetBlinkTimer(), 0.2f);
    cursor.MoveTo(400, 455);
    Step();
    EXPECT_EQ(screen->menu.GetSelected(), 1);
    EXPECT_LT(screen->menu.GetBlinkTimer(), 2 * kStep);
    EXPECT_TRUE(screen->menu.AreMarkersVisible());
    // The blink runs on while the screen is hidden.
    screen->OnMessage(MSG_ONLINE_BACK, nullptr);
    const bool before = screen->menu.AreMarkersVisible();
    Steps(77);
    EXPECT_NE(screen->menu.AreMarkersVisible(), before);
}

TEST_F(OnlineHighscoreTest, ANameFieldWithoutItsNulIsProposedWithinItsField) {
    NewLocalEntry(500, 12, "ABCDEFGHIJKLMNOPQRS"); // 19 bytes, no NUL
    Make();
    Show();
    EXPECT_EQ(screen->onlineName, "ABCDEFGHIJKLMNOPQRS");
    // Too long to take more, short enough to shorten.
    screen->nameField.firstKeyClears = false;
    Type("T");
    EXPECT_EQ(screen->onlineName.size(), 19u);
    Type("\x08");
    EXPECT_EQ(screen->onlineName, "ABCDEFGHIJKLMNOPQR");
}

} // namespace
