// The title layer against recording services: the banner by language, its drawing, the menu
// music with its fade-out, pause while inactive, and Escape at the main menu.
#include "gui_logga.h"

#include "game_messages.h"
#include "screen_fakes.h"

#include <string>

namespace {

// One fixed step of 1/150 s. At this rate 150 calls make a second, which is how the step counts
// below translate into time.
constexpr float kStep = 1.0f / 150.0f;

// Each test gets its own fixture, so music state and volume never carry over from one test to the
// next.
class LoggaTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Init comes after the base set-up, because it already loads pictures through the
        // recording services. A failed ASSERT here keeps the test body from running.
        ASSERT_TRUE(layer.Init());
    }

    void Send(int message) { layer.OnMessage(message, nullptr); }

    void Steps(int count, float step = kStep) {
        for (int i = 0; i < count; ++i)
            layer.Update(nullptr, step);
    }

    CGui_Logga layer;
};

TEST_F(LoggaTest, TheBannerFollowsTheLanguage) {
    // Only language 1 has a banner of its own; 2 falls back to the picture of 0.
    const std::pair<int, const char*> cases[] = {
        {0, "Load 10000 mipmap"}, {1, "Load 10000_swe mipmap"}, {2, "Load 10000 mipmap"}};
    for (const auto& [language, load] : cases) {
        engine.language = language;
        gfx.calls.clear();
        // Init loads the banner, so each language needs a fresh layer. The calls are cleared first
        // to drop those of the layer before it.
        CGui_Logga chosen;
        ASSERT_TRUE(chosen.Init());
        EXPECT_EQ(Only(gfx.calls, {"Load"}), (std::vector<std::string>{"Load logga mipmap", load}))
            << "language " << language;
    }
}

TEST_F(LoggaTest, ItIsAScreenOfMaskTwoThatStartsHiddenWithTheMusicOn) {
    EXPECT_EQ(layer.GetMessageMask(), 2u);
    EXPECT_STREQ(layer.GetName(), "CGui_Logga");
    EXPECT_FALSE(layer.IsExclusive());
    EXPECT_FALSE(layer.shown);
    EXPECT_TRUE(layer.musicOn);
    EXPECT_FLOAT_EQ(layer.volume, 100.0f);
    gfx.calls.clear();
    layer.Render();
    EXPECT_TRUE(gfx.calls.empty());
    // The intro has started the module by the first 24: nothing is played again.
    Send(MSG_SHOW_MAIN_MENU);
    EXPECT_TRUE(layer.shown);
    EXPECT_EQ(Actions(), std::vector<std::string>{});
}

TEST_F(LoggaTest, RenderDrawsTheLogoThenTheBannerWithItsOwnBlend) {
    Send(MSG_SHOW_MAIN_MENU);
    gfx.calls.clear();
    layer.Render();
    // "Vertex2f 256" keeps just the right-hand corners of each quad, enough to show its size: 256
    // either side of the centre, and 32 up and down for the logo but 16 for the banner.
    EXPECT_EQ(Only(gfx.calls, {"Color4f", "Translatef", "Vertex2f 256", "SetBlendFunc"}),
              (std::vector<std::string>{
                  "Color4f 1 1 1 1", "Translatef 400 40 0", "SetBlendFunc 0x302 0x303",
                  "Vertex2f 256 -32", "Vertex2f 256 32", "Translatef 400 585 0",
                  "SetBlendFunc 1 0x303", "Vertex2f 256 -16", "Vertex2f 256 16"}));
}

TEST_F(LoggaTest, ANewGameHidesItAndFadesTheMusicOutInTwoSeconds) {
    Send(MSG_SHOW_MAIN_MENU);
    Send(MSG_NEW_GAME);
    EXPECT_FALSE(layer.shown);
    // The fade takes 50 volume units a second, so one step leaves 100 - 50/150 = 99.67. The next
    // two steps take off 25 and 0.5, giving 74.67 and 74.17; the service gets whole numbers while
    // the layer keeps the fraction.
    Steps(1);
    EXPECT_EQ(Actions(), (std::vector<std::string>{"Mod_SetVolume 100"})) << "99.67 rounds up";
    Steps(1, 0.5f);
    EXPECT_EQ(Actions().back(), "Mod_SetVolume 75");
    Steps(1, 0.01f);
    EXPECT_EQ(Actions().back(), "Mod_SetVolume 74") << "74.17 rounds down";

    // To silence, then stopped once.
    int steps = 0;
    // The bound of 1000 steps makes a fade that never ends fail the test instead of hanging it.
    while (layer.musicOn && steps < 1000) {
        Steps(1);
        ++steps;
    }
    EXPECT_FALSE(layer.musicOn);
    // The remaining time is the two seconds less the three steps already taken, about 1.48 s; the
    // tolerance allows for the last step overshooting zero.
    EXPECT_NEAR(steps * kStep, 2.0f - 0.5f - 0.01f - kStep, 0.02f);
    const std::vector<std::string> tail = Actions(engine.calls.size() - 2);
    EXPECT_EQ(tail, (std::vector<std::string>{"Mod_Stop", "Mod_SetVolume 0"}));
    EXPECT_FLOAT_EQ(layer.volume, 0.0f);
    const size_t stopped = engine.calls.size();
    Steps(300);
    EXPECT_EQ(engine.calls.size(), stopped) << "nothing more once the music is off";

    // The next main menu starts the module again from the beginning at full volume.
    Send(MSG_SHOW_MAIN_MENU);
    EXPECT_EQ(Actions(stopped), (std::vector<std::string>{"Mod_Play", "Mod_SetVolume 100"}));
    EXPECT_TRUE(layer.musicOn);
    EXPECT_FLOAT_EQ(layer.volume, 100.0f);
}

TEST_F(LoggaTest, BackAtTheMenuWhileFadingTheMusicPlaysOnAtTheVolumeReached) {
    Send(MSG_SHOW_MAIN_MENU);
    Send(MSG_NEW_GAME);
    // 150 steps are one second, half of the fade.
    Steps(150);
    const float reached = layer.volume;
    EXPECT_NEAR(reached, 50.0f, 0.1f);
    const size_t before = engine.calls.size();
    Send(MSG_SHOW_MAIN_MENU);
    // Two more seconds would finish the fade if it were still running, so an unchanged volume
    // shows that showing the menu ended it.
    Steps(300);
    EXPECT_EQ(engine.calls.size(), before) << "no restart, no fade while shown";
    EXPECT_FLOAT_EQ(layer.volume, reached);
    EXPECT_TRUE(layer.musicOn);
}

TEST_F(LoggaTest, EscapeAtTheMainMenuEndsTheProgram) {
    EXPECT_FALSE(layer.OnEscape()) << "not before the main menu has been shown";
    Send(MSG_SHOW_MAIN_MENU);
    EXPECT_TRUE(layer.OnEscape());
    EXPECT_EQ(Actions(), (std::vector<std::string>{"Quit", "BroadcastMessage 2 48"}));
    EXPECT_FALSE(layer.shown);
    EXPECT_FALSE(layer.OnEscape()) << "once hidden it is not taken again";
}

TEST_F(LoggaTest, AfterTheOnlineScreenOrTheExitEscapeIsNotTakenUntilTheNextMainMenu) {
    for (int message : {MSG_SHOW_ONLINE, MSG_EXIT_MENUS}) {
        // The second round starts with the layer hidden by the Escape that closed the first, so
        // this message has to both show it and make the menu active again.
        Send(MSG_SHOW_MAIN_MENU);
        Send(message);
        EXPECT_TRUE(layer.shown) << message << ": the layer stays drawn";
        EXPECT_FALSE(layer.OnEscape()) << message;
        Send(MSG_ONLINE_BACK);
        EXPECT_FALSE(layer.OnEscape()) << message << ": 52 does not make the menu active";
        Send(MSG_SHOW_MAIN_MENU);
        EXPECT_TRUE(layer.OnEscape()) << message;
    }
}

TEST_F(LoggaTest, OtherMessagesChangeNothing) {
    for (int message : {MSG_PAUSE, MSG_RESUME, MSG_GAME_OVER, MSG_CANCEL_GAME, MSG_LEVEL_START,
                        MSG_ONLINE_BACK}) {
        layer.OnMessage(message, nullptr);
        EXPECT_FALSE(layer.shown) << message;
        // menuActive is true from the start while shown is false. Escape is refused in that state,
        // and also after the online screen with shown true, so it takes both.
        EXPECT_TRUE(layer.menuActive) << message;
    }
    EXPECT_EQ(Actions(), std::vector<std::string>{});
}

TEST_F(LoggaTest, TheWindowsFocusPausesAndResumesOnlyWhileTheMusicIsOn) {
    layer.OnDeactivate();
    layer.OnActivate();
    EXPECT_EQ(Actions(), (std::vector<std::string>{"Pause", "Resume"}));
    Send(MSG_NEW_GAME);
    // 400 steps are about 2.7 s, more than the two-second fade, which runs here although the layer
    // was never shown.
    Steps(400);
    ASSERT_FALSE(layer.musicOn);
    const size_t off = engine.calls.size();
    layer.OnDeactivate();
    layer.OnActivate();
    EXPECT_EQ(engine.calls.size(), off);
}

TEST_F(LoggaTest, ExitTurnsTheMusicOffAndHides) {
    Send(MSG_SHOW_MAIN_MENU);
    layer.Exit();
    EXPECT_FALSE(layer.shown);
    EXPECT_FALSE(layer.musicOn);
    layer.OnDeactivate();
    // The list is empty for the whole test: Exit itself records no action, and with musicOn
    // cleared the lost focus does not pause.
    EXPECT_EQ(Actions(), std::vector<std::string>{});
}

} // namespace
