// The language choice against recording services: the skip with a stored language, the screen's
// set-up and drawing, and each way of choosing.
#include "gui_choose_language.h"

#include "game_keys.h"
#include "screen_fakes.h"

#include <string>

namespace {

constexpr float kStep = 1.0f / 150.0f;

class ChooseLanguageTest : public ScreenTest {
protected:
    // One fixed step with what the test pressed.
    void Step(std::set<int> keys = {}, std::set<int> buttons = {}) {
        input.keys = keys;
        input.buttons = buttons;
        screen.Update(nullptr, kStep);
        input.Clear();
    }

    CGui_ChooseLanguage screen;
};

TEST_F(ChooseLanguageTest, AStoredLanguageOnlyAsksForTheIntro) {
    for (int language : {1, 2}) {
        CGui_ChooseLanguage stored;
        engine.language = language;
        engine.calls.clear();
        gfx.calls.clear();
        ASSERT_TRUE(stored.Init());
        EXPECT_EQ(Actions(), (std::vector<std::string>{"ChangeState 7"}));
        EXPECT_EQ(engine.cameraHolder.camera, &stored.camera);
        EXPECT_TRUE(gfx.calls.empty()) << "nothing is loaded";

        // Until the deferred change it neither draws nor takes input.
        stored.Render();
        cursor.MoveTo(400.0f, 225.0f);
        input.buttons = {0};
        stored.Update(nullptr, kStep);
        input.Clear();
        EXPECT_TRUE(gfx.calls.empty());
        EXPECT_EQ(Actions(), (std::vector<std::string>{"ChangeState 7"}));
        EXPECT_EQ(engine.language, language);

        stored.Exit();
        EXPECT_EQ(Actions().back(), "SetVisible 0");
        EXPECT_EQ(engine.cameraHolder.camera, nullptr) << "the holder keeps no camera that goes";
    }
}

TEST_F(ChooseLanguageTest, WithoutALanguageItShowsItselfWithTheCursor) {
    ASSERT_TRUE(screen.Init());
    EXPECT_EQ(Actions(), (std::vector<std::string>{"SetVisible 1", "SetSize 32", "SetOffset 16 16",
                                                   "SetPosition 384 120"}));
    EXPECT_EQ(engine.cameraHolder.camera, &screen.camera);
    EXPECT_EQ(Only(gfx.calls, {"Load"}),
              (std::vector<std::string>{"Load paket1 mipmap", "Load xmas_bkg mipmap",
                                        "Load logga mipmap"}));
    EXPECT_EQ(screen.menu.GetSelected(), 0);
    EXPECT_TRUE(screen.menu.AreMarkersVisible());
    EXPECT_FALSE(screen.OnEscape()) << "Escape follows the engine's rule";
    EXPECT_EQ(screen.GetMessageMask(), 0u);
    EXPECT_FALSE(screen.IsExclusive());
    EXPECT_STREQ(screen.GetName(), "CGui_ChooseLanguage");
}

TEST_F(ChooseLanguageTest, TheTextsAreLatin1) {
    EXPECT_STREQ(g_chooseLanguageTexts[0], "CHOOSE LANGUAGE / V\xC4LJ SPR\xC5K");
    EXPECT_STREQ(g_chooseLanguageTexts[1], "ENGLISH");
    EXPECT_STREQ(g_chooseLanguageTexts[2], "SVENSKA");
}

TEST_F(ChooseLanguageTest, RenderDrawsBackgroundLogoTextsAndMarkersInThatOrder) {
    ASSERT_TRUE(screen.Init());
    gfx.calls.clear();
    screen.Render();
    const std::string title = g_chooseLanguageTexts[0];
    const int titleX = (800 - 20 * int(title.size())) / 2;
    EXPECT_EQ(Only(gfx.calls, {"Color4f", "Translatef", "Vertex2f", "Draw"}),
              (std::vector<std::string>{
                  "Color4f 1 1 1 1",
                  "Translatef 400 300 0",
                  "Vertex2f 400 -300",
                  "Vertex2f -400 -300",
                  "Vertex2f -400 300",
                  "Vertex2f 400 300",
                  "Translatef 400 40 0",
                  "Vertex2f 256 -32",
                  "Vertex2f -256 -32",
                  "Vertex2f -256 32",
                  "Vertex2f 256 32",
                  "DrawBegin",
                  "DrawString " + std::to_string(titleX) + " 80 " + title,
                  "DrawString 330 140 ENGLISH",
                  "DrawString 330 200 SVENSKA",
                  "DrawEnd",
                  "Translatef 280 165 0",
                  "Vertex2f 15 -15",
                  "Vertex2f -15 -15",
                  "Vertex2f -15 15",
                  "Vertex2f 15 15",
                  "Translatef 520 165 0",
                  "Vertex2f 15 -15",
                  "Vertex2f -15 -15",
                  "Vertex2f -15 15",
                  "Vertex2f 15 15",
              }));
    // The background is opaque, the logo blended.
    EXPECT_EQ(Only(gfx.calls, {"Disable 0xBE2", "Enable 0xBE2"}).front(), "Disable 0xBE2");
}

TEST_F(ChooseLanguageTest, TheBackgroundFillsTheDisplayWhateverItsSize) {
    gfx.width = 1025;
    gfx.height = 769;
    ASSERT_TRUE(screen.Init());
    gfx.calls.clear();
    screen.Render();
    const std::vector<std::string> moves = Only(gfx.calls, {"Translatef"});
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves[0], "Translatef 512 384 0");
    EXPECT_EQ(moves[1], "Translatef 400 40 0") << "the logo keeps its 800 x 600 place";
    EXPECT_EQ(Only(gfx.calls, {"Vertex2f 512.5 -384.5"}).size(), 1u);
}

TEST_F(ChooseLanguageTest, EachWayOfChoosingStoresItsLanguageAndAsksForTheIntro) {
    struct Choice {
        const char* how;
        float x, y;            // where the cursor rests
        std::set<int> keys;    // pressed in the deciding step
        std::set<int> buttons; // pressed in the deciding step
        int language;
    };
    const Choice choices[] = {
        {"left click on ENGLISH", 400, 165, {}, {0}, 2},
        {"left click on SVENSKA", 400, 225, {}, {0}, 1},
        {"right click on SVENSKA", 400, 225, {}, {1}, 1},
        {"right click on ENGLISH", 260, 150, {}, {1}, 2},
        {"Return at the start", 10, 10, {KEY_RETURN}, {}, 2},
        {"Down and Space", 10, 10, {KEY_DOWN, KEY_SPACE}, {}, 1},
        {"Up and keypad Enter", 10, 10, {KEY_UP, KEY_NUMPAD_ENTER}, {}, 1},
    };
    for (const Choice& c : choices) {
        CGui_ChooseLanguage choosing;
        engine.language = 0;
        ASSERT_TRUE(choosing.Init());
        cursor.MoveTo(c.x, c.y);
        input.keys = {};
        choosing.Update(nullptr, kStep);
        const size_t before = engine.calls.size();
        input.keys = c.keys;
        input.buttons = c.buttons;
        choosing.Update(nullptr, kStep);
        input.Clear();
        EXPECT_EQ(engine.language, c.language) << c.how;
        EXPECT_EQ(Actions(before), (std::vector<std::string>{"ChangeState 7"})) << c.how;
    }
}

TEST_F(ChooseLanguageTest, AClickBesideTheItemsChoosesNothing) {
    ASSERT_TRUE(screen.Init());
    const size_t before = engine.calls.size();
    const std::pair<float, float> spots[] = {{250, 165}, {550, 225}, {400, 140},
                                             {400, 250}, {400, 195}, {400, 80}};
    for (const auto& [x, y] : spots) {
        cursor.MoveTo(x, y);
        Step({}, {0});
        Step({}, {1});
    }
    EXPECT_EQ(engine.language, 0);
    EXPECT_EQ(Actions(before), std::vector<std::string>{});
}

TEST_F(ChooseLanguageTest, HoveringMovesTheMarkersAndArrowsPutThemWider) {
    ASSERT_TRUE(screen.Init());
    cursor.MoveTo(400.0f, 225.0f);
    Step();
    EXPECT_EQ(screen.menu.GetSelected(), 1);
    EXPECT_FLOAT_EQ(screen.menu.GetLeftMarker()[0], 280.0f);
    EXPECT_FLOAT_EQ(screen.menu.GetRightMarker()[1], 225.0f);
    Step({KEY_UP});
    EXPECT_EQ(screen.menu.GetSelected(), 0);
    EXPECT_FLOAT_EQ(screen.menu.GetLeftMarker()[0], 220.0f);
    EXPECT_FLOAT_EQ(screen.menu.GetRightMarker()[0], 580.0f);
    EXPECT_FLOAT_EQ(screen.menu.GetLeftMarker()[1], 165.0f);
    // In keyboard mode the click over SVENSKA chooses the item the keys selected.
    Step({}, {0});
    EXPECT_EQ(engine.language, 2);
}

TEST_F(ChooseLanguageTest, ExitHidesTheCursor) {
    ASSERT_TRUE(screen.Init());
    screen.Exit();
    EXPECT_EQ(Actions().back(), "SetVisible 0");
}

} // namespace
