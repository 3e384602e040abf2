// The game font: texture and metrics agree glyph by glyph, the characters the game prints are
// there, and every fixed text of the screens fits its line and clears its menu markers.
#include "asset_files.h"
#include "screen_tables.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks the font's metrics against its texture, then measures the screens' texts with them. The
// static members are filled from the graphics archive once per suite, before its first test, and
// the tests only read them. ScreenLines turns the game's text tables into named lines, and each
// line becomes one test of DataScreenText, which inherits this fixture and with it the loading.
class DataFont : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        MountedArchive archive(std::string(RUN_DIR) + "/gfx.bnd");
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(archive.Read("xmasfontdata.dat", &bytes));
        // Kept beside the records because decoding drops an incomplete last record; only the raw
        // size would show one.
        metricsSize = bytes.size();
        metrics = DecodeMetrics(bytes);
        ASSERT_TRUE(archive.Read("xmasfont.tga", &bytes));
        ASSERT_TRUE(DecodeTga(bytes, &texture));
    }

    struct Ink {
        // The bounds start beyond the opposite edges, so the first inked pixel sets all four.
        // Without ink, right stays at -1, which is what Empty looks for.
        int left = 32, right = -1, top = 32, bottom = -1;
        bool Empty() const { return right < 0; }
    };

    // Cells are 32 px squares in 16 columns, in order of code. Code 65 is column 1 of row 4, so
    // its cell starts at x 32, y 128. The bounds returned are relative to the cell and include the
    // last inked row and column.
    static Ink CellInk(int code) {
        Ink ink;
        const int cx = (code % 16) * 32, cy = (code / 16) * 32;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (texture.At(cx + x, cy + y)[3] > 0) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                }
        return ink;
    }

    static size_t metricsSize;
    static std::vector<FontRecord> metrics;
    static TgaPicture texture;
};

size_t DataFont::metricsSize = 0;
std::vector<FontRecord> DataFont::metrics;
TgaPicture DataFont::texture;

TEST_F(DataFont, FilesHaveTheLayoutTheEngineReads) {
    EXPECT_EQ(metricsSize, 2048u);
    // Stops the test on a wrong count, because the loop below indexes all 256 records.
    ASSERT_EQ(metrics.size(), 256u);
    EXPECT_EQ(texture.width, 512);
    EXPECT_EQ(texture.height, 512);
    EXPECT_EQ(texture.depth, 32);
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(metrics[code].x, 32 * (code % 16)) << code;
}

TEST_F(DataFont, EveryGlyphsQuadIsItsInkWithOneClearColumnEachSide) {
    for (int code = 0; code < 256; ++code) {
        const FontRecord& m = metrics[code];
        const Ink ink = CellInk(code);
        // A glyph without width draws nothing, so its cell must be clear, and there are no bounds
        // to compare.
        if (m.width == 0) {
            EXPECT_TRUE(ink.Empty()) << "ink in the cell of blank code " << code;
            continue;
        }
        ASSERT_FALSE(ink.Empty()) << "no ink for code " << code;
        // With before 4 and width 20 the quad covers columns 4 to 23, so the ink must reach
        // exactly from 5 to 22.
        EXPECT_EQ(ink.left, m.before + 1) << code;
        EXPECT_EQ(ink.right, m.before + m.width - 2) << code;
        // Linear filtering reads the neighbouring cells across rows 0, 31 and columns 0, 31;
        // the rows of the table are 40 apart while cells are drawn 50 tall.
        EXPECT_GE(ink.left, 1) << code;
        EXPECT_LE(ink.right, 30) << code;
        EXPECT_GE(ink.top, 2) << code;
        EXPECT_LE(ink.bottom, 30) << code;
        EXPECT_GE(m.before, 0) << code;
        EXPECT_GE(m.after, 0) << code;
    }
}

TEST_F(DataFont, HasTheCharactersTheGamePrints) {
    std::vector<int> needed;
    // The printable ASCII codes except the space, which is tested as a blank below. The codes
    // added after them are the Swedish letters, capital and small, in Latin-1.
    for (int c = 33; c <= 126; ++c)
        needed.push_back(c);
    for (int c : {0xC4, 0xC5, 0xD6, 0xE4, 0xE5, 0xF6})
        needed.push_back(c);
    for (int c : needed)
        EXPECT_GT(metrics[c].width, 0) << "no glyph for code " << c;
    // Blanks advance the pen; codes without a glyph do not.
    for (int c : {32, 0xA0}) {
        // Space and no-break space: nothing to draw, so the advance comes from before and after
        // alone.
        EXPECT_EQ(metrics[c].width, 0);
        EXPECT_GT(metrics[c].before + metrics[c].after, 0) << c;
    }
    for (int c = 0; c < 32; ++c)
        EXPECT_EQ(metrics[c].before + metrics[c].width + metrics[c].after, 0) << c;
}

TEST_F(DataFont, CapitalsAreCentredWhereMenusCentreTheirItems) {
    // An item's centre is 25 below its top at 50 px: cell row 16.
    for (const char c : std::string("EHIMNTXZ")) {
        const Ink ink = CellInk((unsigned char)c);
        // The 1 added counts the bottom row in full: ink on rows 5 to 26 has its centre at (5 + 26
        // + 1) / 2 = 16. Centres from 14.5 to 17.5 pass.
        EXPECT_NEAR((ink.top + ink.bottom + 1) / 2.0, 16.0, 1.5) << c;
    }
    // Accents of the Swedish capitals stay above the letter, inside the cell.
    const Ink a = CellInk('A'), ae = CellInk(0xC4), aa = CellInk(0xC5), oe = CellInk(0xD6);
    // Equal bottoms show that the accent does not push the letter off its line. The accented tops
    // must be at least three rows higher than the plain letter's.
    EXPECT_EQ(ae.bottom, a.bottom);
    EXPECT_LT(ae.top, a.top - 2);
    EXPECT_LT(aa.top, a.top - 2);
    EXPECT_LT(oe.top, CellInk('O').top - 2);
}

struct Line {
    std::string name; // unique: the screen, the line and the markers' places
    std::string text; // Latin-1
    int size;
    int markerLeft, markerRight; // 0: a plain centred line
};

void PrintTo(const Line& l, std::ostream* os) { *os << '"' << l.text << "\" at " << l.size; }

// Each item gives one line for the hover markers, and a second for the arrows only where these
// stand elsewhere, so the same places are not tested twice. Item 1 of the menu "language" is named
// language_1_hover or language_1_arrows.
void AddMenu(std::vector<Line>* lines, const char* menu, const MenuLayout& layout,
             const char* const* texts, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string name = std::string(menu) + "_" + std::to_string(i);
        lines->push_back(
            {name + "_hover", texts[i], 50, int(layout.hoverLeftX), int(layout.hoverRightX)});
        if (layout.arrowLeftX != layout.hoverLeftX || layout.arrowRightX != layout.hoverRightX)
            lines->push_back(
                {name + "_arrows", texts[i], 50, int(layout.arrowLeftX), int(layout.arrowRightX)});
    }
}

void AddLine(std::vector<Line>* lines, const std::string& name, const std::string& text, int size) {
    lines->push_back({name, text, size, 0, 0});
}

// Every fixed text of the screens, English and Swedish, from the game's own tables, at the size
// it is drawn, with the x of the 30-px package markers beside it where it is a menu item.
std::vector<Line> ScreenLines() {
    std::vector<Line> lines;
    const char* const language[2] = {"english", "swedish"};
    AddLine(&lines, "language_title", g_chooseLanguageTexts[0], 50);
    // Entry 0 of the table is the title added above, so the two menu items start at entry 1.
    AddMenu(&lines, "language", g_languageMenuLayout, g_chooseLanguageTexts + 1, 2);
    // The tables hold the whole English block first and then the Swedish one, so l times the
    // block's length finds a language's first entry. The suffix keeps the names of the two
    // languages apart.
    for (int l = 0; l < 2; ++l) {
        const std::string in = std::string("_") + language[l];
        AddMenu(&lines, ("main" + in).c_str(), g_mainMenuLayout,
                g_mainMenuTexts + l * MAIN_MENU_ITEMS, MAIN_MENU_ITEMS);
        AddMenu(&lines, ("escape" + in).c_str(), g_escapeMenuLayout,
                g_escapeMenuTexts + l * ESCAPE_MENU_ITEMS, ESCAPE_MENU_ITEMS);
        const ScreenLine* online = g_onlineHighscoreLines + l * ONLINE_LINE_COUNT;
        // The button texts are gathered here because AddMenu takes a plain array of strings, while
        // the table holds records of text and size.
        const char* const buttons[2] = {online[ONLINE_BUTTON_VIEW_LIST].text,
                                        online[ONLINE_BUTTON_MAIN_MENU].text};
        AddMenu(&lines, ("online" + in).c_str(), g_onlineButtonsLayout, buttons, 2);
        for (int i = ONLINE_TITLE; i <= ONLINE_POSITION_HEADING; ++i)
            AddLine(&lines, "online_line_" + std::to_string(i) + in, online[i].text,
                    online[i].size);
        for (int code = 0; code < ONLINE_STATUS_COUNT; ++code) {
            const StatusTexts& status = g_onlineStatusTexts[l * ONLINE_STATUS_COUNT + code];
            const std::string name = "online_status_" + std::to_string(code);
            // Either line of a status may be null, and then adds no test.
            if (status.line1)
                AddLine(&lines, name + "_line1" + in, status.line1, 50);
            if (status.line2)
                AddLine(&lines, name + "_line2" + in, status.line2, ONLINE_STATUS_LINE2_SIZE);
        }
        AddLine(&lines, "scoreboard_low_ammo" + in, g_scoreboardTexts[l], 50);
        // The table holds only the start of this title and, for the points, only the end; sample
        // numbers complete them so that the width includes digits.
        AddLine(&lines, "new_level_title" + in,
                g_newLevelTexts[l * 2 + NEW_LEVEL_TITLE_PREFIX] + std::string("99"), 50);
        AddLine(&lines, "new_level_points" + in,
                "10" + std::string(g_newLevelTexts[l * 2 + NEW_LEVEL_POINTS_SUFFIX]), 50);
        AddLine(&lines, "bonus_tally_title" + in, g_bonusTallyTexts[l], 50);
        for (int i = ENTER_HIGHSCORE_TITLE; i <= ENTER_HIGHSCORE_HINT; ++i) {
            const ScreenLine& line = g_enterHighscoreLines[l * 2 + i];
            AddLine(&lines, "enter_highscore_" + std::to_string(i) + in, line.text, line.size);
        }
    }
    return lines;
}

// Adds only the parameter interface to the fixture. TestWithParam would bring in the test base
// class a second time.
class DataScreenText : public DataFont, public ::testing::WithParamInterface<Line> {};

TEST_P(DataScreenText, FitsTheScreenAndClearsItsMarkers) {
    const Line& line = GetParam();
    // A character without width would drop out of the drawn text and make it seem to fit, so the
    // space is the only one allowed.
    for (unsigned char c : line.text)
        EXPECT_TRUE(c == ' ' || metrics[c].width > 0) << "no glyph for " << (int)c;
    const int width = TextWidth(metrics, line.text.c_str(), line.size);
    // Centres the text on a screen 800 px wide: a width of 400 starts at 200, and one of 810 gives
    // -5 and fails.
    const int left = (800 - width) / 2;
    EXPECT_GE(left, 0) << "wider than the screen: " << width;
    // A left marker at x 200 reaches to 215, so the text may start at 216 at the earliest.
    if (line.markerLeft != 0) {
        // Markers are 30 px squares centred at their x.
        EXPECT_GT(left, line.markerLeft + 15) << "width " << width;
        EXPECT_LT(left + width, line.markerRight - 15) << "width " << width;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DataScreenText, ::testing::ValuesIn(ScreenLines()),
                         [](const ::testing::TestParamInfo<Line>& info) {
                             // The names consist of letters, digits and underscores, as the test
                             // library demands, and must not repeat.
                             return info.param.name;
                         });

} // namespace
