// The main menu in the real program, under its own X server: a double click on the online
// screen's RETURN TO MAIN MENU, whose line is EXIT's on the main menu, leaves the main menu open.
// The online screen is reached with the default list only, so it asks no server. The lines are
// read from the screen's pixels; screenshots are kept under screenshots/.
#include "program_screens.h"
#include "screen_looks.h"
#include "screen_tables.h"
#include "screen_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MainMenuProgramTest : public ProgramScreensTest {
protected:
    void SetUp() override {
        ProgramScreensTest::SetUp();
        ASSERT_TRUE(font.Load(RUN_DIR "/gfx.bnd")) << "no game font in the archive";
    }

    double Line(const CFrame& f, const std::string& text, int top) {
        return TextMatch(f, font, text, font.CentredX(text), top);
    }

    bool WaitForLine(const std::string& text, int top, double seconds) {
        CFrame f;
        return WaitForFrame(
            seconds, [&](const CFrame& g) { return Line(g, text, top) > 0.8; }, &f);
    }

    // The cursor moves with the mouse's steps and stops at the screen's edges: pushed into the
    // top left corner, then moved from there, it stands where asked.
    static void PointAt(int x, int y) {
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(CProgramRun::Xdo({"mousemove_relative", "--", "-200", "-200"}));
            PollFor(0.05, [] { return false; });
        }
        ASSERT_TRUE(CProgramRun::Xdo(
            {"mousemove_relative", "--", std::to_string(x / 2), std::to_string(y / 2)}));
        PollFor(0.05, [] { return false; });
        ASSERT_TRUE(CProgramRun::Xdo(
            {"mousemove_relative", "--", std::to_string(x - x / 2), std::to_string(y - y / 2)}));
        PollFor(0.3, [] { return false; });
    }

    CScreenFontPicture font;
};

TEST_F(MainMenuProgramTest, ADoubleClickOnReturnToMainMenuLeavesTheMainMenuOpen) {
    WriteLanguage(&run, 2);
    ASSERT_NO_FATAL_FAILURE(LaunchPastIntro(&run, IsTitle, "title"));
    const std::string play = g_mainMenuTexts[0];
    const int playTop = int(g_mainMenuLayout.centres[0]) - 25;
    ASSERT_TRUE(WaitForLine(play, playTop, 10.0)) << "no main menu";

    // ONLINE HIGH SCORE by a click; with only the default list the buttons follow the notice.
    ASSERT_NO_FATAL_FAILURE(PointAt(400, int(g_mainMenuLayout.centres[2])));
    ASSERT_TRUE(CProgramRun::Xdo({"click", "1"}));
    const ScreenLine& back = g_onlineHighscoreLines[ONLINE_BUTTON_MAIN_MENU];
    ASSERT_TRUE(WaitForLine(back.text, back.top, 15.0)) << "no online buttons; log.txt:\n"
                                                        << run.Log();
    ASSERT_EQ(int(g_onlineButtonsLayout.centres[1]), int(g_mainMenuLayout.centres[3]))
        << "RETURN TO MAIN MENU no longer stands on EXIT's line";
    ASSERT_NO_FATAL_FAILURE(PointAt(400, int(g_onlineButtonsLayout.centres[1])));

    // Two clicks 200 ms apart: the first returns, the second lands on EXIT.
    ASSERT_TRUE(CProgramRun::Xdo({"click", "--repeat", "2", "--delay", "200", "1"}));
    ASSERT_TRUE(WaitForLine(play, playTop, 5.0)) << "the main menu did not come back";
    PollFor(1.5, [] { return false; });
    ASSERT_TRUE(run.Running()) << "the second click ended the program";
    CFrame menu = Grab();
    EXPECT_GT(Line(menu, play, playTop), 0.8) << "the main menu did not stay";
    const std::string exit = g_mainMenuTexts[3];
    EXPECT_GT(Line(menu, exit, int(g_mainMenuLayout.centres[3]) - 25), 0.8);
    ASSERT_TRUE(menu.SavePng(ScreenshotPath("main_menu_after_double_click")));

    // A click now is taken: EXIT ends the program.
    ASSERT_TRUE(CProgramRun::Xdo({"click", "1"}));
    int status = -1;
    ASSERT_TRUE(run.WaitExit(10.0, &status)) << "EXIT did not end the program";
    EXPECT_EQ(status, 0);
}

} // namespace
