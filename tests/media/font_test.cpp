// Bitmap fonts as the quads they emit: cells, metrics records, sizes, alignment, Latin-1 text
// and the descriptors and files that could trip them.
#include "font.h"
#include "font_manager.h"

#include "engine_globals.h"
#include "imageformat/disk_files.h"
#include "media/glyph_metrics_file.h"
#include "media/call_list_gfx.h"
#include "support/temp_dir.h"
#include "support/line_log.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <functional>

namespace {

// Fonts draw into a stub that records graphics calls, and the recorded vertices are folded back
// into rectangles that can be compared with expected ones. A test fills the metrics records first,
// makes its font with Proportional or Fixed, and then calls Draw, which clears the recording,
// brackets the text with begin and end, and returns the quads. The globals point at the fixture's
// own stub, log and file system, so a font must be released before TearDown clears them. The
// fixture holds one font at a time.
struct Quad {
    float s0, t0, s1, t1;
    int x0, y0, x1, y1;
};

// Texture coordinates are compared exactly, so expected values have to follow the same rounding
// steps as the font, as in 2 / 6.0f + 1 / 6.0f.
bool operator==(const Quad& a, const Quad& b) {
    return a.s0 == b.s0 && a.t0 == b.t0 && a.s1 == b.s1 && a.t1 == b.t1 && a.x0 == b.x0 &&
           a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

// GoogleTest finds this operator and uses it to print both quads when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Quad& q) {
    return os << "{s " << q.s0 << ".." << q.s1 << " t " << q.t0 << ".." << q.t1 << " x " << q.x0
              << ".." << q.x1 << " y " << q.y0 << ".." << q.y1 << "}";
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_gfx = &gfx;
        g_log = &log;
        g_fileSystem = &files;
    }
    void TearDown() override {
        // Must come before g_gfx is cleared, since the release deletes the texture. A test that
        // has already released its font leaves a null pointer here, which is accepted.
        fonts.ReleaseFont(&font);
        g_gfx = nullptr;
        g_log = nullptr;
        g_fileSystem = nullptr;
    }

    // A proportional font over the given records (written as "font.dat").
    IFont* Proportional(const FontDesc& desc) {
        // The records are written at this point, so changes a test makes to them afterwards do not
        // reach the font.
        EXPECT_TRUE(metrics.Write(dir.File("font.dat")));
        font = fonts.CreateFont(&desc);
        // Drops what creating the font recorded, so that a test sees drawing calls alone.
        gfx.calls.clear();
        return font;
    }
    IFont* Fixed(const FontDesc& desc) {
        // Overwrites the pointer, so a test that already has a font must release it first.
        font = fonts.CreateFont(&desc);
        gfx.calls.clear();
        return font;
    }

    // The quads of one string, checking that each is emitted as the four corners in order.
    std::vector<Quad> Draw(const char* text, int x, int y, bool right = false) {
        gfx.calls.clear();
        font->DrawBegin();
        if (right)
            font->DrawStringR(text, x, y);
        else
            font->DrawString(text, x, y);
        font->DrawEnd();
        return Quads();
    }
    std::vector<Quad> Quads() {
        // Corners 0 and 2 are diagonal and hold the whole rectangle; corners 1 and 3 are then
        // checked against it, which also fixes the order of the vertices.
        const std::vector<GfxVertex> v = gfx.Vertices();
        EXPECT_EQ(v.size() % 4, 0u);
        std::vector<Quad> quads;
        // The bound skips an incomplete last group, so a wrong vertex count fails the check above
        // without reading past the end.
        for (size_t i = 0; i + 3 < v.size(); i += 4) {
            const Quad q = {v[i].s, v[i].t, v[i + 2].s, v[i + 2].t,
                            v[i].x, v[i].y, v[i + 2].x, v[i + 2].y};
            // (s0, t0) at (x0, y0); (s0, t1) at (x0, y1); (s1, t1) at (x1, y1); (s1, t0) at (x1,
            // y0)
            EXPECT_EQ(v[i + 1].s, q.s0);
            EXPECT_EQ(v[i + 1].t, q.t1);
            EXPECT_EQ(v[i + 1].x, q.x0);
            EXPECT_EQ(v[i + 1].y, q.y1);
            EXPECT_EQ(v[i + 3].s, q.s1);
            EXPECT_EQ(v[i + 3].t, q.t0);
            EXPECT_EQ(v[i + 3].x, q.x1);
            EXPECT_EQ(v[i + 3].y, q.y0);
            quads.push_back(q);
        }
        return quads;
    }

    TempDir dir;
    // Built from dir, so it has to be declared after it.
    CDiskFileSystem files{dir.Path()};
    CLineLog log;
    CCallListGfx gfx;
    CFontManager fonts;
    GlyphMetricsFile metrics;
    IFont* font = nullptr;
};

// First character 32 in a 16 x 6 grid of 32-pixel cells: A (65) is cell 33, column 1, row 2.
const FontDesc kGrid16x6 = MakeFontDesc("xmasfont", "font.dat", 32, 32, 16, 6, 32, 1);
// The empty metrics name is what makes this font fixed-width; the last argument switches blending.
const FontDesc kFixed16x6 = MakeFontDesc("xmasfont", "", 32, 32, 16, 6, 32, 0);

TEST_F(FontTest, InitLogsAndLoadsTheTextureWithoutMipmaps) {
    Fixed(kFixed16x6);
    EXPECT_EQ(log.lines, std::vector<std::string>{"CFont::Init xmasfont"});
    EXPECT_EQ(gfx.textures.loads, std::vector<std::string>{"xmasfont"});
    // Until a size is set, glyphs are drawn at the size of their cell.
    EXPECT_EQ(font->GetDrawWidth(), 32);
    EXPECT_EQ(font->GetDrawHeight(), 32);
}

TEST_F(FontTest, FixedWidthCellLookup) {
    Fixed(kFixed16x6);
    const std::vector<Quad> quads = Draw("A ", 100, 50);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0],
              (Quad{1 / 16.0f, 2 / 6.0f, 2 / 16.0f, 2 / 6.0f + 1 / 6.0f, 100, 50, 132, 82}));
    // A space is cell 0 and gets a quad like other characters, one full cell width further on.
    EXPECT_EQ(quads[1], (Quad{0, 0, 1 / 16.0f, 1 / 6.0f, 132, 50, 164, 82}));
}

TEST_F(FontTest, ProportionalUsesTheCharactersRecord) {
    metrics.records[33] = {96, 3, 20, 4}; // A
    Proportional(kGrid16x6);
    // One texture pixel as a fraction of the 512-pixel width. The record's x of 96 replaces the
    // grid column, which would give 32, while t still comes from grid row 2.
    const float unit = 1.0f / (32 * 16);
    const std::vector<Quad> quads = Draw("AA", 10, 20);
    ASSERT_EQ(quads.size(), 2u);
    const float s0 = 96 * unit + 3 * unit;
    EXPECT_EQ(quads[0], (Quad{s0, 2 / 6.0f, s0 + 20 * unit, 2 / 6.0f + 1 / 6.0f, 13, 20, 33, 52}));
    // The pen moves by before + width + after = 3 + 20 + 4 = 27, and the second glyph adds its own
    // before of 3.
    EXPECT_EQ(quads[1].x0, 10 + 27 + 3);
    EXPECT_EQ(font->GetTextWidth("A"), 27);
    EXPECT_EQ(font->GetCharAdvance('A'), 27);
}

// The literal is split after each hex escape because the A that follows would be read as one more
// hex digit.
TEST_F(FontTest, SkippedCharacters) {
    metrics.records[33] = {0, 1, 10, 1};
    // Below the first character, and beyond the last one of the grid (32 + 96 = 128).
    const char* text = "A\x1F"
                       "A\x80"
                       "A";
    {
        Proportional(kGrid16x6);
        const std::vector<Quad> quads = Draw(text, 0, 0);
        ASSERT_EQ(quads.size(), 3u);
        // In a proportional font a skipped character takes no room: each A advances 12, so the
        // second starts at pen 12 and the third at 24.
        EXPECT_EQ(quads[1].x0, 12 + 1);
        EXPECT_EQ(quads[2].x0, 24 + 1);
        EXPECT_EQ(font->GetTextWidth(text), 36);
        fonts.ReleaseFont(&font);
    }
    {
        Fixed(kFixed16x6);
        const std::vector<Quad> quads = Draw(text, 0, 0);
        ASSERT_EQ(quads.size(), 3u);
        // In a fixed-width font a skipped character still takes a full cell, so the pen reaches
        // the second A at 2 * 32 and the width counts all five characters.
        EXPECT_EQ(quads[1].x0, 64);
        EXPECT_EQ(quads[2].x0, 128);
        EXPECT_EQ(font->GetTextWidth(text), 5 * 32);
    }
}

TEST_F(FontTest, ScaledGlyphOnA32PixelFont) {
    metrics.records[33] = {0, 2, 20, 2};
    Proportional(kGrid16x6);
    font->SetBaseSize(50, 50);
    const std::vector<Quad> quads = Draw("AA", 0, 0);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].x0, 2);
    // 20 * 50 / 32 = 31.25 is cut to 31, while before stays at 2 unscaled.
    EXPECT_EQ(quads[0].x1 - quads[0].x0, 31);
    EXPECT_EQ(quads[0].y1, 50);
    EXPECT_EQ(quads[1].x0, 37 + 2);
    // Each advance is cut on its own: 24 * 1.5625 = 37.5 becomes 37, twice. Scaling the sum of 48
    // at once would give 75.
    EXPECT_EQ(font->GetTextWidth("AA"), 74);
    // The advance is the record's, at the base size.
    EXPECT_EQ(font->GetCharAdvance('A'), 24);
    // The low 8 bits name the character.
    EXPECT_EQ(font->GetCharAdvance(0x100 + 'A'), 24);
    font->SetSize(32, 32);
    EXPECT_EQ(font->GetTextWidth("AA"), 48);
    // Goes back to the base size of 50, not to the cell size of 32.
    font->ResetSize();
    EXPECT_EQ(font->GetDrawWidth(), 50);
    EXPECT_EQ(font->GetTextWidth("AA"), 74);
}

TEST_F(FontTest, RightAlignedTextEndsAtX) {
    for (char c = '0'; c <= '9'; ++c)
        metrics.records[c - 32] = {int16_t((c - '0') * 32), 1, 14, 1};
    Proportional(kGrid16x6);
    // Each digit advances 16 at size 32. Scaled and cut, that is 25 at size 50, 22 (from 22.5) at
    // 45 and 8 (from 8.5) at 17, so three digits take 75, 66 and 24. The odd sizes show that
    // alignment must use the same cut advances as drawing.
    const struct {
        int size;
        int firstX0; // the first glyph's left edge: start + before
    } sizes[] = {{32, 790 - 48 + 1}, {50, 790 - 75 + 1}, {45, 790 - 66 + 1}, {17, 790 - 24 + 1}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.size);
        font->SetSize(s.size, s.size);
        const std::vector<Quad> quads = Draw("123", 790, 300, true);
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_EQ(quads[0].x0, s.firstX0);
        // Taking off the before of 1 gives the pen's start, and the measured width must lead from
        // there exactly to x.
        EXPECT_EQ(quads[0].x0 - 1 + font->GetTextWidth("123"), 790);
    }
    gfx.calls.clear();
    font->SetSize(32, 32);
    font->DrawBegin();
    font->DrawIntR(123, 790, 0);
    font->DrawEnd();
    const std::vector<Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 3u);
    // A number is aligned like the same digits given as a string.
    EXPECT_EQ(quads[0].x0, 790 - 48 + 1);
}

TEST_F(FontTest, Latin1LettersComeFromTheirCells) {
    metrics.records[196] = {64, 1, 10, 1};
    metrics.records[197] = {80, 2, 11, 2};
    metrics.records[214] = {96, 3, 12, 3};
    const char* text = "\xC4\xC5\xD6";
    {
        Proportional(MakeFontDesc("latin", "font.dat", 16, 16, 16, 16, 0, 1));
        const std::vector<Quad> quads = Draw(text, 0, 0);
        ASSERT_EQ(quads.size(), 3u);
        const float unit = 1.0f / 256;
        // Cell 196 is row 12, column 4. Its s range starts at 64 + 1 and is 10 wide. The next
        // glyphs start at pens 12 and 27, each plus its own before: 12 + 2 = 14 and 27 + 3 = 30.
        EXPECT_EQ(quads[0], (Quad{65 * unit, 12 / 16.0f, 75 * unit, 13 / 16.0f, 1, 0, 11, 16}));
        EXPECT_EQ(quads[1], (Quad{82 * unit, 12 / 16.0f, 93 * unit, 13 / 16.0f, 14, 0, 25, 16}));
        EXPECT_EQ(quads[2], (Quad{99 * unit, 13 / 16.0f, 111 * unit, 14 / 16.0f, 30, 0, 42, 16}));
        EXPECT_EQ(font->GetTextWidth(text), 12 + 15 + 18);
        EXPECT_EQ(font->GetCharAdvance(0xD6), 18);
        // Where char is signed this argument is -42; its low 8 bits are still 214, so the result
        // must equal that of the line above.
        EXPECT_EQ(font->GetCharAdvance(char(0xD6)), 18);
        fonts.ReleaseFont(&font);
    }
    {
        Fixed(MakeFontDesc("latin", "", 16, 16, 16, 16, 0, 0));
        const std::vector<Quad> quads = Draw(text, 0, 0);
        ASSERT_EQ(quads.size(), 3u);
        // Without metrics s comes from the grid: 196 = 12 * 16 + 4, and 214 = 13 * 16 + 6.
        EXPECT_EQ(quads[0].s0, 4 / 16.0f);
        EXPECT_EQ(quads[0].t0, 12 / 16.0f);
        EXPECT_EQ(quads[1].s0, 5 / 16.0f);
        EXPECT_EQ(quads[1].t0, 12 / 16.0f);
        EXPECT_EQ(quads[2].s0, 6 / 16.0f);
        EXPECT_EQ(quads[2].t0, 13 / 16.0f);
    }
}

TEST_F(FontTest, MetricsAreSignedLittleEndian) {
    // 0x0102 and 0x0201 are each other's byte swap, so a wrong byte order would show in both x and
    // width. The negative before and after would turn into large positive numbers if read as
    // unsigned.
    metrics.records[33] = {0x0102, -3, 0x0201, -1};
    Proportional(kGrid16x6);
    const std::vector<Quad> quads = Draw("AA", 100, 0);
    ASSERT_EQ(quads.size(), 2u);
    // The negative before pulls the glyph left of the pen: 100 - 3.
    EXPECT_EQ(quads[0].x0, 97);
    EXPECT_EQ(quads[0].x1, 97 + 0x0201);
    EXPECT_EQ(quads[0].s0, (0x0102 - 3) / 512.0f);
    // -3 + 513 - 1 = 509.
    EXPECT_EQ(font->GetCharAdvance('A'), 0x0201 - 4);
}

// A font initialised again from a shorter file must not keep the records the first file gave.
TEST_F(FontTest, ShortMetricsFileGivesZeroRecords) {
    for (GlyphMetrics& r : metrics.records)
        r = {7, 7, 7, 7};
    Proportional(kGrid16x6);
    EXPECT_EQ(font->GetCharAdvance('A'), 21);
    // 8 records: characters 32 to 39 keep theirs.
    ASSERT_TRUE(metrics.Write(dir.File("short.dat"), 8 * 8));
    const FontDesc shorter = MakeFontDesc("xmasfont", "short.dat", 32, 32, 16, 6, 32, 1);
    // The same font object is initialised again without a release, so its old records are there to
    // be replaced.
    font->Init(&shorter);
    // The apostrophe is character 39, record 7, the last one in the file; the bracket after it is
    // record 8, the first one missing.
    EXPECT_EQ(font->GetCharAdvance('\''), 21);
    EXPECT_EQ(font->GetCharAdvance('('), 0);
    EXPECT_EQ(font->GetCharAdvance('A'), 0);
    const std::vector<Quad> quads = Draw("A(A", 5, 0);
    ASSERT_EQ(quads.size(), 3u);
    // A zero record still gives a quad, but one without width, and the pen stays at 5. The row,
    // and so t, is still that of the character's cell.
    EXPECT_EQ(quads[0], (Quad{0, 2 / 6.0f, 0, 2 / 6.0f + 1 / 6.0f, 5, 0, 5, 32}));
    EXPECT_EQ(quads[1], (Quad{0, 0, 0, 1 / 6.0f, 5, 0, 5, 32}));
    EXPECT_EQ(quads[2], quads[0]);
    // Part of a record: the bytes that are there count, the rest is 0.
    ASSERT_TRUE(metrics.Write(dir.File("part.dat"), 33 * 8 + 3));
    const FontDesc part = MakeFontDesc("xmasfont", "part.dat", 32, 32, 16, 6, 32, 1);
    font->Init(&part);
    // The file ends three bytes into record 33: x is whole, before has its low byte of 7, and
    // width and after are 0, so the advance is 7.
    EXPECT_EQ(font->GetCharAdvance('A'), 7);
}

TEST_F(FontTest, MissingMetricsFileGivesAFixedWidthFont) {
    const FontDesc desc = MakeFontDesc("xmasfont", "missing.dat", 32, 32, 16, 6, 32, 1);
    font = fonts.CreateFont(&desc);
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "CFont::Init xmasfont",
                             "CFont::Init Load font info data FAILED, filename: missing.dat"}));
    // The font falls back to the cell width and remains usable.
    EXPECT_EQ(font->GetCharAdvance('A'), 32);
    EXPECT_EQ(font->GetTextWidth("AB"), 64);
}

// Cells 256 and on have no metrics record: a negative first character reaches them.
TEST_F(FontTest, RecordIndexBeyond255IsOutOfRange) {
    // The grid has 320 cells but there are 256 records. With first character -10, character 245 is
    // cell 255, the last one with a record.
    metrics.records[255] = {0, 1, 5, 1};
    Proportional(MakeFontDesc("wide", "font.dat", 16, 16, 16, 20, -10, 1));
    // Character 245 is record 255, 246 would be record 256.
    EXPECT_EQ(font->GetCharAdvance(245), 7);
    EXPECT_EQ(font->GetCharAdvance(246), 0);
    // The three characters are cells 255, 256 and 265. The last two have no record, so they add
    // neither width nor a quad.
    EXPECT_EQ(font->GetTextWidth("\xF5\xF6\xFF"), 7);
    EXPECT_EQ(Draw("\xF5\xF6\xFF", 0, 0).size(), 1u);
    fonts.ReleaseFont(&font);
    // Fixed-width drawing needs no record: every cell of the grid is drawn.
    Fixed(MakeFontDesc("wide", "", 16, 16, 16, 20, -10, 0));
    const std::vector<Quad> quads = Draw("\xFF", 0, 0);
    ASSERT_EQ(quads.size(), 1u);
    // Cell 265 = 16 * 16 + 9, that is row 16, column 9.
    EXPECT_EQ(quads[0].t0, 16 / 20.0f);
    EXPECT_EQ(quads[0].s0, 9 / 16.0f);
}

TEST_F(FontTest, NumbersAsText) {
    Fixed(kFixed16x6);
    // Each character gives one quad, so the count is the length of the text: 11 for the smallest
    // int with its sign, 4 for "3.14". FLT_MAX would need 42 characters with two decimals and is
    // cut to 31.
    const struct {
        const char* what;
        std::function<void(IFont*)> draw;
        size_t quads;
    } cases[] = {
        {"IntL", [](IFont* f) { f->DrawIntL(-2147483647 - 1, 0, 0); }, 11},
        {"IntR", [](IFont* f) { f->DrawIntR(INT_MAX, 400, 0); }, 10},
        {"Float", [](IFont* f) { f->DrawFloat(3.14159f, 0, 0); }, 4},
        {"FloatNegative", [](IFont* f) { f->DrawFloat(-0.005f, 0, 0); }, 5},
        // Longer than the buffer: cut, never written past it.
        {"FloatHuge", [](IFont* f) { f->DrawFloat(FLT_MAX, 0, 0); }, 31},
        {"FloatHugeNegative", [](IFont* f) { f->DrawFloat(-1e30f, 0, 0); }, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gfx.calls.clear();
        font->DrawBegin();
        c.draw(font);
        font->DrawEnd();
        EXPECT_EQ(Quads().size(), c.quads);
    }
    // "3.14": '3' is cell 19, '.' cell 14.
    gfx.calls.clear();
    font->DrawBegin();
    font->DrawFloat(3.14159f, 0, 0);
    font->DrawEnd();
    const std::vector<Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].s0, 3 / 16.0f);
    EXPECT_EQ(quads[0].t0, 1 / 6.0f);
    EXPECT_EQ(quads[1].s0, 14 / 16.0f);
    EXPECT_EQ(quads[1].t0, 0);
    // The minus sign counts as a character: three cells of 32.
    EXPECT_EQ(font->GetIntWidth(-42), 3 * 32);
}

TEST_F(FontTest, BeginOpensOneQuadListAndEndClosesIt) {
    for (int blend : {0, 1}) {
        SCOPED_TRACE(blend);
        Fixed(MakeFontDesc("xmasfont", "", 32, 32, 16, 6, 32, blend));
        font->DrawBegin();
        font->DrawString("AB", 0, 0);
        font->DrawString("C", 0, 40);
        font->DrawEnd();
        // The stub numbers textures from 101 in load order, so the second pass, which loads
        // another texture, binds 102.
        std::vector<GfxCall> head = {{"Begin2D", {}},
                                     {"Bind", {float(gfx.textures.loads.size() + 100)}}};
        if (blend) {
            head.push_back({"Enable", {GFX_BLEND}});
            head.push_back({"SetBlendFunc", {GFX_SRC_ALPHA, GFX_ONE_MINUS_SRC_ALPHA}});
        }
        head.push_back({"Disable", {GFX_DEPTH_TEST}});
        head.push_back({"Begin", {GFX_QUADS}});
        // Both strings share one quad list: three glyphs at eight calls each, two per corner, and
        // one End.
        ASSERT_EQ(gfx.calls.size(), head.size() + 3 * 8 + 1);
        EXPECT_EQ(std::vector<GfxCall>(gfx.calls.begin(), gfx.calls.begin() + head.size()), head);
        EXPECT_EQ(gfx.calls.back(), (GfxCall{"End", {}}));
        fonts.ReleaseFont(&font);
    }
}

TEST_F(FontTest, DrawingOutsideBeginEndLogsAndDrawsNothing) {
    Fixed(kFixed16x6);
    const struct {
        std::function<void(IFont*)> draw;
        const char* line;
    } cases[] = {
        {[](IFont* f) { f->DrawFloat(1, 0, 0); },
         "CFont::DrawFloat - FAILED - DrawBegin not called"},
        {[](IFont* f) { f->DrawIntL(1, 0, 0); }, "CFont::DrawIntL - FAILED - DrawBegin not called"},
        {[](IFont* f) { f->DrawIntR(1, 0, 0); }, "CFont::DrawIntR - FAILED - DrawBegin not called"},
        {[](IFont* f) { f->DrawString("A", 0, 0); },
         "CFont::DrawString - FAILED - DrawBegin not called"},
        {[](IFont* f) { f->DrawStringR("A", 0, 0); },
         "CFont::DrawStringR - FAILED - DrawBegin not called"},
    };
    // Also after a finished block.
    font->DrawBegin();
    // Closing a block must put the font back into the state where drawing is refused.
    font->DrawEnd();
    for (const auto& c : cases) {
        log.lines.clear();
        gfx.calls.clear();
        c.draw(font);
        // Exactly one line is expected, so a method has to report under its own name without a
        // second report from another draw method.
        EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
        EXPECT_TRUE(gfx.calls.empty());
    }
}

TEST_F(FontTest, DescriptorNamesAlwaysEnd) {
    FontDesc desc = MakeFontDesc("", "", 32, 32, 16, 6, 32, 0);
    // Fills both names to the last byte, leaving no terminating zero, so the font has to stop
    // reading by itself. The texture name comes out 254 characters long and the metrics name 256.
    std::memset(desc.texture, 'a', sizeof desc.texture);
    std::memset(desc.metrics, 'b', sizeof desc.metrics);
    font = fonts.CreateFont(&desc);
    ASSERT_EQ(gfx.textures.loads.size(), 1u);
    EXPECT_EQ(gfx.textures.loads[0], std::string(254, 'a'));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "CFont::Init " + std::string(254, 'a'));
    EXPECT_EQ(log.lines[1],
              "CFont::Init Load font info data FAILED, filename: " + std::string(256, 'b'));
}

TEST_F(FontTest, GridWithoutCellsIsAnEmptyFont) {
    metrics.records[0] = {1, 1, 1, 1};
    ASSERT_TRUE(metrics.Write(dir.File("font.dat")));
    const FontDesc descs[] = {
        MakeFontDesc("f", "font.dat", 32, 32, 0, 6, 32, 1),
        MakeFontDesc("f", "font.dat", 32, 32, 16, 0, 32, 1),
        MakeFontDesc("f", "", 32, 32, 0, 0, 32, 1),
        MakeFontDesc("f", "", 32, 32, -16, -6, 32, 1),
        MakeFontDesc("f", "font.dat", 0, 0, 16, 6, 32, 1),
    };
    for (const FontDesc& desc : descs) {
        SCOPED_TRACE(testing::Message()
                     << desc.columns << " x " << desc.rows << ", cell " << desc.cellWidth);
        font = fonts.CreateFont(&desc);
        ASSERT_NE(font, nullptr);
        const bool hasCells = desc.columns > 0 && desc.rows > 0;
        // The count depends on the grid alone: the font with cells of size 0 still gives three
        // quads, while one without columns or rows gives none.
        EXPECT_EQ(Draw("  A", 0, 0).size(), hasCells ? 3u : 0u);
        // With a cell size of 0 there is no ratio to scale by, and the measured width below must
        // come out as 0 although record 0 has an advance of 3.
        font->SetBaseSize(50, 50);
        if (desc.metrics[0]) {
            EXPECT_EQ(font->GetTextWidth("  A"), 0);
        }
        fonts.ReleaseFont(&font);
    }
}

TEST_F(FontTest, ReleaseDeletesTheTextureAndClearsThePointer) {
    Fixed(kFixed16x6);
    fonts.ReleaseFont(&font);
    EXPECT_EQ(font, nullptr);
    // 101 is the number the stub gives to the first texture loaded.
    EXPECT_EQ(gfx.textures.deleted, std::vector<uint32_t>{101});
    // A second release finds a null pointer and must not delete the texture again.
    fonts.ReleaseFont(&font);
    EXPECT_EQ(gfx.textures.deleted.size(), 1u);
    // A font whose texture did not load has nothing to delete.
    gfx.textures.refuseLoads = true;
    // The font is still created when its texture is refused, and releasing it must leave the count
    // of deletions unchanged.
    Fixed(kFixed16x6);
    fonts.ReleaseFont(&font);
    EXPECT_EQ(gfx.textures.deleted.size(), 1u);
}

} // namespace
