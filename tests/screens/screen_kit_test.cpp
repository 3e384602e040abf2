// The screens' kit: the language rule, a picture's load and place, the camera's
// registration and release, centred text and the common press.
#include "screen.h"

#include "game_globals.h"
#include "game_keys.h"
#include "language.h"
#include "screen_fakes.h"

#include <string>

namespace {

using ScreenKitTest = ScreenTest;

// Checks the helpers that the screens share, by setting the fakes' state directly and comparing
// return values or recorded calls. The fixture points the globals at fresh fakes for each test, so
// a test may null a global or change the display width without affecting the next. Drawing is
// judged from gfx.calls, cleared just before the draw under test, and cameras from the engine's
// holder.
TEST_F(ScreenKitTest, SwedishOnlyForLanguageOne) {
    // The English half comes first, so with two texts per language Swedish text 0 is entry 0 + 2,
    // "ETT".
    const char* const table[4] = {"ONE", "TWO", "ETT", "TV\xC5"};
    const struct {
        int language;
        const char* first;
        const char* second;
    } cases[] = {{0, "ONE", "TWO"}, {1, "ETT", "TV\xC5"}, {2, "ONE", "TWO"}, {3, "ONE", "TWO"}};
    for (const auto& c : cases) {
        // The language changes on the same engine between checks, so the helpers have to follow
        // its present value; an answer remembered from the first case would fail the second.
        engine.language = c.language;
        EXPECT_EQ(IsSwedish(), c.language == 1) << c.language;
        EXPECT_STREQ(LanguageText(table, 0), c.first) << c.language;
        EXPECT_STREQ(LanguageText(table, 1), c.second) << c.language;
        EXPECT_STREQ(ByLanguage("10000", "10000_swe"), c.language == 1 ? "10000_swe" : "10000");
    }
    g_engine = nullptr;
    EXPECT_FALSE(IsSwedish()) << "no engine: English";
}

TEST_F(ScreenKitTest, APictureDrawsItsSpriteWhereItIsPlaced) {
    CPicture picture;
    picture.Load(48.0f, 32.0f, "paket1", true);
    picture.Place(100.0f, 200.0f);
    // Drops whatever loading and placing recorded, leaving Draw's own calls.
    gfx.calls.clear();
    picture.Draw();
    // The place arrives as a translation while the corners stay around the origin: 48 x 32 gives
    // 24 and 16 either way. Order counts, and so does the absence of a Disable line.
    EXPECT_EQ(Only(gfx.calls, {"Translatef", "Vertex2f", "Enable 0xBE2", "Disable 0xBE2"}),
              (std::vector<std::string>{"Translatef 100 200 0", "Enable 0xBE2", "Vertex2f 24 -16",
                                        "Vertex2f -24 -16", "Vertex2f -24 16", "Vertex2f 24 16"}));

    CPicture opaque;
    opaque.Load(10.0f, 10.0f, "xmas_bkg");
    gfx.calls.clear();
    opaque.Draw();
    EXPECT_EQ(Only(gfx.calls, {"Enable 0xBE2", "Disable 0xBE2"}),
              (std::vector<std::string>{"Disable 0xBE2"}));
}

TEST_F(ScreenKitTest, ACameraIsReleasedOnlyWhileItIsStillRegistered) {
    CScreenCamera first;
    CScreenCamera second;
    first.Register();
    EXPECT_EQ(engine.cameraHolder.camera, &first);
    second.Register();
    // The second camera has taken the holder by now, so this late release must leave it alone;
    // clearing the holder regardless would take away the camera in use.
    first.Release();
    EXPECT_EQ(engine.cameraHolder.camera, &second) << "another screen's camera stays";
    second.Release();
    EXPECT_EQ(engine.cameraHolder.camera, nullptr);
}

TEST_F(ScreenKitTest, TextIsCentredOnEightHundredPixelsWhateverTheDisplay) {
    // Centring on this width instead of 800 would put the seven glyphs at (1024 - 140) / 2 = 442,
    // not 330.
    gfx.width = 1024;
    // 20 pixels a glyph: 7 glyphs are 140 wide, 3 glyphs 60; odd remainders truncate.
    EXPECT_EQ(CentredTextX("ENGLISH"), 330);
    EXPECT_EQ(CentredTextX("ABC"), 370);
    g_font = nullptr;
    // Without a font the text counts as having no width, so it starts at the middle, 800 / 2.
    EXPECT_EQ(CentredTextX("ENGLISH"), 400);
}

TEST_F(ScreenKitTest, TheCommonPressIsEitherButtonSpaceReturnOrKeypadEnter) {
    const struct {
        const char* name;
        std::set<int> keys;
        std::set<int> buttons;
        bool pressed;
    } cases[] = {
        {"left button", {}, {0}, true},
        {"right button", {}, {1}, true},
        {"Space", {KEY_SPACE}, {}, true},
        {"Return", {KEY_RETURN}, {}, true},
        {"keypad Enter", {KEY_NUMPAD_ENTER}, {}, true},
        {"nothing", {}, {}, false},
        {"other keys and buttons", {DIK_ESCAPE, KEY_UP, KEY_DOWN, KEY_F5, DIK_A}, {2, 3}, false},
    };
    for (const auto& c : cases) {
        // Both sets are replaced for each case, so no key or button stays down from the one
        // before.
        input.keys = c.keys;
        input.buttons = c.buttons;
        EXPECT_EQ(CommonPress(), c.pressed) << c.name;
    }
}

} // namespace
