// The pictures of gfx.bnd: the TGA form the game's reader takes, sizes and depths, alpha that
// suits each picture's blending, sheet cells with margins, and the shapes the play needs.
#include "asset_files.h"
#include "screen_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

enum Blend { Opaque, Straight, Premultiplied };

struct PictureCase {
    const char* name;
    int width, height;
    Blend blend;
};

// Sizes are ours (powers of two); blending is the game's.
const PictureCase kPictures[] = {
    {"mousecursor", 32, 32, Straight},
    {"xmas_bkg", 1024, 1024, Opaque},
    {"twk_logo", 1024, 1024, Opaque},
    {"logga", 512, 64, Straight},
    {"10000", 512, 32, Premultiplied},
    {"10000_swe", 512, 32, Premultiplied},
    {"launch_rockets", 512, 64, Premultiplied},
    {"launch_rockets_swe", 512, 64, Premultiplied},
    {"gameover", 512, 128, Straight},
    {"raket", 64, 64, Straight},
    {"target", 64, 64, Straight},
    {"explosion", 256, 256, Straight},
    {"hit_bonus_double", 128, 32, Straight},
    {"hit_bonus_double_swe", 128, 32, Straight},
    {"hit_bonus_triple", 128, 32, Straight},
    {"hit_bonus_triple_swe", 128, 32, Straight},
    {"hit_bonus_mega", 128, 32, Straight},
    {"paket1", 128, 128, Straight},
    {"paket2", 128, 128, Straight},
    {"paket3", 128, 128, Straight},
    {"paket4", 128, 128, Straight},
    {"paket5", 128, 128, Straight},
    {"paket6", 128, 128, Straight},
    {"paket7", 128, 128, Straight},
    {"blownup1", 128, 128, Straight},
    {"blownup2", 128, 128, Straight},
    {"blownup3", 128, 128, Straight},
    {"blownup4", 128, 128, Straight},
    {"blownup5", 128, 128, Straight},
    {"blownup6", 128, 128, Straight},
    {"blownup7", 128, 128, Straight},
    {"nyttpaket", 128, 128, Straight},
    {"shield", 512, 512, Straight},
    {"rymdskepp", 256, 256, Straight},
    {"bonus_rockets", 128, 128, Straight},
    {"bonus_shield", 128, 128, Straight},
    {"bonus_paket", 128, 128, Straight},
    {"bonus_rockets_5", 128, 128, Straight},
    {"bonus_slow", 128, 128, Straight},
    {"bonus_big", 128, 128, Straight},
    {"bonus_rockets_7", 128, 128, Straight},
    {"bonus_rockets_9", 128, 128, Straight},
    {"particle", 64, 64, Straight},
    {"particle_smoke", 64, 64, Straight},
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

// Every picture is read once, from the archive as shipped.
const TgaPicture& Picture(const std::string& name) {
    static std::map<std::string, TgaPicture> cache;
    auto found = cache.find(name);
    if (found != cache.end())
        return found->second;
    MountedArchive archive(std::string(RUN_DIR) + "/gfx.bnd");
    std::vector<uint8_t> bytes;
    TgaPicture picture;
    EXPECT_TRUE(archive.Read(name + ".tga", &bytes)) << name;
    EXPECT_TRUE(DecodeTga(bytes, &picture)) << name;
    return cache[name] = picture;
}

bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

int Luma(const uint8_t* p) { return (p[0] * 3 + p[1] * 6 + p[2]) / 10; }

// Linear filtering mixes a transparent texel's colour into its visible neighbours: it must not
// be darker than all of them, or the picture gets a dark fringe.
int DarkFringes(const TgaPicture& p) {
    int fringes = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (p.At(x, y)[3] != 0)
                continue;
            int darkest = 256;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < p.width && ny < p.height &&
                        p.At(nx, ny)[3] >= 64)
                        darkest = std::min(darkest, Luma(p.At(nx, ny)));
                }
            if (darkest < 256 && Luma(p.At(x, y)) + 24 < darkest)
                ++fringes;
        }
    return fringes;
}

// Mipmaps average transparent texels far from the edge too: their colours must come from the
// picture, not be left black or white.
int ForeignColours(const TgaPicture& p) {
    int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
    for (size_t i = 0; i < p.rgba.size(); i += 4)
        if (p.rgba[i + 3] > 0)
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], (int)p.rgba[i + c]);
                high[c] = std::max(high[c], (int)p.rgba[i + c]);
            }
    int foreign = 0;
    for (size_t i = 0; i < p.rgba.size(); i += 4)
        if (p.rgba[i + 3] == 0)
            for (int c = 0; c < 3; ++c)
                foreign += p.rgba[i + c] < low[c] || p.rgba[i + c] > high[c];
    return foreign;
}

class DataPictureFile : public ::testing::TestWithParam<PictureCase> {};

TEST_P(DataPictureFile, IsAnUncompressedBottomUpTgaOfItsSize) {
    const PictureCase& c = GetParam();
    const TgaPicture& p = Picture(c.name);
    EXPECT_EQ(p.idLength, 0);
    EXPECT_EQ(p.colourMapType, 0);
    EXPECT_EQ(p.imageType, 2);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_TRUE(IsPowerOfTwo(p.width) && IsPowerOfTwo(p.height));
    EXPECT_EQ(p.depth, c.blend == Opaque ? 24 : 32);
    EXPECT_EQ(p.descriptor, c.blend == Opaque ? 0x00 : 0x08);
}

TEST_P(DataPictureFile, AlphaSuitsItsBlending) {
    const PictureCase& c = GetParam();
    const TgaPicture& p = Picture(c.name);
    ASSERT_FALSE(p.rgba.empty());
    size_t visible = 0, colourInClear = 0, colourOverAlpha = 0;
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        const uint8_t* px = &p.rgba[i];
        visible += px[3] > 0;
        if (px[3] == 0 && (px[0] | px[1] | px[2]))
            ++colourInClear;
        if (px[0] > px[3] || px[1] > px[3] || px[2] > px[3])
            ++colourOverAlpha;
    }
    EXPECT_GT(visible, 0u) << "an empty picture";
    if (c.blend == Premultiplied) {
        // Added with (ONE, ONE_MINUS_SRC_ALPHA): colour where alpha is 0 would add light.
        EXPECT_EQ(colourInClear, 0u);
        EXPECT_EQ(colourOverAlpha, 0u);
    } else if (c.blend == Straight) {
        EXPECT_EQ(DarkFringes(p), 0);
        EXPECT_EQ(ForeignColours(p), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Gfx, DataPictureFile, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             return std::string(info.param.name);
                         });

// Alpha at a point given in fractions of the picture.
int AlphaAt(const TgaPicture& p, double fx, double fy) {
    const int x = std::min(p.width - 1, (int)(fx * p.width));
    const int y = std::min(p.height - 1, (int)(fy * p.height));
    return p.At(x, y)[3];
}

// The hit area of a burst and of a bonus is a disc of the whole square: the picture must
// fill it nearly to its rim and leave the corners empty.
class DataRoundPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(DataRoundPicture, FillsItsSquareAsADisc) {
    const TgaPicture& p = Picture(GetParam());
    EXPECT_GT(AlphaAt(p, 0.5, 0.5), 200);
    for (int k = 0; k < 16; ++k) {
        const double a = k * 3.14159265358979 / 8;
        EXPECT_GT(AlphaAt(p, 0.5 + 0.43 * std::cos(a), 0.5 + 0.43 * std::sin(a)), 40)
            << "direction " << k;
    }
    for (double fx : {0.03, 0.97})
        for (double fy : {0.03, 0.97})
            EXPECT_EQ(AlphaAt(p, fx, fy), 0) << fx << "," << fy;
}

INSTANTIATE_TEST_SUITE_P(Gfx, DataRoundPicture,
                         ::testing::Values("explosion", "bonus_rockets", "bonus_shield",
                                           "bonus_paket", "bonus_rockets_5", "bonus_slow",
                                           "bonus_big", "bonus_rockets_7", "bonus_rockets_9"));

struct SheetCase {
    const char* name;
    int cellWidth, cellHeight;
    int margin;
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

class DataSheet : public ::testing::TestWithParam<SheetCase> {};

TEST_P(DataSheet, TwentyCellsWithClearMarginsAndAnEmptyFoot) {
    const SheetCase& c = GetParam();
    const TgaPicture& p = Picture(c.name);
    // The game's grid: 4 x 5 cells of (0.25, 0.1875) of the texture, rows from the top.
    ASSERT_EQ(c.cellWidth * 4, p.width);
    ASSERT_EQ(c.cellHeight * 16, p.height * 3);
    std::vector<std::vector<uint8_t>> frames;
    for (int f = 0; f < 20; ++f) {
        const int x0 = (f % 4) * c.cellWidth, y0 = (f / 4) * c.cellHeight;
        int inMargin = 0, visible = 0;
        std::vector<uint8_t> alpha;
        for (int y = 0; y < c.cellHeight; ++y)
            for (int x = 0; x < c.cellWidth; ++x) {
                const int a = p.At(x0 + x, y0 + y)[3];
                alpha.push_back((uint8_t)a);
                visible += a > 0;
                const bool margin = x < c.margin || y < c.margin || x >= c.cellWidth - c.margin ||
                                    y >= c.cellHeight - c.margin;
                inMargin += margin && a > 0;
            }
        EXPECT_EQ(inMargin, 0) << "frame " << f;
        EXPECT_GT(visible, c.cellWidth * c.cellHeight / 8) << "frame " << f;
        frames.push_back(alpha);
    }
    for (int y = 5 * c.cellHeight; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            ASSERT_EQ(p.At(x, y)[3], 0) << "below the grid at row " << y;
    // It moves: not every frame is the same picture.
    int differing = 0;
    for (int f = 1; f < 20; ++f)
        differing += frames[f] != frames[0];
    EXPECT_GT(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Gfx, DataSheet,
                         ::testing::Values(SheetCase{"shield", 128, 96, 4},
                                           SheetCase{"rymdskepp", 64, 48, 4}),
                         [](const ::testing::TestParamInfo<SheetCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DataSaucer, IsSymmetricWithItsBodyInTheHitBand) {
    // Not mirrored when it flies left; hit box 64 x 28 about the cell's centre.
    const TgaPicture& p = Picture("rymdskepp");
    for (int f = 0; f < 20; ++f) {
        const int x0 = (f % 4) * 64, y0 = (f / 4) * 48;
        int asymmetric = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 32; ++x) {
                const int a = p.At(x0 + x, y0 + y)[3], b = p.At(x0 + 63 - x, y0 + y)[3];
                asymmetric += std::abs(a - b) > 24;
                if (a >= 128) {
                    EXPECT_TRUE(y >= 10 && y < 38) << "frame " << f << " row " << y;
                }
            }
        EXPECT_LT(asymmetric, 16) << "frame " << f;
    }
}

TEST(DataRocket, IsSlimWithItsNoseAtTheTop) {
    const TgaPicture& p = Picture("raket");
    int top = p.height, bottom = -1, widest = 0;
    double noseX = 0;
    for (int y = 0; y < p.height; ++y) {
        int left = p.width, right = -1;
        for (int x = 0; x < p.width; ++x)
            if (p.At(x, y)[3] >= 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        if (right < 0)
            continue;
        if (top == p.height)
            noseX = (left + right) / 2.0;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        // Standing rockets overlap 10 px apart at 32: the hull above the fins is slim.
        if (y < p.height * 5 / 8)
            widest = std::max(widest, right - left + 1);
    }
    EXPECT_LT(top, p.height / 8);
    EXPECT_GT(bottom, p.height * 3 / 4);
    EXPECT_NEAR(noseX, p.width / 2.0, p.width / 16.0);
    EXPECT_LE(widest, p.width * 10 / 32);
}

TEST(DataPackages, LeaveAMarginForTheirNeighbours) {
    // Neighbours stand 10 px apart in the field and touch in the tally.
    for (int k = 1; k <= 7; ++k)
        for (const std::string prefix : {"paket", "blownup"}) {
            const TgaPicture& p = Picture(prefix + std::to_string(k));
            const int margin = p.width * 2 / 80; // two screen pixels of 80
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x)
                    if (x < margin || x >= p.width - margin || y < margin) {
                        ASSERT_EQ(p.At(x, y)[3], 0) << prefix << k << " at " << x << "," << y;
                    }
        }
}

TEST(DataPackages, WrecksLieLowWhereTheSmokeRises) {
    // Smoke rises from 10 px below the centre: the rubble's weight sits in rows 50..64 of 80.
    for (int k = 1; k <= 7; ++k) {
        const TgaPicture& p = Picture("blownup" + std::to_string(k));
        double weight = 0, sum = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                weight += p.At(x, y)[3];
                sum += p.At(x, y)[3] * (y + 0.5);
            }
        ASSERT_GT(weight, 0);
        const double row = sum / weight / p.height * 80;
        EXPECT_GE(row, 50) << k;
        EXPECT_LE(row, 66) << k;
    }
}

TEST(DataCursor, MarksItsCentreAndIsSymmetric) {
    const TgaPicture& p = Picture("mousecursor");
    // The hot spot is offset (16, 16) of a 32-pixel square: the corner of texels 15 and 16.
    for (int y = 15; y <= 16; ++y)
        for (int x = 15; x <= 16; ++x)
            EXPECT_EQ(p.At(x, y)[3], 255);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) {
            EXPECT_NEAR(p.At(x, y)[3], p.At(31 - x, y)[3], 8) << x << "," << y;
            EXPECT_NEAR(p.At(y, x)[3], p.At(y, 31 - x)[3], 8) << y << "," << x;
        }
}

TEST(DataParticles, AreWhiteBlobsFadingToTheirRim) {
    for (const char* name : {"particle", "particle_smoke"}) {
        const TgaPicture& p = Picture(name);
        EXPECT_GT(AlphaAt(p, 0.5, 0.5), 150) << name;
        EXPECT_EQ(AlphaAt(p, 0.0, 0.0), 0) << name;
        EXPECT_EQ(AlphaAt(p, 0.5, 0.0), 0) << name;
        for (size_t i = 0; i < p.rgba.size(); i += 4)
            if (p.rgba[i + 3] > 0 && std::string(name) == "particle") {
                ASSERT_GE(std::min({p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]}), 250);
            }
    }
    // The additive blob falls off smoothly from its centre.
    const TgaPicture& p = Picture("particle");
    for (int x = p.width / 2; x + 1 < p.width; ++x)
        EXPECT_GE(p.At(x, p.height / 2)[3], p.At(x + 1, p.height / 2)[3]);
}

// Mean luma of the background over a part of the 800 x 600 field.
double FieldLuma(const TgaPicture& p, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0 * p.height / 600; y < y1 * p.height / 600; ++y)
        for (int x = x0 * p.width / 800; x < x1 * p.width / 800; ++x, ++n)
            sum += Luma(p.At(x, y));
    return n ? sum / n : 0;
}

// The grey levels of a field rectangle: their mean, spread (standard deviation) and brightest.
struct Greys {
    double mean = 0, spread = 0;
    int brightest = 0;
};

Greys FieldGreys(const TgaPicture& p, int x0, int y0, int x1, int y1) {
    double sum = 0, squares = 0;
    int n = 0;
    Greys g;
    for (int y = y0 * p.height / 600; y < y1 * p.height / 600; ++y)
        for (int x = x0 * p.width / 800; x < x1 * p.width / 800; ++x, ++n) {
            const int luma = Luma(p.At(x, y));
            sum += luma;
            squares += (double)luma * luma;
            g.brightest = std::max(g.brightest, luma);
        }
    if (n > 0) {
        g.mean = sum / n;
        g.spread = std::sqrt(std::max(0.0, squares / n - g.mean * g.mean));
    }
    return g;
}

// Where one menu item's text stands on the 800 x 600 field: centred at the game's 50 px.
struct MenuLine {
    std::string text;
    int x0, y0, x1, y1;
};

void AddMenuLines(std::vector<MenuLine>* lines, const std::vector<FontRecord>& metrics,
                  const MenuLayout& layout, const char* const* texts) {
    for (int i = 0; i < layout.itemCount; ++i) {
        const int width = TextWidth(metrics, texts[i], 50);
        const int top = int(layout.centres[i]) - 25;
        lines->push_back({texts[i], (800 - width) / 2, top, (800 - width) / 2 + width, top + 50});
    }
}

// Every menu line of every screen in both languages, from the game's own tables.
std::vector<MenuLine> MenuLines() {
    MountedArchive archive(std::string(RUN_DIR) + "/gfx.bnd");
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(archive.Read("xmasfontdata.dat", &bytes));
    const std::vector<FontRecord> metrics = DecodeMetrics(bytes);
    std::vector<MenuLine> lines;
    AddMenuLines(&lines, metrics, g_languageMenuLayout, g_chooseLanguageTexts + 1);
    for (int l = 0; l < 2; ++l) {
        AddMenuLines(&lines, metrics, g_mainMenuLayout, g_mainMenuTexts + l * MAIN_MENU_ITEMS);
        AddMenuLines(&lines, metrics, g_escapeMenuLayout,
                     g_escapeMenuTexts + l * ESCAPE_MENU_ITEMS);
        const ScreenLine* online = g_onlineHighscoreLines + l * ONLINE_LINE_COUNT;
        const char* const buttons[2] = {online[ONLINE_BUTTON_VIEW_LIST].text,
                                        online[ONLINE_BUTTON_MAIN_MENU].text};
        AddMenuLines(&lines, metrics, g_onlineButtonsLayout, buttons);
    }
    return lines;
}

TEST(DataBackground, KeepsEveryMenuLineOnCalmSky) {
    // Menu lines stand here, light on dark: no roof, steeple, hill crest or snowflake may show
    // through them. The sky's own gradient spreads the greys by about 5.5 over a line.
    const std::vector<MenuLine> lines = MenuLines();
    ASSERT_FALSE(lines.empty());
    for (const MenuLine& line : lines) {
        const Greys menu = FieldGreys(Picture("xmas_bkg"), line.x0, line.y0, line.x1, line.y1);
        const std::string where = "\"" + line.text + "\" at x " + std::to_string(line.x0) + " to " +
                                  std::to_string(line.x1) + ", y " + std::to_string(line.y0) +
                                  " to " + std::to_string(line.y1);
        EXPECT_LT(menu.mean, 28) << where << ": spread " << menu.spread << ", brightest "
                                 << menu.brightest;
        EXPECT_LT(menu.spread, 8) << where;
        EXPECT_LT(menu.brightest, 60) << where;
    }
}

TEST(DataBackground, KeepsTheMiddleDarkAndPaintsGroundAndLaunchPads) {
    const TgaPicture& p = Picture("xmas_bkg");
    // Light text stands on the middle of the field.
    EXPECT_LT(FieldLuma(p, 100, 60, 700, 440), 60);
    // Snow under the packages, whose bottoms stand at y 579.
    const double ground = FieldLuma(p, 150, 585, 650, 600);
    EXPECT_GT(ground, 150);
    // Something other than snow under each rocket cluster: the pads.
    for (int centre : {45, 755})
        EXPECT_LT(FieldLuma(p, centre - 30, 572, centre + 30, 588), ground - 40) << centre;
}

} // namespace
