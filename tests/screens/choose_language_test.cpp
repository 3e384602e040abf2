// The language choice against recording services: the skip with a stored language, the screen's
// set-up and drawing, and each way of choosing.
#include "gui_choose_language.h"

#include "game_keys.h"
#include "screen_fakes.h"

#include <string>

namespace {

// Plays the language choice through Init, Update, Render and Exit, with the calls on the engine,
// cursor and graphics recorded and compared in order. Language 0 means none is stored, and Init
// then shows the screen, while 1 or 2 makes it ask for the next state at once. The language must
// therefore be set before Init, and each test makes that call itself. Text and Marker rebuild
// recorded lines from the layout, so most expected positions follow it when it changes.
constexpr float kStep = 1.0f / 150.0f;

const MenuLayout& kLayout = g_languageMenuLayout;
// Item 0 is ENGLISH and item 1 SVENSKA, but the stored numbers run the other way: 2 for ENGLISH, 1
// for SVENSKA.
const float kEnglishY = kLayout.centres[0];
const float kSvenskaY = kLayout.centres[1];
const float kMiddleX = (kLayout.bandLeft + kLayout.bandRight) / 2;

// Cuts the fraction, to match the whole numbers in the recorded moves: 512.5 becomes 512.
std::string Number(float value) { return std::to_string(int(value)); }

// A line as the screen font draws it: 20 pixels a glyph, centred on 800.
std::string Text(const char* text, int top) {
    // ENGLISH has 7 letters, so it would start at (800 - 140) / 2 = 330.
    const int x = (800 - 20 * int(std::string(text).size())) / 2;
    return "DrawString " + std::to_string(x) + " " + std::to_string(top) + " " + text;
}

std::string Marker(float x, float y) { return "Translatef " + Number(x) + " " + Number(y) + " 0"; }

class ChooseLanguageTest : public ScreenTest {
protected:
    // One fixed step with what the test pressed.
    void Step(std::set<int> keys = {}, std::set<int> buttons = {}) {
        // Pressed for a single update; Clear then releases them so the next step starts without
        // input.
        input.keys = keys;
        input.buttons = buttons;
        screen.Update(nullptr, kStep);
        input.Clear();
    }

    CGui_ChooseLanguage screen;
};

TEST_F(ChooseLanguageTest, AStoredLanguageOnlyAsksForTheIntro) {
    for (int language : {1, 2}) {
        // A fresh screen for each language, because Init decides by the language stored at that
        // moment.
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
        // Cursor and click rest on SVENSKA, which would store 1 and ask for the state again if the
        // screen took input.
        cursor.MoveTo(kMiddleX, kSvenskaY);
        input.buttons = {0};
        stored.Update(nullptr, kStep);
        input.Clear();
        EXPECT_TRUE(gfx.calls.empty());
        EXPECT_EQ(Actions(), (std::vector<std::string>{"ChangeState 7"}));
        EXPECT_EQ(engine.language, language);

        stored.Exit();
        EXPECT_EQ(Actions().back(), "SetVisible 0");
        // stored goes out of scope with this pass, so a camera pointer left in the holder would
        // dangle.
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

TEST_F(ChooseLanguageTest, RenderDrawsBackgroundLogoTextsAndMarkersInThatOrder) {
    ASSERT_TRUE(screen.Init());
    gfx.calls.clear();
    screen.Render();
    // The background's quad is 800 by 600 around (400, 300), the logo's 512 by 64 and each
    // marker's 30 by 30. Item texts start 25 above the item's centre. The order matters, since
    // later drawing covers earlier.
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
                  Text(g_chooseLanguageTexts[0], LANGUAGE_TITLE_TOP),
                  Text(g_chooseLanguageTexts[1], int(kEnglishY) - 25),
                  Text(g_chooseLanguageTexts[2], int(kSvenskaY) - 25),
                  "DrawEnd",
                  Marker(kLayout.hoverLeftX, kEnglishY),
                  "Vertex2f 15 -15",
                  "Vertex2f -15 -15",
                  "Vertex2f -15 15",
                  "Vertex2f 15 15",
                  Marker(kLayout.hoverRightX, kEnglishY),
                  "Vertex2f 15 -15",
                  "Vertex2f -15 -15",
                  "Vertex2f -15 15",
                  "Vertex2f 15 15",
              }));
    // The background is opaque, the logo blended.
    EXPECT_EQ(Only(gfx.calls, {"Disable 0xBE2", "Enable 0xBE2"}).front(), "Disable 0xBE2");
}

TEST_F(ChooseLanguageTest, TheBackgroundFillsTheDisplayWhateverItsSize) {
    // Odd sizes show that the halving is not rounded: the quad's corner is at 512.5, though the
    // recorded move reads 512.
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
    // One row per way of choosing. The rows at (10, 10) keep the cursor off the items, so the keys
    // alone decide. Down moves from ENGLISH to SVENSKA and Up wraps round to it as well, and the
    // key that confirms in the same step takes the moved selection.
    struct Choice {
        const char* how;
        float x, y;            // where the cursor rests
        std::set<int> keys;    // pressed in the deciding step
        std::set<int> buttons; // pressed in the deciding step
        int language;
    };
    const Choice choices[] = {
        {"left click on ENGLISH", kMiddleX, kEnglishY, {}, {0}, 2},
        {"left click on SVENSKA", kMiddleX, kSvenskaY, {}, {0}, 1},
        {"right click on SVENSKA", kMiddleX, kSvenskaY, {}, {1}, 1},
        {"right click on ENGLISH", kLayout.bandLeft + 10, kEnglishY - 15, {}, {1}, 2},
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
        // A step without a press lets the screen take in the cursor's place first; the calls are
        // counted from after it.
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
    // The band edges, the gap between the items and the title.
    const std::pair<float, float> spots[] = {{kLayout.bandLeft, kEnglishY},
                                             {kLayout.bandRight, kSvenskaY},
                                             {kMiddleX, kEnglishY - 25},
                                             {kMiddleX, kSvenskaY + 25},
                                             {kMiddleX, (kEnglishY + kSvenskaY) / 2},
                                             {kMiddleX, float(LANGUAGE_TITLE_TOP)}};
    // Points exactly on an edge count as outside: 25 from the centre misses, while the right click
    // 15 above it in the test before hits.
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
    cursor.MoveTo(kMiddleX, kSvenskaY);
    Step();
    EXPECT_EQ(screen.menu.GetSelected(), 1);
    EXPECT_FLOAT_EQ(screen.menu.GetLeftMarker()[0], kLayout.hoverLeftX);
    EXPECT_FLOAT_EQ(screen.menu.GetRightMarker()[1], kSvenskaY);
    // The cursor still rests on SVENSKA, yet the key wins and the markers move to the wider arrow
    // places.
    Step({KEY_UP});
    EXPECT_EQ(screen.menu.GetSelected(), 0);
    EXPECT_FLOAT_EQ(screen.menu.GetLeftMarker()[0], kLayout.arrowLeftX);
    EXPECT_FLOAT_EQ(screen.menu.GetRightMarker()[0], kLayout.arrowRightX);
    EXPECT_FLOAT_EQ(screen.menu.GetLeftMarker()[1], kEnglishY);
    // In keyboard mode the click over SVENSKA chooses the item the keys selected.
    Step({}, {0});
    EXPECT_EQ(engine.language, 2);
}

TEST_F(ChooseLanguageTest, ExitHidesTheCursor) {
    ASSERT_TRUE(screen.Init());
    // Init ends with cursor calls of its own, so the last one recorded is what Exit added.
    screen.Exit();
    EXPECT_EQ(Actions().back(), "SetVisible 0");
}

} // namespace
