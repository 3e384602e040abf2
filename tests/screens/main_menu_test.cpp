// The main menu against recording services: when it shows and hides, the step skipped after
// each showing, and what each item does, GO TO WEB with the page it hands to the platform's
// opener. Its lines by language are with the other menu screens' in menu_test.cpp.
#include "gui_main_menu.h"

#include "game_globals.h"
#include "game_keys.h"
#include "game_messages.h"
#include "menu_test.h"
#include "screen_tables.h"
#include "support/record_file.h"

#include <string>

namespace {

class MainMenuTest : public MenuTest<CGui_MainMenu> {
protected:
    MainMenuTest() : MenuTest(g_mainMenuLayout) {}

    // Shown, with the skipped step and the moment without presses behind it.
    void Show() {
        Send(MSG_SHOW_MAIN_MENU);
        while (menu.shownFor <= 0.3f)
            Step();
    }

    // Steps of 10 ms up to the one that ends at the time since the showing, pressing in that
    // one; the buttons in held stay down throughout.
    void PressAt(int hundredths, std::set<int> keys, std::set<int> buttons,
                 std::set<int> held = {}) {
        input.held = held;
        for (int i = 1; i <= hundredths; ++i) {
            if (i == hundredths) {
                input.keys = keys;
                input.buttons = buttons;
            }
            menu.Update(nullptr, 0.01f);
            input.Clear();
        }
    }
};

TEST_F(MainMenuTest, ItIsAHiddenScreenOfMaskTwoThatTakesNoEscape) {
    EXPECT_STREQ(menu.GetName(), "CGui_EscapeMenu") << "it goes by the escape menu's name";
    EXPECT_EQ(menu.GetMessageMask(), 2u);
    EXPECT_FALSE(menu.IsExclusive());
    EXPECT_FALSE(menu.OnEscape());
    EXPECT_FALSE(menu.shown);
    gfx.calls.clear();
    menu.Render();
    EXPECT_TRUE(gfx.calls.empty());
    PointAt(0);
    Step({KEY_RETURN}, {0});
    EXPECT_TRUE(Actions().empty()) << "hidden, it takes no input";
}

TEST_F(MainMenuTest, ItShowsOnTheMainMenuAndOnlineBackAndHidesOnPlayExitAndOnline) {
    const struct {
        int message;
        bool shownAfter;
    } cases[] = {
        {MSG_SHOW_MAIN_MENU, true}, {MSG_NEW_GAME, false},      {MSG_ONLINE_BACK, true},
        {MSG_EXIT_MENUS, false},    {MSG_SHOW_MAIN_MENU, true}, {MSG_SHOW_ONLINE, false},
        {MSG_GAME_OVER, false},     {MSG_CANCEL_GAME, false},   {MSG_SHOW_MAIN_MENU, true},
        {MSG_PAUSE, true},          {MSG_SHOW_GAME_OVER, true}, {MSG_NEW_HIGHSCORE, true},
    };
    for (const auto& c : cases) {
        Send(c.message);
        EXPECT_EQ(menu.shown, c.shownAfter) << "after message " << c.message;
    }
}

TEST_F(MainMenuTest, ItTakesNoPressUntilAMomentAfterItShows) {
    const std::vector<std::string> play = {"BroadcastMessage 2 25"};
    const struct {
        const char* name;
        int message;
        int hundredths; // since the showing, of the step with the press
        std::set<int> keys;
        std::set<int> buttons;
        bool taken;
    } cases[] = {
        {"the click that shows it", MSG_SHOW_MAIN_MENU, 1, {}, {0}, false},
        {"a double click's second click", MSG_ONLINE_BACK, 20, {}, {0}, false},
        {"a click at 0.29 s", MSG_SHOW_MAIN_MENU, 29, {}, {0}, false},
        {"Return at 0.29 s", MSG_ONLINE_BACK, 29, {KEY_RETURN}, {}, false},
        {"a click at 0.31 s", MSG_SHOW_MAIN_MENU, 31, {}, {0}, true},
        {"Return at 0.31 s", MSG_ONLINE_BACK, 31, {KEY_RETURN}, {}, true},
        {"Space at 0.31 s", MSG_SHOW_MAIN_MENU, 31, {KEY_SPACE}, {}, true},
    };
    for (const auto& c : cases) {
        Send(MSG_NEW_GAME);
        Send(c.message);
        PointAt(0);
        engine.calls.clear();
        PressAt(c.hundredths, c.keys, c.buttons);
        EXPECT_EQ(Actions(), c.taken ? play : std::vector<std::string>{}) << c.name;
        EXPECT_EQ(menu.shown, !c.taken) << c.name;
    }

    // Arrow keys are presses too: Down at 0.29 s leaves PLAY selected.
    Send(MSG_SHOW_MAIN_MENU);
    PressAt(29, {KEY_DOWN}, {});
    EXPECT_EQ(menu.menu.GetSelected(), 0);
}

TEST_F(MainMenuTest, APressHeldFromBeforeItShowsIsNeverTaken) {
    Send(MSG_NEW_GAME);
    PointAt(3);
    Step({}, {0}); // hidden when the button goes down
    Send(MSG_ONLINE_BACK);
    engine.calls.clear();
    PressAt(100, {}, {}, {0});
    EXPECT_TRUE(Actions().empty()) << "held a second over EXIT";
    EXPECT_TRUE(menu.shown);
}

TEST_F(MainMenuTest, HoverAndTheBlinkGoOnWhilePressesWait) {
    Send(MSG_SHOW_MAIN_MENU);
    PressAt(1, {}, {});
    PointAt(2);
    PressAt(2, {}, {0});
    EXPECT_EQ(menu.menu.GetSelected(), 2) << "hovering selects";
    EXPECT_FLOAT_EQ(menu.menu.GetBlinkTimer(), 0.02f) << "reset by the hover, then its steps";
    EXPECT_TRUE(Actions().empty());
}

TEST_F(MainMenuTest, TheRightButtonActivatesNothing) {
    Show();
    PointAt(3);
    Step();
    engine.calls.clear();
    Step({}, {1});
    EXPECT_TRUE(Actions().empty());
}

TEST_F(MainMenuTest, OnlineHighScoreAsksForTheOnlineScreenAndHides) {
    Show();
    ClickOn(2);
    EXPECT_EQ(Actions(), (std::vector<std::string>{"BroadcastMessage 2 51"}));
    EXPECT_FALSE(menu.shown);
}

TEST_F(MainMenuTest, ExitHidesQuitsAndThenHidesEveryMenu) {
    Show();
    ClickOn(3);
    EXPECT_EQ(Actions(), (std::vector<std::string>{"Quit", "BroadcastMessage 2 48"}));
    EXPECT_FALSE(menu.shown);
}

TEST_F(MainMenuTest, TheKeysReachEveryItem) {
    Show();
    // Down three times from PLAY is EXIT; Return activates it.
    Step({KEY_DOWN});
    Step({KEY_DOWN});
    Step({KEY_DOWN});
    engine.calls.clear();
    Step({KEY_RETURN});
    EXPECT_EQ(Actions(), (std::vector<std::string>{"Quit", "BroadcastMessage 2 48"}));
}

TEST_F(MainMenuTest, GoToWebOpensTheHomePageByLanguageThenStopsTheSoundAndQuits) {
    const struct {
        int language;
        const char* page;
    } cases[] = {
        {0, "https://glimmerfrost.example/en/"},
        {1, "https://glimmerfrost.example/sv/"},
        {2, "https://glimmerfrost.example/en/"},
    };
    for (const auto& c : cases) {
        CRecordFile record;
        engine.language = c.language;
        Show();
        ClickOn(1);
        EXPECT_EQ(record.Lines(), std::vector<std::string>{std::string("shell\topen\t") + c.page})
            << "language " << c.language;
        EXPECT_EQ(Actions(), (std::vector<std::string>{"Stop", "Quit"}));
        EXPECT_TRUE(engine.log.lines.empty());
    }
}

TEST_F(MainMenuTest, GoToWebWithoutASoundPlugInStillQuits) {
    CRecordFile record;
    g_sound = nullptr;
    Show();
    ClickOn(1);
    EXPECT_EQ(record.Lines().size(), 1u);
    EXPECT_EQ(Actions(), (std::vector<std::string>{"Quit"}));
}

} // namespace
