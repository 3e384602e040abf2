// The game font: texture and metrics agree glyph by glyph, the characters the game prints are
// there, and every fixed text of the screens fits its line and clears its menu markers.
#include "asset_files.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class DataFont : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        MountedArchive archive(std::string(RUN_DIR) + "/gfx.bnd");
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(archive.Read("xmasfontdata.dat", &bytes));
        metricsSize = bytes.size();
        metrics = DecodeMetrics(bytes);
        ASSERT_TRUE(archive.Read("xmasfont.tga", &bytes));
        ASSERT_TRUE(DecodeTga(bytes, &texture));
    }

    struct Ink {
        int left = 32, right = -1, top = 32, bottom = -1;
        bool Empty() const { return right < 0; }
    };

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
        if (m.width == 0) {
            EXPECT_TRUE(ink.Empty()) << "ink in the cell of blank code " << code;
            continue;
        }
        ASSERT_FALSE(ink.Empty()) << "no ink for code " << code;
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
    for (int c = 33; c <= 126; ++c)
        needed.push_back(c);
    for (int c : {0xC4, 0xC5, 0xD6, 0xE4, 0xE5, 0xF6})
        needed.push_back(c);
    for (int c : needed)
        EXPECT_GT(metrics[c].width, 0) << "no glyph for code " << c;
    // Blanks advance the pen; codes without a glyph do not.
    for (int c : {32, 0xA0}) {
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
        EXPECT_NEAR((ink.top + ink.bottom + 1) / 2.0, 16.0, 1.5) << c;
    }
    // Accents of the Swedish capitals stay above the letter, inside the cell.
    const Ink a = CellInk('A'), ae = CellInk(0xC4), aa = CellInk(0xC5), oe = CellInk(0xD6);
    EXPECT_EQ(ae.bottom, a.bottom);
    EXPECT_LT(ae.top, a.top - 2);
    EXPECT_LT(aa.top, a.top - 2);
    EXPECT_LT(oe.top, CellInk('O').top - 2);
}

struct Line {
    const char* text; // Latin-1
    int size;
    int markerLeft, markerRight; // 0: a plain centred line
};

void PrintTo(const Line& l, std::ostream* os) { *os << '"' << l.text << "\" at " << l.size; }

// Every fixed text of the screens, English and Swedish, at the size it is drawn, with the
// x of the 30-px package markers beside it where it is a menu item.
const Line kLines[] = {
    {"LOW AMMO WARNING", 50, 0, 0},
    {"VARNING - LITE AMMUNITION!", 50, 0, 0},
    {"LEVEL 99", 50, 0, 0},
    {"BANA 99", 50, 0, 0},
    {"10 x POINTS", 50, 0, 0},
    {"10 x PO\xC4NG", 50, 0, 0},
    {"BONUS POINTS", 50, 0, 0},
    {"BONUSPO\xC4NG", 50, 0, 0},
    {"CHOOSE LANGUAGE / V\xC4LJ SPR\xC5K", 50, 0, 0},
    {"ENGLISH", 50, 280, 520},
    {"SVENSKA", 50, 280, 520},
    {"ENGLISH", 50, 220, 580},
    {"SVENSKA", 50, 220, 580},
    {"PLAY", 50, 180, 620},
    {"GO TO WEB", 50, 180, 620},
    {"ONLINE HIGH SCORE", 50, 180, 620},
    {"EXIT", 50, 180, 620},
    {"SPELA", 50, 180, 620},
    {"BES\xD6K V\xC5R HEMSIDA", 50, 180, 620},
    {"INTERNET TOPPLISTA", 50, 180, 620},
    {"AVSLUTA", 50, 180, 620},
    {"RESUME GAME", 50, 220, 580},
    {"CANCEL GAME", 50, 220, 580},
    {"EXIT GAME", 50, 220, 580},
    {"FORTS\xC4TT SPELA", 50, 220, 580},
    {"AVBRYT RUNDA", 50, 220, 580},
    {"AVSLUTA SPELET", 50, 220, 580},
    {"ENTER YOUR NAME", 50, 0, 0},
    {"SKRIV IN DITT NAMN", 50, 0, 0},
    {"AND THEN PRESS LEFT MOUSE BUTTON", 30, 0, 0},
    {"OCH TRYCK SEN P\xC5 V\xC4NSTER MUSKNAPP", 30, 0, 0},
    {"ENTER YOUR ONLINE NAME", 50, 0, 0},
    {"SKRIV IN DITT INTERNET-NAMN", 50, 0, 0},
    {"YOUR ONLINE HIGH SCORE POSITION", 30, 0, 0},
    {"DIN PLACERING P\xC5 INTERNET-TOPPLISTAN", 30, 0, 0},
    {"INITIALIZING", 50, 0, 0},
    {"F\xD6RBEREDER", 50, 0, 0},
    {"UPLOADING", 50, 0, 0},
    {"LADDAR UPP PO\xC4NG", 50, 0, 0},
    {"NO NEW SCORE TO UPLOAD", 50, 0, 0},
    {"ONLY YOUR HIGHEST SCORE WILL BE UPLOADED", 30, 0, 0},
    {"DET FINNS INGA NYA PO\xC4NG", 50, 0, 0},
    {"ENDAST ER H\xD6GSTA PO\xC4NG LADDAS UPP", 30, 0, 0},
    {"SERVER RETURNED ERROR", 50, 0, 0},
    {"SERVERN RETURNERADE ETT FEL", 50, 0, 0},
    {"SERVER NOT FOUND", 50, 0, 0},
    {"KAN INTE HITTA SERVERN", 50, 0, 0},
    {"NO CURRENT HIGH SCORE FOUND", 50, 0, 0},
    {"THE NUMBER OF ONLINE HIGH SCORES IS LIMITED", 30, 0, 0},
    {"DU HAR INGEN AKTUELL PLACERING", 50, 0, 0},
    {"ENDAST ETT BEGR\xC4NSAT ANTAL PO\xC4NG SPARAS", 30, 0, 0},
    {"UNKNOWN ERROR", 50, 0, 0},
    {"OK\xC4NT FEL", 50, 0, 0},
    {"VIEW FULL LIST ONLINE", 50, 140, 660},
    {"RETURN TO MAIN MENU", 50, 140, 660},
    {"SE HELA TOPPLISTAN", 50, 140, 660},
    {"G\xC5 TILL HUVUDMENYN", 50, 140, 660},
};

class DataScreenText : public DataFont, public ::testing::WithParamInterface<Line> {};

TEST_P(DataScreenText, FitsTheScreenAndClearsItsMarkers) {
    const Line& line = GetParam();
    for (unsigned char c : std::string(line.text))
        EXPECT_TRUE(c == ' ' || metrics[c].width > 0) << "no glyph for " << (int)c;
    const int width = TextWidth(metrics, line.text, line.size);
    const int left = (800 - width) / 2;
    EXPECT_GE(left, 0) << "wider than the screen: " << width;
    if (line.markerLeft != 0) {
        // Markers are 30 px squares centred at their x.
        EXPECT_GT(left, line.markerLeft + 15) << "width " << width;
        EXPECT_LT(left + width, line.markerRight - 15) << "width " << width;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DataScreenText, ::testing::ValuesIn(kLines));

} // namespace
