// The screens of play together in the intro's slot order, hearing one another's broadcasts as
// they do in the program: a game started from the main menu, paused by Escape over the banner
// and the tally, and cancelled from the pause menu.
#include "gui_bonus_tally.h"
#include "gui_escape_menu.h"
#include "gui_main_menu.h"
#include "gui_new_level.h"
#include "gui_scoreboard.h"

#include "game_keys.h"
#include "game_messages.h"
#include "screen_fakes.h"
#include "screen_tables.h"

namespace {

constexpr float kStep = 1.0f / 150.0f;

class PlayScreensTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (IEngineState* state :
             std::vector<IEngineState*>{&board, &banner, &tally, &escape, &menu}) {
            ASSERT_TRUE(state->Init());
            engine.slots.push_back(state);
        }
        engine.BroadcastMessage(MSGMASK_GUI, MSG_SHOW_MAIN_MENU, nullptr);
        // The main menu takes presses only a moment after it shows.
        for (int i = 0; i < 50; ++i)
            Step();
    }

    void Step(std::set<int> keys = {}, std::set<int> buttons = {}) {
        input.keys = keys;
        input.buttons = buttons;
        for (IEngineState* state : engine.slots)
            state->Update(nullptr, kStep);
        input.Clear();
    }

    void ClickOn(const MenuLayout& layout, int item) {
        cursor.MoveTo(400.0f, layout.centres[item]);
        Step();
        Step({}, {0});
    }

    CGui_Scoreboard board;
    CGui_NewLevel banner;
    CGui_BonusTally tally;
    CGui_EscapeMenu escape;
    CGui_MainMenu menu;
};

TEST_F(PlayScreensTest, PlayPauseAndCancelReachEveryScreen) {
    Step();
    ClickOn(g_mainMenuLayout, 0);
    EXPECT_FALSE(menu.shown);
    EXPECT_TRUE(board.shown && board.playing);
    EXPECT_TRUE(escape.armed);

    LevelStartMsg start = {0, 1};
    engine.BroadcastMessage(MSGMASK_GUI, MSG_LEVEL_START, &start);
    Step();
    ASSERT_TRUE(escape.OnEscape());
    EXPECT_TRUE(banner.paused && tally.paused);
    const float timer = banner.timer;
    Step({}, {0}); // a click on the pause menu's empty space does not end the paused banner
    EXPECT_EQ(banner.timer, timer);
    EXPECT_TRUE(banner.shown);

    ClickOn(g_escapeMenuLayout, 1);
    EXPECT_FALSE(escape.armed);
    EXPECT_FALSE(banner.shown);
    EXPECT_FALSE(banner.paused) << "the pause menu's 34 reaches the banner";
    EXPECT_FALSE(tally.paused);
    EXPECT_FALSE(board.playing);
    EXPECT_TRUE(board.shown);
    EXPECT_EQ(engine.recorder.Count(MSGMASK_GUI, MSG_LEVEL_INTRO_DONE), 0);
    EXPECT_FALSE(escape.OnEscape()) << "no game runs any more";
}

TEST_F(PlayScreensTest, TheTallysPointsReachTheScoreboard) {
    Step();
    ClickOn(g_mainMenuLayout, 0);
    LevelCompleteMsg complete = {15, 2, {1, 1, 1, 1, 1, 1, 1}};
    engine.BroadcastMessage(MSGMASK_GUI, MSG_LEVEL_COMPLETE, &complete);
    Step({KEY_RETURN});
    EXPECT_EQ(board.score, 15u * 10 + 7u * 200);
    while (tally.shown)
        Step();
    EXPECT_EQ(engine.recorder.Count(MSGMASK_GUI, MSG_BONUS_DONE), 1);
}

} // namespace
