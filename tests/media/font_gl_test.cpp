// Fonts drawn by the real renderer into a real OpenGL context: the pixels read back show each
// glyph's cell, size and place.
#include "font_manager.h"
#include "image_loader.h"

#include "engine_globals.h"
#include "gfx_interface.h"
#include "imageformat/disk_files.h"
#include "imageformat/tga_writer.h"
#include "media/glyph_metrics_file.h"
#include "support/test_renderer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {

// Text is drawn over a generated texture whose 256 cells each have their own colour, so a pixel
// read back tells which cell was drawn and the lit columns tell where. SetUp puts the plug-in and
// texture on disk, points the globals at the fixture's services and then opens the renderer. A
// test writes its metrics file, if it needs one, before it creates the font, then calls DrawFrame,
// and the pixel helpers read the captured frame.
const int kWidth = 800;
const int kHeight = 600;

// Cell d of the test texture is one colour, told apart from every other cell and from black.
struct Colour {
    int r, g, b;
};
// Red and green add up to 255, so no cell is black. Neighbours differ by 1 in red and green but by
// at least 7 in blue, which keeps them apart under the tolerance of 2 in Is. Cell 65 gives {65,
// 190, 135}.
Colour CellColour(int d) { return {d, 255 - d, 64 + (d * 7) % 128}; }

class FontGlTest : public ::testing::Test, protected CDiskServices {
protected:
    void SetUp() override {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        m_previous = cwd;
        ASSERT_EQ(chdir(dir.Path().c_str()), 0);
        std::filesystem::create_directories(dir.File("plugins"));
        std::filesystem::copy_file(RUN_DIR "/plugins/easel.dil", dir.File("plugins/easel.dil"));
        WriteTexture();

        g_log = &log;
        g_fileSystem = &files;
        g_engine = &engine;
        // The plug-in must already be in the plugins directory, since exactly one format is
        // expected here.
        loader.Enumerate();
        ASSERT_EQ(loader.Formats().size(), 1u);
        engine.services.images = &loader;

        // A fatal failure inside Open would otherwise end Open alone and let SetUp carry on
        // without a renderer.
        ASSERT_NO_FATAL_FAILURE(m_renderer.Open(&engine, kWidth, kHeight, "font-gl-test"));
        gfx = m_renderer.Gfx();
        g_gfx = gfx;
    }
    void TearDown() override {
        // The font goes first, because releasing it deletes its texture, which needs the renderer
        // and g_gfx.
        fonts.ReleaseFont(&font);
        m_renderer.Close();
        g_gfx = nullptr;
        g_log = nullptr;
        g_fileSystem = nullptr;
        g_engine = nullptr;
        EXPECT_EQ(chdir(m_previous.c_str()), 0);
    }

    // 16 x 16 cells of 32 pixels, every cell one colour, opaque.
    void WriteTexture() {
        const int side = 16 * 32;
        std::vector<uint8_t> rgba(size_t(side) * side * 4);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Cells are numbered row by row: pixel (40, 130) is in column 1, row 4, hence cell
                // 65.
                const Colour c = CellColour((y / 32) * 16 + x / 32);
                uint8_t* p = &rgba[(size_t(y) * side + x) * 4];
                p[0] = uint8_t(c.r);
                p[1] = uint8_t(c.g);
                p[2] = uint8_t(c.b);
                p[3] = 255;
            }
        ASSERT_TRUE(WriteBytes(dir.File("glyphs.tga"), TopDownRgba(side, side, rgba).Bytes()));
    }

    // Draws between one begin and end on black, then reads the frame back (top row first).
    void DrawFrame(const std::function<void()>& draw) {
        gfx->ClearColor(0, 0, 0, 0);
        gfx->Clear();
        font->DrawBegin();
        draw();
        font->DrawEnd();
        m_renderer.TakeFrame();
    }
    Colour At(int x, int y) const {
        const uint8_t* p = m_renderer.Pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    bool Is(int x, int y, Colour want) const {
        const Colour c = At(x, y);
        return std::abs(c.r - want.r) <= 2 && std::abs(c.g - want.g) <= 2 &&
               std::abs(c.b - want.b) <= 2;
    }
    bool IsBlack(int x, int y) const { return Is(x, y, {0, 0, 0}); }
    // The columns of row y that are not black, as [first, last] runs.
    std::vector<std::pair<int, int>> Runs(int y) const {
        // Both ends are inclusive, so {102, 132} is 31 columns wide. Glyphs that touch would merge
        // into one run, so the metrics must leave a gap between them.
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < kWidth; ++x) {
            if (IsBlack(x, y))
                continue;
            if (!runs.empty() && runs.back().second == x - 1)
                runs.back().second = x;
            else
                runs.push_back({x, x});
        }
        return runs;
    }

    CImageLoader loader;
    CFontManager fonts;
    IGfxAPI* gfx = nullptr;
    IFont* font = nullptr;
    GlyphMetricsFile metrics;

private:
    std::string m_previous;
    TestRenderer m_renderer;
};

TEST_F(FontGlTest, Latin1LettersShowTheirCells) {
    // With no metrics name the font is fixed-width, and with first character 0 the byte is the
    // cell number.
    const FontDesc desc = MakeFontDesc("glyphs", "", 32, 32, 16, 16, 0, 0);
    font = fonts.CreateFont(&desc);
    DrawFrame([&] { font->DrawString("\xC4\xC5\xD6", 100, 100); });
    for (int i = 0; i < 3; ++i) {
        const int cell = i == 0 ? 196 : i == 1 ? 197 : 214;
        SCOPED_TRACE(cell);
        for (int x : {100 + i * 32 + 2, 100 + i * 32 + 16, 100 + i * 32 + 29})
            for (int y : {102, 116, 129})
                EXPECT_TRUE(Is(x, y, CellColour(cell))) << x << ", " << y << ": " << At(x, y).r
                                                        << " " << At(x, y).g << " " << At(x, y).b;
    }
    // Three 32-pixel cells fill columns 100 to 195 and rows 100 to 131; these four pixels lie just
    // outside.
    EXPECT_TRUE(IsBlack(99, 116));
    EXPECT_TRUE(IsBlack(100 + 96, 116));
    EXPECT_TRUE(IsBlack(116, 99));
    EXPECT_TRUE(IsBlack(116, 132));
}

// A glyph with before 2, width 20, after 2 at 50 x 50 on a 32-pixel font: 31 pixels wide,
// 2 after the pen, and the next one 37 further on.
TEST_F(FontGlTest, ScaledProportionalGlyphsLandWhereTheirMetricsSay) {
    // A record holds the glyph's x in the texture, then before, width and after.
    metrics.records[int('A')] = {int16_t(('A' % 16) * 32), 2, 20, 2};
    metrics.records[int('B')] = {int16_t(('B' % 16) * 32), 5, 10, 0};
    ASSERT_TRUE(metrics.Write(dir.File("glyphs.dat")));
    const FontDesc desc = MakeFontDesc("glyphs", "glyphs.dat", 32, 32, 16, 16, 0, 1);
    font = fonts.CreateFont(&desc);
    font->SetBaseSize(50, 50);
    DrawFrame([&] { font->DrawString("AAB", 100, 200); });
    const auto runs = Runs(225);
    ASSERT_EQ(runs.size(), 3u);
    // The scale is 50 / 32 = 1.5625. The first A starts at 100 + 2, as before is not scaled, and
    // is trunc(31.25) = 31 wide. The pen moves by trunc(24 * 1.5625) = 37, which puts the second A
    // at 137 + 2.
    EXPECT_EQ(runs[0], std::make_pair(102, 132));
    EXPECT_EQ(runs[1], std::make_pair(139, 169));
    // B: before 5, width trunc(15.625) after the pen at 74.
    EXPECT_EQ(runs[2], std::make_pair(179, 193));
    EXPECT_TRUE(Is(117, 225, CellColour('A')));
    EXPECT_TRUE(Is(186, 225, CellColour('B')));
    EXPECT_TRUE(IsBlack(117, 199));
    EXPECT_TRUE(Is(117, 201, CellColour('A')));
    EXPECT_TRUE(Is(117, 248, CellColour('A')));
    EXPECT_TRUE(IsBlack(117, 250));
}

TEST_F(FontGlTest, RightAlignedNumberEndsAtX) {
    for (char c = '0'; c <= '9'; ++c)
        metrics.records[int(c)] = {int16_t((c % 16) * 32), 0, 14, 2};
    ASSERT_TRUE(metrics.Write(dir.File("glyphs.dat")));
    const FontDesc desc = MakeFontDesc("glyphs", "glyphs.dat", 32, 32, 16, 16, 0, 1);
    font = fonts.CreateFont(&desc);
    for (int size : {32, 50}) {
        SCOPED_TRACE(size);
        font->SetSize(size, size);
        DrawFrame([&] {
            font->DrawStringR("123", 790, 300);
            font->DrawIntR(123, 790, 400);
        });
        // At size 50 the advance is 25 and the glyph 21 wide, leaving 4 blank columns: the last
        // digit ends at 785 and the first starts at 715.
        const int advance = 16 * size / 32;
        const int after = advance - 14 * size / 32;
        for (int y : {310, 410}) {
            const auto runs = Runs(y);
            ASSERT_EQ(runs.size(), 3u) << y;
            EXPECT_EQ(runs[2].second, 790 - after - 1);
            EXPECT_EQ(runs[0].first, 790 - 3 * advance);
            EXPECT_TRUE(Is(runs[2].first + 3, y, CellColour('3')));
        }
    }
}

} // namespace
