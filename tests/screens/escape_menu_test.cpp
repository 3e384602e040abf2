// The pause menu against recording services: armed by a new game, opened and closed by Escape,
// by focus loss and by the game's pause, its three items, and the sound paused and resumed with
// it.
#include "gui_escape_menu.h"

#include "game_globals.h"
#include "game_keys.h"
#include "game_messages.h"
#include "menu_test.h"
#include "screen_tables.h"

#include <string>

namespace {

class EscapeMenuTest : public MenuTest<CGui_EscapeMenu> {
protected:
    EscapeMenuTest() : MenuTest(g_escapeMenuLayout) {}

    // A game runs and the menu is open; the calls so far are cleared.
    void Open() {
        Send(MSG_NEW_GAME);
        ASSERT_TRUE(menu.OnEscape());
        engine.calls.clear();
    }

    bool Draws() {
        gfx.calls.clear();
        menu.Render();
        return !gfx.calls.empty();
    }
};

TEST_F(EscapeMenuTest, WithoutAGameItTakesNoEscapeAndIgnoresFocusLoss) {
    EXPECT_STREQ(menu.GetName(), "CGui_EscapeMenu");
    EXPECT_EQ(menu.GetMessageMask(), 2u);
    EXPECT_FALSE(menu.IsExclusive());
    EXPECT_FALSE(menu.OnEscape());
    menu.OnDeactivate();
    menu.OnActivate();
    EXPECT_TRUE(Actions().empty());
    // The game state pauses on a right click even between games: the flag is set, but nothing
    // shows until a game arms the menu, which closes it.
    Send(MSG_PAUSE);
    EXPECT_FALSE(Draws());
    Send(MSG_NEW_GAME);
    EXPECT_FALSE(menu.open);
    EXPECT_FALSE(Draws());
}

TEST_F(EscapeMenuTest, EscapeOpensAndClosesItWithTheSoundDuringAGame) {
    Send(MSG_NEW_GAME);
    EXPECT_FALSE(Draws());
    EXPECT_TRUE(menu.OnEscape());
    EXPECT_EQ(Actions(), (std::vector<std::string>{"Pause", "BroadcastMessage 2 33"}));
    EXPECT_TRUE(Draws());
    engine.calls.clear();
    EXPECT_TRUE(menu.OnEscape());
    EXPECT_EQ(Actions(), (std::vector<std::string>{"Resume", "BroadcastMessage 2 34"}));
    EXPECT_FALSE(Draws());
}

TEST_F(EscapeMenuTest, FocusLossOpensItAndPausesAgainWhenAlreadyOpen) {
    Send(MSG_NEW_GAME);
    menu.OnDeactivate();
    EXPECT_TRUE(menu.open);
    EXPECT_EQ(Actions(), (std::vector<std::string>{"Pause", "BroadcastMessage 2 33"}));
    menu.OnActivate();
    EXPECT_TRUE(menu.open) << "coming back leaves it open";
    menu.OnDeactivate();
    EXPECT_TRUE(menu.open);
    EXPECT_EQ(Actions(), (std::vector<std::string>{"Pause", "BroadcastMessage 2 33", "Pause",
                                                   "BroadcastMessage 2 33"}));
}

TEST_F(EscapeMenuTest, TheGamesPauseAndResumeOpenAndCloseIt) {
    Send(MSG_NEW_GAME);
    Send(MSG_PAUSE);
    EXPECT_TRUE(Draws());
    Send(MSG_RESUME);
    EXPECT_FALSE(Draws());
    EXPECT_TRUE(Actions().empty()) << "the sender of 33 pauses the sound itself";
}

TEST_F(EscapeMenuTest, ClosedItTakesNoInput) {
    Send(MSG_NEW_GAME);
    ClickOn(2);
    Step({KEY_RETURN});
    EXPECT_TRUE(Actions().empty());
}

TEST_F(EscapeMenuTest, ResumeGameClosesItAndResumesTheSound) {
    Open();
    ClickOn(0);
    EXPECT_EQ(Actions(), (std::vector<std::string>{"Resume", "BroadcastMessage 2 34"}));
    EXPECT_FALSE(menu.open);
    EXPECT_TRUE(menu.armed);
}

TEST_F(EscapeMenuTest, CancelGameEndsTheSoundsAndDisarmsIt) {
    Open();
    ClickOn(1);
    // The menu hears its own 35 and sends 34 before the broadcast returns.
    EXPECT_EQ(Actions(), (std::vector<std::string>{"Stop", "Resume", "BroadcastMessage 2 35",
                                                   "BroadcastMessage 2 34"}));
    EXPECT_FALSE(menu.open);
    EXPECT_FALSE(menu.armed);
    EXPECT_FALSE(menu.OnEscape());
}

TEST_F(EscapeMenuTest, ExitGameCancelsQuitsAndHidesEveryMenu) {
    Open();
    ClickOn(2);
    EXPECT_EQ(Actions(), (std::vector<std::string>{"BroadcastMessage 2 35", "BroadcastMessage 2 34",
                                                   "Quit", "BroadcastMessage 2 48"}));
    EXPECT_FALSE(menu.open);
    EXPECT_FALSE(menu.armed);
}

TEST_F(EscapeMenuTest, GameOverAndCancelResumeTheOthersAndDisarmIt) {
    for (int message : {MSG_GAME_OVER, MSG_CANCEL_GAME}) {
        Open();
        Send(message);
        EXPECT_EQ(Actions(), (std::vector<std::string>{"BroadcastMessage 2 34"})) << message;
        EXPECT_FALSE(menu.armed);
        EXPECT_FALSE(Draws());
    }
}

TEST_F(EscapeMenuTest, TheSelectionStaysFromOnePauseToTheNext) {
    Open();
    Step({KEY_DOWN});
    EXPECT_TRUE(menu.OnEscape());
    EXPECT_TRUE(menu.OnEscape());
    engine.calls.clear();
    Step({KEY_SPACE});
    EXPECT_EQ(Actions().front(), "Stop") << "CANCEL GAME is still selected";
}

} // namespace
