// The local high-score table against recording services: its rows, the newest row's blink until
// a game starts, the messages that show and hide it, stored names without their NUL, and the road
// from the game-over screen through the name entry to the table with the screens in slot order.
#include "gui_highscore.h"

#include "gui_enter_highscore.h"
#include "gui_game_over.h"
#include "game_globals.h"
#include "game_keys.h"
#include "game_messages.h"
#include "highscore.h"
#include "screen_fakes.h"
#include "screen_tables.h"
#include "support/temp_dir.h"

#include <cstring>
#include <string>

namespace {

// A binary fraction with an exact float value, so timer sums hit 0.5 exactly and the steps that
// flip the blink are predictable.
constexpr float kQuarter = 0.25f;

// The y coordinate of row i as text. The literals further down give 65 for row 0, 145 for row 2
// and 225 for row 4.
std::string Row(int i) { return std::to_string(HIGHSCORE_ROW_TOP + HIGHSCORE_ROW_SPACING * i); }

// The three draws of row i.
std::vector<std::string> RowCalls(int i, const std::string& name, uint32_t score, int level) {
    // Name, score, level: the tests compare whole call lists, so this order must match the order
    // in which the table draws.
    return {"DrawString " + std::to_string(HIGHSCORE_NAME_X) + " " + Row(i) + " " + name,
            "DrawIntR " + std::to_string(HIGHSCORE_SCORE_RIGHT) + " " + Row(i) + " " +
                std::to_string(score),
            "DrawStringR " + std::to_string(HIGHSCORE_LEVEL_RIGHT) + " " + Row(i) + " (" +
                std::to_string(level) + ")"};
}

class HighscoreTableTest : public HighscoreScreenTest {
protected:
    void SetUp() override {
        HighscoreScreenTest::SetUp();
        ASSERT_TRUE(table.Init());
    }

    // Clears the recorded calls before rendering, so the result holds one render only; whatever
    // gfx recorded earlier is lost.
    std::vector<std::string> Drawn() {
        gfx.calls.clear();
        table.Render();
        return gfx.calls;
    }

    // The rows drawn, by index.
    std::vector<int> RowsDrawn() {
        // Works from the score draw, which occurs once per row, and undoes Row(): the second
        // number of the call is the y, so 145 gives (145 - 65) / 40 = 2.
        std::vector<int> rows;
        for (const std::string& call : Only(Drawn(), {"DrawIntR"})) {
            const size_t y = call.find(' ', std::strlen("DrawIntR ")) + 1;
            const int top = std::stoi(call.substr(y, call.find(' ', y) - y));
            rows.push_back((top - HIGHSCORE_ROW_TOP) / HIGHSCORE_ROW_SPACING);
        }
        return rows;
    }

    // Declared before the table, so it is constructed first and destroyed last.
    TempWorkDir dir;
    CGui_Highscore table;
};

TEST_F(HighscoreTableTest, ItIsAHiddenScreenOfMaskTwoThatTakesNothingElse) {
    EXPECT_STREQ(table.GetName(), "CGui_Highscore");
    EXPECT_EQ(table.GetMessageMask(), 2u);
    EXPECT_FALSE(table.IsExclusive());
    EXPECT_FALSE(table.shown);
    EXPECT_FALSE(table.OnEscape());
    EXPECT_TRUE(Drawn().empty());
    // A full second is twice the blink time, so a hidden table that counted time would show it
    // here.
    table.Update(nullptr, 1.0f);
    EXPECT_FLOAT_EQ(table.blinkTimer, 0.0f) << "hidden, it does not blink";
    EXPECT_EQ(Actions(), std::vector<std::string>{});
}

TEST_F(HighscoreTableTest, ItDrawsTheFiveDefaultsWithTheirLevelsAtTheBaseSize) {
    table.OnMessage(MSG_SHOW_MAIN_MENU, nullptr);
    // The whole render is compared, so one extra, missing or reordered call fails the test,
    // including the colour set before the rows.
    std::vector<std::string> expected = {"Color4f 1 1 1 1", "DrawBegin"};
    const std::pair<const char*, uint32_t> defaults[] = {
        {"Velnia", 10000}, {"Jastu", 7500}, {"Orvik", 5000}, {"Pemm", 2500}, {"Holly", 1000}};
    for (int i = 0; i < 5; ++i) {
        const std::vector<std::string> row = RowCalls(i, defaults[i].first, defaults[i].second, 0);
        expected.insert(expected.end(), row.begin(), row.end());
    }
    expected.push_back("DrawEnd");
    EXPECT_EQ(Drawn(), expected);
    EXPECT_EQ(Actions(), std::vector<std::string>{}) << "the table sends nothing";
}

TEST_F(HighscoreTableTest, TheNewestRowBlinksEveryHalfSecondUntilTheNextGame) {
    // 6000 falls between the defaults 7500 and 5000, so the new entry takes index 2, drawn at y
    // 145.
    ASSERT_TRUE(g_highscore.Insert(6000, 3, "Nia"));
    ASSERT_EQ(g_highscore.lastIndex, 2);
    table.OnMessage(MSG_SHOW_MAIN_MENU, nullptr);
    EXPECT_EQ(Only(Drawn(), {"DrawString 100 145"}),
              (std::vector<std::string>{"DrawString 100 145 Nia"}));
    // 0.5 itself is not past the blink; each flip takes 0.5 off the timer.
    const std::vector<int> all = {0, 1, 2, 3, 4};
    const std::vector<int> without = {0, 1, 3, 4};
    // The timer before each draw runs 0, 0.25, 0.5, then 0.75 flips the row off and leaves 0.25.
    // After the first three draws the state therefore changes every two steps.
    const std::vector<std::vector<int>> expected = {all,     all, all, without,
                                                    without, all, all, without};
    for (const std::vector<int>& rows : expected) {
        // Draws before updating, so the first expectation is the table just as the message showed
        // it.
        EXPECT_EQ(RowsDrawn(), rows) << table.blinkTimer;
        table.Update(nullptr, kQuarter);
    }
    // A game hides the table and ends the blink for good.
    table.OnMessage(MSG_NEW_GAME, nullptr);
    EXPECT_FALSE(table.shown);
    EXPECT_EQ(g_highscore.lastIndex, -1);
    table.OnMessage(MSG_SHOW_MAIN_MENU, nullptr);
    // As many steps as the blinking run above, long enough for a row that still blinked to vanish.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(RowsDrawn(), all);
        table.Update(nullptr, kQuarter);
    }
}

TEST_F(HighscoreTableTest, MessagesShowAndHideIt) {
    struct Case {
        int message;
        bool shows;
        bool hides; // and ends the blink
    };
    const Case cases[] = {
        {MSG_SHOW_MAIN_MENU, true, false},   {MSG_ONLINE_BACK, true, false},
        {MSG_NEW_GAME, false, true},         {MSG_EXIT_MENUS, false, true},
        {MSG_SHOW_ONLINE, false, true},      {MSG_GAME_OVER, false, false},
        {MSG_ENTER_HIGHSCORE, false, false},
    };
    for (const Case& c : cases) {
        // Starting from both states tells a message that leaves the table alone from one that
        // forces it shown or hidden.
        for (bool shownBefore : {false, true}) {
            table.shown = shownBefore;
            // Values a fresh show would not leave, so the reset of the blink is visible.
            table.blinkOn = 0;
            table.blinkTimer = 0.3f;
            g_highscore.lastIndex = 1;
            table.OnMessage(c.message, nullptr);
            // A showing message wins outright; otherwise the table stays as it was unless the
            // message hides it.
            const bool shown = c.shows || (shownBefore && !c.hides);
            EXPECT_EQ(table.shown, shown) << c.message;
            // Hiding messages clear the index even when the table was already hidden; showing it
            // must keep the index, or the new row would never blink.
            EXPECT_EQ(g_highscore.lastIndex, c.hides ? -1 : 1) << c.message;
            if (c.shows) {
                EXPECT_EQ(table.blinkOn, 1) << c.message;
                EXPECT_FLOAT_EQ(table.blinkTimer, 0.0f) << c.message;
            }
        }
    }
}

TEST_F(HighscoreTableTest, StoredNamesWithoutTheirNulStopAtTheirField) {
    // A full name field runs straight into the online name on disk; only its own 19 bytes show.
    std::memcpy(g_highscore.entries[0].name, "ABCDEFGHIJKLMNOPQRS", 19);
    // Also copied without a NUL, so a read running past the 19 bytes of the name would pick up
    // "online" and fail the comparison.
    std::memcpy(g_highscore.entries[0].onlineName, "online-name-no-nul!!!", 21);
    g_highscore.entries[0].level = 12;
    table.OnMessage(MSG_SHOW_MAIN_MENU, nullptr);
    const std::vector<std::string> row = RowCalls(0, "ABCDEFGHIJKLMNOPQRS", 10000, 12);
    const std::vector<std::string> drawn = Drawn();
    // Guards the iterators below: two calls precede the first row, whose three draws are calls 2
    // to 4.
    ASSERT_GE(drawn.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(drawn.begin() + 2, drawn.begin() + 5), row);
}

// Broadcasts go to the screens in their slot order, as the engine delivers them.
class CSlotEngine : public CTestEngine {
public:
    // Records the call before delivering it, so a broadcast sent from inside OnMessage is listed
    // after the one that caused it. Delivery finishes before this returns.
    void BroadcastMessage(uint32_t mask, int message, void* param) override {
        CTestEngine::BroadcastMessage(mask, message, param);
        for (IEngineState* state : slots) {
            // Masks are bit sets: a broadcast to mask 4 is recorded but does not reach a screen of
            // mask 2.
            if (state->GetMessageMask() & mask)
                state->OnMessage(message, param);
        }
    }

    // Not owned; the screens must outlive every broadcast made through this engine.
    std::vector<IEngineState*> slots;
};

TEST_F(HighscoreTableTest, FromGameOverThroughTheNameEntryToTheBlinkingRow) {
    CSlotEngine slotEngine;
    // The screens' broadcasts must go through the delivering engine, or one screen's message would
    // not reach the next.
    g_engine = &slotEngine;
    CGui_GameOver gameOver;
    CGui_EnterHighscore entry;
    ASSERT_TRUE(gameOver.Init());
    ASSERT_TRUE(entry.Init());
    // The order also sets the update order in steps(): the table is updated before the entry that
    // shows it, so its blink timer starts counting only in the following step.
    slotEngine.slots = {&table, &gameOver, &entry};
    auto steps = [&](int count, std::set<int> keys = {}, std::set<int> buttons = {}) {
        for (int i = 0; i < count; ++i) {
            input.keys = keys;
            input.buttons = buttons;
            for (IEngineState* state : slotEngine.slots)
                state->Update(nullptr, kQuarter);
            input.Clear();
        }
    };

    // A game in its first level that scored 1500, as the game state and scoreboard tell it.
    LevelStartMsg start = {0, 1};
    slotEngine.BroadcastMessage(MSGMASK_GUI, MSG_NEW_GAME, nullptr);
    slotEngine.BroadcastMessage(MSGMASK_GUI, MSG_LEVEL_START, &start);
    // 1500 lies between the defaults 2500 and 1000, so the entry takes index 4, the last row.
    uint32_t score = 1500;
    slotEngine.BroadcastMessage(MSGMASK_GUI, MSG_NEW_HIGHSCORE, &score);
    slotEngine.BroadcastMessage(MSGMASK_GUI, MSG_SHOW_GAME_OVER, nullptr);
    // Five quarters finish the fade-in and the sixth is a holding step; a press any earlier would
    // be ignored.
    steps(6);
    steps(1, {}, {0}); // the press that ends the hold
    // Four quarters bring the fade level from 1 to 0, and the fifth takes it below 0, which closes
    // the screen and sends the verdict's message.
    steps(5);
    EXPECT_FALSE(gameOver.shown);
    ASSERT_TRUE(entry.shown);
    EXPECT_EQ(slotEngine.textReceiver, &entry);
    for (char c : std::string("Ida"))
        entry.OnChar(WM_CHAR, WPARAM(c), 0);
    steps(1, {KEY_RETURN});

    EXPECT_FALSE(entry.shown);
    EXPECT_TRUE(table.shown);
    EXPECT_EQ(g_highscore.lastIndex, 4);
    EXPECT_STREQ(g_highscore.entries[4].GetName().text, "Ida");
    EXPECT_EQ(g_highscore.entries[4].level, 1u);
    // Filtered to the sounds and the two screen changes, in sending order: the name entry is
    // called for before the main menu.
    EXPECT_EQ(Only(slotEngine.calls,
                   {"BroadcastMessage 2 37", "BroadcastMessage 2 24", "BroadcastMessage 4"}),
              (std::vector<std::string>{"BroadcastMessage 4 10", "BroadcastMessage 2 37",
                                        "BroadcastMessage 4 21", "BroadcastMessage 2 24"}));
    // Leaves the level draws of all rows and the name of row 4; the last is the new entry's level
    // 1, while the defaults show 0.
    const std::vector<std::string> rows = Only(Drawn(), {"DrawString 100 225", "DrawStringR"});
    EXPECT_EQ(rows.front(), "DrawStringR 700 65 (0)");
    EXPECT_EQ(rows.back(), "DrawStringR 700 225 (1)");
    // 0.75 s is past the half second, so the newest row is in its first hidden phase.
    steps(3);
    EXPECT_EQ(RowsDrawn(), (std::vector<int>{0, 1, 2, 3})) << "the new row blinks";
    g_engine = &engine;
}

} // namespace
