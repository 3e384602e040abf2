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

    // Shown, with the skipped step behind it.
    void Show() {
        Send(MSG_SHOW_MAIN_MENU);
        Step();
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

TEST_F(MainMenuTest, TheClickThatShowsItIsNotTakenInThatStep) {
    for (int message : {MSG_SHOW_MAIN_MENU, MSG_ONLINE_BACK}) {
        Send(MSG_NEW_GAME);
        Send(message);
        PointAt(0);
        engine.calls.clear();
        Step({KEY_RETURN}, {0});
        EXPECT_TRUE(Actions().empty()) << "message " << message;
        EXPECT_TRUE(menu.shown);
        Step({}, {0});
        EXPECT_EQ(Actions(), (std::vector<std::string>{"BroadcastMessage 2 25"}))
            << "message " << message;
        EXPECT_FALSE(menu.shown) << "it hears its own PLAY";
    }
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
