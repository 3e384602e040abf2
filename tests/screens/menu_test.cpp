// The menu pattern with a cursor and input driven by the test: hit bands, hover, keyboard mode,
// wrap-around, clicks by button, activation keys, the blink and the drawing.
#include "menu.h"

#include "game_keys.h"
#include "game_messages.h"
#include "gui_escape_menu.h"
#include "gui_main_menu.h"
#include "screen_fakes.h"
#include "screen_tables.h"

#include <memory>
#include <string>

namespace {

// One fixed step of 1/150 s: 75 steps come to the half second after which the markers flip, and
// the 80 used below go safely past it but stay short of a second flip.
constexpr float kStep = 1.0f / 150.0f;

// The three menus the pattern serves, as their screens lay them out.
struct MenuCase {
    const char* name;
    MenuLayout layout;
};

// Every TEST_P below runs once for each entry, so expectations are taken from the entry's layout
// and not written as fixed positions.
const MenuCase kMenus[] = {
    {"language choice", g_languageMenuLayout},
    {"escape menu", g_escapeMenuLayout},
    {"main menu", g_mainMenuLayout},
    {"online buttons", g_onlineButtonsLayout},
};

// GoogleTest finds this by argument-dependent lookup and prints the menu's name in failure
// messages instead of the struct's bytes. It has to stay in the namespace of MenuCase.
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class MenuTest : public ScreenTest, public ::testing::WithParamInterface<MenuCase> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        const MenuLayout& layout = GetParam().layout;
        // The fixture owns this menu and deletes it in TearDown, before the base class tears down,
        // the reverse of the order here.
        menu = new CMenu(layout);
        menu->LoadMarkers();
        menu->Reset(0);
        // Nowhere near any item.
        cursor.MoveTo(10.0f, 10.0f);
    }
    void TearDown() override {
        delete menu;
        ScreenTest::TearDown();
    }

    const MenuLayout& Layout() const { return GetParam().layout; }
    float Centre(int item) const { return Layout().centres[item]; }
    int Last() const { return Layout().itemCount - 1; }

    // One fixed step with what the test pressed; true when the menu activates its selection.
    bool Step(std::set<int> keys = {}, std::set<int> buttons = {}) {
        input.keys = keys;
        input.buttons = buttons;
        const bool activated = menu->Update(kStep);
        // Clearing the input makes a press last exactly one step; otherwise the next Step would
        // have to undo it.
        input.Clear();
        return activated;
    }

    // The markers' x tells how the item was selected, as hover and arrow keys use different
    // columns. Their y is the item's centre in both cases.
    void ExpectMarkers(int item, float leftX, float rightX) {
        EXPECT_EQ(menu->GetSelected(), item);
        EXPECT_FLOAT_EQ(menu->GetLeftMarker()[0], leftX);
        EXPECT_FLOAT_EQ(menu->GetRightMarker()[0], rightX);
        EXPECT_FLOAT_EQ(menu->GetLeftMarker()[1], Centre(item));
        EXPECT_FLOAT_EQ(menu->GetRightMarker()[1], Centre(item));
    }

    CMenu* menu = nullptr;
};

// A band reaches 25 units above and below its item's centre, edges excluded: 24.5 off is a hit, 25
// is none. The -1 on the edge also shows that no neighbouring item's band claims that line.
TEST_P(MenuTest, BandsAreStrictOnEveryEdge) {
    const MenuLayout& layout = Layout();
    const float mid = (layout.bandLeft + layout.bandRight) / 2;
    for (int item = 0; item < layout.itemCount; ++item) {
        const float c = Centre(item);
        struct Spot {
            float x, y;
            int expected;
        };
        const Spot spots[] = {
            {mid, c, item},
            {layout.bandLeft, c, -1},
            {layout.bandRight, c, -1},
            {layout.bandLeft + 0.5f, c, item},
            {layout.bandRight - 0.5f, c, item},
            {mid, c - 25.0f, -1},
            {mid, c + 25.0f, -1},
            {mid, c - 24.5f, item},
            {mid, c + 24.5f, item},
        };
        for (const Spot& s : spots) {
            cursor.MoveTo(s.x, s.y);
            EXPECT_EQ(menu->HitTest(), s.expected)
                << "item " << item << " at " << s.x << ", " << s.y;
        }
    }
}

TEST_P(MenuTest, HoverSelectsAnotherItemAndRestartsTheBlink) {
    // Let the blink run, so that the reset shows.
    for (int i = 0; i < 80; ++i)
        Step();
    // 80 steps are 0.53 s, just past the first flip, so the markers are hidden and the hover has
    // something to restore.
    ASSERT_FALSE(menu->AreMarkersVisible());
    cursor.MoveTo((Layout().bandLeft + Layout().bandRight) / 2, Centre(Last()));
    EXPECT_FALSE(Step());
    ExpectMarkers(Last(), Layout().hoverLeftX, Layout().hoverRightX);
    EXPECT_TRUE(menu->AreMarkersVisible());
    EXPECT_FLOAT_EQ(menu->GetBlinkTimer(), kStep) << "reset, then the step's blink";

    // Staying on the item, or leaving every band, keeps the selection and lets the blink run.
    for (int i = 0; i < 80; ++i)
        Step();
    EXPECT_FALSE(menu->AreMarkersVisible());
    // x = 5 lies left of the band while y is still on the first item's line, so only the
    // horizontal limit keeps that item from being selected.
    cursor.MoveTo(5.0f, Centre(0));
    Step();
    EXPECT_EQ(menu->GetSelected(), Last());
}

TEST_P(MenuTest, ArrowKeysWrapAroundAndPlaceTheMarkersAtTheirOwnX) {
    const MenuLayout& layout = Layout();
    // After Reset(0) the first item is selected, so Up wraps to the last at once; the Down after
    // it wraps back to the first.
    Step({KEY_UP});
    ExpectMarkers(Last(), layout.arrowLeftX, layout.arrowRightX);
    EXPECT_TRUE(menu->IsKeyboardMode());
    Step({KEY_DOWN});
    ExpectMarkers(0, layout.arrowLeftX, layout.arrowRightX);
    for (int item = 1; item <= Last(); ++item) {
        Step({KEY_DOWN});
        ExpectMarkers(item, layout.arrowLeftX, layout.arrowRightX);
    }
    Step({KEY_DOWN});
    ExpectMarkers(0, layout.arrowLeftX, layout.arrowRightX);
}

// The two moves cancel, also across the ends: from the last item Down wraps to the first and Up
// wraps back. The keys still count as used, so keyboard mode starts and the markers move to the
// arrow columns.
TEST_P(MenuTest, DownAndUpInOneStepLeaveTheSelection) {
    for (int item = 0; item <= Last(); ++item) {
        menu->Reset(item);
        Step({KEY_DOWN, KEY_UP});
        ExpectMarkers(item, Layout().arrowLeftX, Layout().arrowRightX);
        EXPECT_TRUE(menu->IsKeyboardMode());
    }
}

TEST_P(MenuTest, ArrowKeysDoNotRestartTheBlink) {
    // 60 steps are 0.4 s. The one with the key ends near 0.407, still under half a second, so no
    // flip takes 0.5 off the timer and spoils the comparison.
    for (int i = 0; i < 60; ++i)
        Step();
    const float before = menu->GetBlinkTimer();
    Step({KEY_DOWN});
    EXPECT_FLOAT_EQ(menu->GetBlinkTimer(), before + kStep);
}

TEST_P(MenuTest, KeyboardModeIgnoresHoverUntilTheMouseMovesMoreThanTenUnits) {
    const float mid = (Layout().bandLeft + Layout().bandRight) / 2;
    // The cursor rests on the last item while the keys select the first.
    cursor.MoveTo(mid, Centre(Last()));
    Step();
    ASSERT_EQ(menu->GetSelected(), Last());
    // Down wraps from the last item to the first while the cursor stays on the last, where hover
    // would select it again if keyboard mode did not hold it off.
    Step({KEY_DOWN});
    ASSERT_EQ(menu->GetSelected(), 0);

    // Exactly ten units away (6, 8) is not enough.
    cursor.MoveTo(mid + 6.0f, Centre(Last()) + 8.0f);
    Step();
    EXPECT_TRUE(menu->IsKeyboardMode());
    EXPECT_EQ(menu->GetSelected(), 0);

    // A click over any item activates the one the keys selected.
    EXPECT_TRUE(Step({}, {0}));
    EXPECT_EQ(menu->GetSelected(), 0);

    // Just over ten units: keyboard mode ends and the hover selects in the same step.
    cursor.MoveTo(mid + 6.0f, Centre(Last()) + 8.01f);
    Step();
    EXPECT_FALSE(menu->IsKeyboardMode());
    ExpectMarkers(Last(), Layout().hoverLeftX, Layout().hoverRightX);
}

TEST_P(MenuTest, ClicksActivateOnlyOverAnItemAndOnlyWithTheButtonsTheMenuTakes) {
    // Whether the right button counts is the layout's choice, so the expected result is read from
    // its button mask. Buttons 2 and 3 never activate, even over an item.
    const bool takesRight = (Layout().clickButtons & MENU_RIGHT_BUTTON) != 0;
    const float mid = (Layout().bandLeft + Layout().bandRight) / 2;
    struct Click {
        int button;
        bool overItem;
        bool activates;
    };
    const Click clicks[] = {
        {0, true, true},   {0, false, false}, {1, true, takesRight},
        {1, false, false}, {2, true, false},  {3, true, false},
    };
    for (const Click& c : clicks) {
        // Only x changes between on and off the item; y stays on the first item's centre.
        cursor.MoveTo(c.overItem ? mid : 5.0f, Centre(0));
        EXPECT_EQ(Step({}, {c.button}), c.activates) << "button " << c.button;
    }
}

// The cursor rests at its set-up position, clear of every item, so unlike a click a key needs no
// hover. Activating does not move the selection, which is why the last check finds item 1.
TEST_P(MenuTest, ActivationKeysActivateTheSelection) {
    const int keys[] = {KEY_SPACE, KEY_RETURN, KEY_NUMPAD_ENTER};
    for (int key : keys)
        EXPECT_TRUE(Step({key})) << std::hex << key;
    const int others[] = {0x01 /* Escape */, 0x0F /* Tab */, 0xCB /* Left */, 0xCD /* Right */};
    for (int key : others)
        EXPECT_FALSE(Step({key})) << std::hex << key;
    // An arrow and Return together: the arrow moves first, then the new item is activated.
    EXPECT_TRUE(Step({KEY_DOWN, KEY_RETURN}));
    EXPECT_EQ(menu->GetSelected(), 1);
}

// Update returns from an activating step without adding its time to the timer, so the value from
// the step before must remain. Hovering on the item already selected does not reset it either.
TEST_P(MenuTest, AStepThatActivatesDoesNotBlink) {
    cursor.MoveTo((Layout().bandLeft + Layout().bandRight) / 2, Centre(0));
    Step();
    const float before = menu->GetBlinkTimer();
    EXPECT_TRUE(Step({}, {0}));
    EXPECT_FLOAT_EQ(menu->GetBlinkTimer(), before);
    EXPECT_TRUE(Step({KEY_SPACE}));
    EXPECT_FLOAT_EQ(menu->GetBlinkTimer(), before);
}

TEST_P(MenuTest, TheMarkersBlinkWhenTheTimerExceedsHalfASecond) {
    // Quarter seconds add up exactly: reaching 0.5 does not flip, passing it flips and takes
    // 0.5 off.
    const struct {
        float step;
        bool visible;
        float timer;
    } steps[] = {
        {0.25f, true, 0.25f}, {0.25f, true, 0.5f}, {0.25f, false, 0.25f},
        {0.5f, true, 0.25f},  {0.25f, true, 0.5f},
    };
    for (const auto& s : steps) {
        menu->Blink(s.step);
        EXPECT_EQ(menu->AreMarkersVisible(), s.visible) << "timer " << s.timer;
        EXPECT_FLOAT_EQ(menu->GetBlinkTimer(), s.timer);
    }
    // At the real step the first flip comes with the step that passes 0.5.
    menu->ResetBlink();
    int count = 0;
    while (menu->AreMarkersVisible() && count < 200) {
        Step();
        ++count;
    }
    // 75 steps of 1/150 add up to 0.5 on paper, which is not yet past it. Float rounding decides
    // whether the 75th or the 76th step goes over, so both are accepted.
    EXPECT_GE(count, 75);
    EXPECT_LE(count, 76);
}

TEST_P(MenuTest, RenderDrawsTheItemsInOneBatchThenBothMarkersWhileVisible) {
    const MenuLayout& layout = Layout();
    // Four texts are enough for the longest menu here, and their different lengths show that each
    // line is centred by its own width.
    const char* const texts[] = {"A", "BB", "CCC", "DDDD"};
    for (int item = 0; item < layout.itemCount; ++item)
        menu->SetItemText(item, texts[item]);
    gfx.calls.clear();
    menu->Render();

    std::vector<std::string> expected = {"Color4f 1 1 1 1", "DrawBegin"};
    for (int item = 0; item < layout.itemCount; ++item) {
        // The recording font is 20 units wide per character: "BB" is 40 wide and starts at (800 -
        // 40) / 2 = 380. The top is 25 above the item's centre, the upper edge of its hit band.
        const int width = 20 * int(std::string(texts[item]).size());
        expected.push_back("DrawString " + std::to_string((800 - width) / 2) + " " +
                           std::to_string(int(Centre(item)) - 25) + " " + texts[item]);
    }
    expected.push_back("DrawEnd");
    auto translate = [](float x, float y) {
        char line[64];
        std::snprintf(line, sizeof line, "Translatef %g %g 0", x, y);
        return std::string(line);
    };
    // Reset places the markers in the hover columns, and no arrow key has been pressed since.
    expected.push_back(translate(layout.hoverLeftX, Centre(0)));
    expected.push_back(translate(layout.hoverRightX, Centre(0)));
    // The filter keeps the order of the calls, so this also checks that the text batch is closed
    // before either marker is drawn.
    EXPECT_EQ(Only(gfx.calls, {"Color4f", "Draw", "Translatef"}), expected);
    // Each marker is the 30 x 30 package, blended.
    EXPECT_EQ(Only(gfx.calls, {"Vertex2f 15 -15"}).size(), 2u);
    EXPECT_EQ(Only(gfx.calls, {"Enable 0xBE2"}).size(), 2u);

    for (int i = 0; i < 80; ++i)
        Step();
    ASSERT_FALSE(menu->AreMarkersVisible());
    gfx.calls.clear();
    menu->Render();
    EXPECT_TRUE(Only(gfx.calls, {"Translatef", "Vertex2f"}).empty());
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuTest, ::testing::ValuesIn(kMenus),
                         [](const ::testing::TestParamInfo<MenuCase>& info) {
                             std::string name = info.param.name;
                             // GoogleTest allows only letters, digits and underscores in a
                             // parameter's name, so "escape menu" becomes "escape_menu".
                             for (char& c : name) {
                                 if (c == ' ')
                                     c = '_';
                             }
                             return name;
                         });

// The menu screens shown, each drawing its own lines of the language and the markers at its
// first item.
TEST_F(ScreenTest, EachMenuScreenDrawsItsLinesByLanguageWithTheMarkersOnTheFirst) {
    const struct {
        const char* name;
        std::unique_ptr<IEngineState> (*make)();
        // The messages are sent in this order. The escape menu gets a new game before the pause,
        // while the main menu needs only its own message.
        std::vector<int> showBy;
        const char* const* texts;
        int items;
        const MenuLayout& layout;
        // The marker positions are written out instead of taken from the layout, so a changed
        // layout table shows up here as well.
        std::vector<std::string> markers;
    } cases[] = {
        {"escape menu",
         [] { return std::unique_ptr<IEngineState>(new CGui_EscapeMenu); },
         {MSG_NEW_GAME, MSG_PAUSE},
         g_escapeMenuTexts,
         ESCAPE_MENU_ITEMS,
         g_escapeMenuLayout,
         {"Translatef 220 105 0", "Translatef 580 105 0"}},
        {"main menu",
         [] { return std::unique_ptr<IEngineState>(new CGui_MainMenu); },
         {MSG_SHOW_MAIN_MENU},
         g_mainMenuTexts,
         MAIN_MENU_ITEMS,
         g_mainMenuLayout,
         {"Translatef 180 305 0", "Translatef 620 305 0"}},
    };
    for (const auto& c : cases) {
        for (int language : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.name) + ", language " + std::to_string(language));
            engine.language = language;
            // A new screen is made and initialised after the language is set, so no text or marker
            // state is left from the language before.
            std::unique_ptr<IEngineState> shown = c.make();
            ASSERT_TRUE(shown->Init());
            for (int message : c.showBy)
                shown->OnMessage(message, nullptr);
            gfx.calls.clear();
            shown->Render();
            std::vector<std::string> expected = {"Color4f 1 1 1 1", "DrawBegin"};
            // The text table holds one full set of lines after another: language 1 starts at index
            // items, and both 0 and 2 use the first set.
            const int first = language == 1 ? c.items : 0;
            for (int item = 0; item < c.items; ++item) {
                const std::string text = c.texts[first + item];
                const int x = (800 - 20 * int(text.size())) / 2;
                const int top = int(c.layout.centres[item]) - 25;
                expected.push_back("DrawString " + std::to_string(x) + " " + std::to_string(top) +
                                   " " + text);
            }
            expected.push_back("DrawEnd");
            expected.insert(expected.end(), c.markers.begin(), c.markers.end());
            EXPECT_EQ(Only(gfx.calls, {"Color4f", "Draw", "Translatef"}), expected);
        }
    }
}

// The Load list covers the constructor as well as LoadMarkers, so a single entry means that the
// second marker reuses the first one's texture.
TEST_F(ScreenTest, TheMarkerIsOnePackageTextureSharedByBothNodes) {
    CMenu menu(kMenus[0].layout);
    menu.LoadMarkers();
    EXPECT_EQ(Only(gfx.calls, {"Load"}), (std::vector<std::string>{"Load paket1 mipmap"}));
}

} // namespace
