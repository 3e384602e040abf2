// The main menu and the pause menu in the real program, under its own X server with input sent
// to its window: their lines read from the screen's pixels in English and Swedish, GO TO WEB
// opening the home page and ending the program. Screenshots are kept under screenshots/.
#include "program_run.h"
#include "program_screens.h"
#include "screen_looks.h"
#include "screen_tables.h"
#include "screen_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

class MenusProgramTest : public ProgramScreensTest {
protected:
    void SetUp() override {
        ProgramScreensTest::SetUp();
        ASSERT_TRUE(font.Load(RUN_DIR "/gfx.bnd")) << "no game font in the archive";
    }

    void StoreLanguage(uint8_t language) {
        std::ofstream stored(run.File("language.dat"), std::ios::binary);
        const char bytes[4] = {char(language), 0, 0, 0};
        stored.write(bytes, 4);
    }

    // The title layer and the main menu after the intro, skipped with a click.
    CFrame ReachMainMenu() {
        CFrame frame;
        EXPECT_TRUE(WaitForFrame(kStartSeconds, IsIntro, &frame)) << run.Log();
        Click(1, 3.0, [&] { return true; });
        EXPECT_TRUE(WaitForFrame(15.0, IsTitle, &frame)) << "no title; log.txt:\n" << run.Log();
        return frame;
    }

    // How well the line at the top y shows the text, centred as the screens centre it.
    double Line(const CFrame& frame, const std::string& text, int top) {
        return TextMatch(frame, font, text, font.CentredX(text), top);
    }

    // Every item of a menu reads as its text in the language, and clearly not as the other's.
    void ExpectItems(const CFrame& frame, const char* const* texts, int count,
                     const MenuLayout& layout, bool swedish) {
        for (int item = 0; item < count; ++item) {
            const std::string shown = texts[(swedish ? count : 0) + item];
            const std::string other = texts[(swedish ? 0 : count) + item];
            const int top = int(layout.centres[item]) - 25;
            const double match = Line(frame, shown, top);
            EXPECT_GT(match, 0.8) << shown;
            EXPECT_GT(match, Line(frame, other, top) + 0.2) << shown << " against " << other;
        }
    }

    // The cursor's hot spot to (x, y) on the 800 x 600 screen: to the top left corner, where it
    // stops, then from there, in moves small enough for the window to take whole.
    void MoveCursorTo(int x, int y) {
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(CProgramRun::Xdo({"mousemove_relative", "--", "-200", "-200"}));
            PollFor(0.05, [] { return false; });
        }
        int dx = x, dy = y;
        while (dx > 0 || dy > 0) {
            const int sx = std::min(dx, 150), sy = std::min(dy, 150);
            ASSERT_TRUE(CProgramRun::Xdo(
                {"mousemove_relative", "--", std::to_string(sx), std::to_string(sy)}));
            PollFor(0.05, [] { return false; });
            dx -= sx;
            dy -= sy;
        }
    }

    // Whether the frame shows the menu's first item, in either language.
    bool ShowsItem(const CFrame& frame, const char* const* texts, int count,
                   const MenuLayout& layout, int item) {
        const int top = int(layout.centres[item]) - 25;
        return Line(frame, texts[item], top) > 0.8 || Line(frame, texts[count + item], top) > 0.8;
    }

    // A number drawn right-aligned to x, as the scoreboard draws the score.
    double NumberRight(const CFrame& frame, const std::string& number, int right, int top) {
        return TextMatch(frame, font, number, right - font.TextWidth(number), top);
    }

    CScreenFontPicture font;
};

TEST_F(MenusProgramTest, TheMainMenuReadsInEnglishAndGoToWebOpensTheHomePage) {
    StoreLanguage(2);
    Launch();
    CFrame menu = ReachMainMenu();
    const bool seen = PollFor(3.0, [&] {
        menu = Grab();
        return Line(menu, "PLAY", 280) > 0.8;
    });
    ASSERT_TRUE(menu.SavePng(ScreenshotPath("main_menu_english")));
    ASSERT_TRUE(seen) << "no PLAY on the main menu: " << Line(menu, "PLAY", 280);
    ExpectItems(menu, g_mainMenuTexts, MAIN_MENU_ITEMS, g_mainMenuLayout, false);

    MoveCursorTo(400, int(g_mainMenuLayout.centres[1]));
    ASSERT_TRUE(Click(1, 5.0, [&] { return !run.Running(); })) << "GO TO WEB did not end it";
    int status = -1;
    ASSERT_TRUE(run.WaitExit(10.0, &status));
    EXPECT_EQ(status, 0);
    const std::vector<uint8_t> record = run.Bytes("record.txt");
    EXPECT_EQ(std::string(record.begin(), record.end()),
              "shell\topen\thttps://glimmerfrost.example/en/\n");
}

TEST_F(MenusProgramTest, InSwedishPlayShowsTheScoreboardAndEscapeThePauseMenu) {
    StoreLanguage(1);
    Launch();
    CFrame frame = ReachMainMenu();
    ASSERT_TRUE(PollFor(3.0, [&] {
        frame = Grab();
        return ShowsItem(frame, g_mainMenuTexts, MAIN_MENU_ITEMS, g_mainMenuLayout, 0);
    })) << "no main menu";
    ASSERT_TRUE(frame.SavePng(ScreenshotPath("main_menu_swedish")));
    ExpectItems(frame, g_mainMenuTexts, MAIN_MENU_ITEMS, g_mainMenuLayout, true);

    MoveCursorTo(400, int(g_mainMenuLayout.centres[0]));
    ASSERT_TRUE(Click(1, 5.0, [&] {
        frame = Grab();
        return !ShowsItem(frame, g_mainMenuTexts, MAIN_MENU_ITEMS, g_mainMenuLayout, 0);
    })) << "SPELA did not start a game";
    // The score and the spare packages, both 0, at the top.
    ASSERT_TRUE(PollFor(3.0, [&] {
        frame = Grab();
        return NumberRight(frame, "0", 800 - SCOREBOARD_SCORE_RIGHT_MARGIN, 0) > 0.8;
    })) << "no score at the top right";
    EXPECT_GT(TextMatch(frame, font, "0", SCOREBOARD_SPARE_X, 0), 0.8) << "no spare count";
    ASSERT_TRUE(frame.SavePng(ScreenshotPath("scoreboard_swedish")));

    ASSERT_TRUE(Tap("Escape", 5.0, [&] {
        frame = Grab();
        return ShowsItem(frame, g_escapeMenuTexts, ESCAPE_MENU_ITEMS, g_escapeMenuLayout, 0);
    })) << "Escape did not open the pause menu";
    ASSERT_TRUE(frame.SavePng(ScreenshotPath("pause_menu_swedish")));
    ExpectItems(frame, g_escapeMenuTexts, ESCAPE_MENU_ITEMS, g_escapeMenuLayout, true);

    // FORTSÄTT SPELA closes it; Escape opens it again, and AVSLUTA SPELET ends the program.
    MoveCursorTo(400, int(g_escapeMenuLayout.centres[0]));
    ASSERT_TRUE(Click(1, 5.0, [&] {
        return !ShowsItem(Grab(), g_escapeMenuTexts, ESCAPE_MENU_ITEMS, g_escapeMenuLayout, 0);
    })) << "resuming did not close the pause menu";
    ASSERT_TRUE(Tap("Escape", 5.0, [&] {
        return ShowsItem(Grab(), g_escapeMenuTexts, ESCAPE_MENU_ITEMS, g_escapeMenuLayout, 0);
    }));
    MoveCursorTo(400, int(g_escapeMenuLayout.centres[2]));
    ASSERT_TRUE(Click(1, 5.0, [&] { return !run.Running(); })) << "AVSLUTA SPELET did not end it";
    int status = -1;
    ASSERT_TRUE(run.WaitExit(10.0, &status));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(run.Bytes("record.txt").empty());
}

} // namespace
