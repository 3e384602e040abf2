// The review sheet: pictures at their sizes, mock screens and texts, as one PNG.
#include "contact_sheet.h"

#include "file_util.h"
#include "font_face.h"
#include "pictures.h"
#include "tga_file.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace {

// Paints the generated pictures and the game font into one PNG: five mock screens and the logo in
// two columns by three rows, then a shelf of labelled tiles. Sheet loads the pictures as cairo
// surfaces keyed by recipe name, and the screen functions and the tile loop draw through it by
// that name. Load has to succeed first, since the lookups use at(), which throws on an unknown
// name. The screen functions work in 800 by 600 field coordinates, and Screen moves and clips them
// into place.
const double kPi = 3.14159265358979323846;

// Copying a Texture copies the bare pointer without adding a reference, so the entry in Sheet's
// map is the one owner.
struct Texture {
    cairo_surface_t* surface = nullptr; // premultiplied
    int width = 0, height = 0;
};

// Hand it around by reference: a copy would hold the same surface pointers, and the destructor
// destroys them.
class Sheet {
public:
    ~Sheet() {
        for (auto& t : textures_)
            cairo_surface_destroy(t.second.surface);
    }

    // Stops at the first file that cannot be read; what was loaded until then stays in the map for
    // the destructor. The names are those of the recipes plus xmasfont, so a screen that draws a
    // new name needs a recipe for it.
    bool Load(const std::string& dir, const std::vector<PictureRecipe>& recipes) {
        for (const PictureRecipe& r : recipes) {
            Image image;
            if (!ReadTga(dir + "/" + r.name + ".tga", &image)) {
                std::fprintf(stderr, "contact sheet: cannot read %s.tga\n", r.name.c_str());
                return false;
            }
            Texture t;
            t.surface = SurfaceFromImage(image, r.mode == PictureMode::Premultiplied);
            t.width = image.width;
            t.height = image.height;
            textures_[r.name] = t;
        }
        Image font;
        if (!ReadTga(dir + "/xmasfont.tga", &font))
            return false;
        Texture t;
        t.surface = SurfaceFromImage(font, false);
        // The size is fixed at 16 cells of 32 pixels, the grid BuildGameFont draws, and Text
        // divides by the same 512.
        t.width = t.height = 512;
        textures_["xmasfont"] = t;
        std::vector<uint8_t> metrics;
        // 2048 bytes are 256 characters times four 16-bit fields, as EncodeMetrics writes them.
        if (!ReadWholeFile(dir + "/xmasfontdata.dat", &metrics) || metrics.size() != 2048)
            return false;
        // Low byte first. The cast to int16_t brings back the sign: bytes FF FF become -1, not
        // 65535.
        for (int i = 0; i < 256; ++i)
            for (int f = 0; f < 4; ++f)
                metrics_[i][f] =
                    (int16_t)(metrics[i * 8 + f * 2] | metrics[i * 8 + f * 2 + 1] << 8);
        return true;
    }

    // A sprite as the game draws it: the texture (or a sheet cell) stretched over a quad
    // centred at (x, y), turned by angle degrees, modulated by a colour.
    void Sprite(cairo_t* cr, const std::string& name, double x, double y, double w, double h,
                double angle = 0, double alpha = 1, double s0 = 0, double t0 = 0, double s1 = 1,
                double t1 = 1) {
        const Texture& t = textures_.at(name);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, angle * kPi / 180);
        // The clip is set while the axes are turned but not yet scaled, so it cuts exactly the
        // rotated quad and hides the rest of a sheet around the chosen cell.
        cairo_rectangle(cr, -w / 2, -h / 2, w, h);
        cairo_clip(cr);
        cairo_translate(cr, -w / 2, -h / 2);
        // Cairo applies the latest transform first: a texel is shifted by the cell's corner, then
        // scaled, then moved to the quad's corner. With a texture 256 wide and s from 0.25 to 0.5,
        // the cell is 64 texels, so a quad 64 wide gets scale 1.
        cairo_scale(cr, w / ((s1 - s0) * t.width), h / ((t1 - t0) * t.height));
        cairo_translate(cr, -s0 * t.width, -t0 * t.height);
        cairo_set_source_surface(cr, t.surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        // Filtering at the border repeats the edge texels instead of mixing in transparency, which
        // would fade the quad's rim.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }

    void Frame(cairo_t* cr, const std::string& name, int frame, double x, double y, double w,
               double h, double alpha = 1) {
        // Sheets have four columns, each cell a quarter wide and 0.1875 high. The integer division
        // picks the row: frame 7 is column 3, row 1, so s = 0.75 and t = 0.1875.
        const double s = (frame % 4) * 0.25, t = (frame / 4) * 0.1875;
        Sprite(cr, name, x, y, w, h, 0, alpha, s, t, s + 0.25, t + 0.1875);
    }

    // The additive particle, tinted as the emitters tint it.
    void Glow(cairo_t* cr, const std::string& name, double x, double y, double size, double r,
              double g, double b, double a, bool additive) {
        const Texture& t = textures_.at(name);
        cairo_save(cr);
        // The tint is first drawn in a group of its own, so that the operator and the alpha apply
        // once to the finished particle. Popping the group also undoes the translate and scale
        // made inside it.
        cairo_push_group(cr);
        cairo_translate(cr, x - size / 2, y - size / 2);
        cairo_scale(cr, size / t.width, size / t.height);
        cairo_set_source_rgba(cr, r, g, b, 1);
        // A mask uses the surface's alpha alone; the colour comes wholly from r, g and b.
        cairo_mask_surface(cr, t.surface, 0, 0);
        cairo_pop_group_to_source(cr);
        cairo_set_operator(cr, additive ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
        cairo_paint_with_alpha(cr, a);
        cairo_restore(cr);
    }

    // The sum is truncated once, after scaling. Fields 0, 13 and 1 at size 50 give 14 * 1.5625 =
    // 21.875, so the pen moves 21 pixels. m[0] is a texture column and stays out of the sum.
    int CharAdvance(int c, double scale) const {
        const int16_t* m = metrics_[c & 0xFF];
        return (int)((m[1] + m[2] + m[3]) * scale);
    }

    // Adds the same truncated steps by which Text moves its pen, so Centred and Right line up with
    // what is drawn. Scaling the whole sum once would drift from it by up to a pixel per
    // character.
    int TextWidth(const std::string& text, int size) const {
        int w = 0;
        for (unsigned char c : text)
            w += CharAdvance(c, size / 32.0);
        return w;
    }

    // The proportional text drawing of the engine's font, quad by quad.
    void Text(cairo_t* cr, const std::string& text, int x, int y, int size = 50) {
        const double scale = size / 32.0;
        int pen = 0;
        // The characters are single bytes, read as unsigned so that codes above 127 index the
        // table instead of turning negative.
        for (unsigned char c : text) {
            const int16_t* m = metrics_[c];
            const int x0 = x + pen + m[1];
            const int x1 = x0 + (int)(m[2] * scale);
            // A character without ink, such as a space, only moves the pen. Its empty texture span
            // would also make Sprite divide by zero.
            if (m[2] > 0) {
                // The quad takes its columns from the metrics and its row from the code: 'A' is
                // 65, so row 4 and t0 = 0.25, and its cell starts at column 32, which is 0.0625.
                const double s0 = (m[0] + m[1]) / 512.0, s1 = s0 + m[2] / 512.0;
                const double t0 = (c / 16) / 16.0;
                Sprite(cr, "xmasfont", (x0 + x1) / 2.0, y + size / 2.0, x1 - x0, size, 0, 1, s0, t0,
                       s1, t0 + 1 / 16.0);
            }
            pen += CharAdvance(c, scale);
        }
    }

    // Centres on the 800 pixel field. A text wider than that starts at a negative x and runs out
    // on both sides.
    void Centred(cairo_t* cr, const std::string& text, int y, int size = 50) {
        Text(cr, text, (800 - TextWidth(text, size)) / 2, y, size);
    }

    void Right(cairo_t* cr, const std::string& text, int right, int y, int size = 50) {
        Text(cr, text, right - TextWidth(text, size), y, size);
    }

    bool Has(const std::string& name) const { return textures_.count(name) > 0; }

private:
    std::map<std::string, Texture> textures_;
    // Indexed by character code; the fields are the cell's x in the texture, the space before, the
    // quad's width and the space after.
    int16_t metrics_[256][4] = {};
};

// The y given is the baseline, not the top as in Sheet::Text, and cairo reads the text as UTF-8
// where Sheet::Text takes one byte per character.
void Label(cairo_t* cr, const FontFace& face, const std::string& text, double x, double y,
           double size = 13) {
    cairo_save(cr);
    cairo_set_font_face(cr, face.cairo());
    SetPlainFontOptions(cr);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

void Launchers(cairo_t* cr, Sheet& s, bool withShields) {
    for (int i = 0; i < 15; ++i) {
        // Three rows of five rockets. The right launcher mirrors the left by subtracting d: the
        // first rocket has d = -25 and lands at x = 25 and x = 775.
        const int d = (i % 5) * 10 - 25, r = (i / 5 - 1) * 10;
        s.Sprite(cr, "raket", 50 + d, 550 + r, 32, 32);
        s.Sprite(cr, "raket", 750 - d, 550 + r, 32, 32);
    }
    if (withShields) {
        s.Frame(cr, "shield", 0, 45, 535, 84, 64);
        s.Frame(cr, "shield", 7, 755, 535, 84, 64);
    }
}

// Package centres, shared by Packages and GameOverScreen so that whole and broken packages stand
// in the same places.
const int kPackageX[7] = {130, 220, 309, 400, 490, 579, 669};

// The broken index counts from zero while the picture names count from one: 3 shows blownup4, and
// -1 matches none.
void Packages(cairo_t* cr, Sheet& s, int broken) {
    for (int k = 0; k < 7; ++k) {
        const std::string name = (k == broken ? "blownup" : "paket") + std::to_string(k + 1);
        s.Sprite(cr, name, kPackageX[k], 539, 80, 80);
    }
}

void TitleScreen(cairo_t* cr, Sheet& s, bool swedish) {
    s.Sprite(cr, "xmas_bkg", 400, 300, 800, 600);
    Launchers(cr, s, false);
    Packages(cr, s, -1);
    s.Sprite(cr, "logga", 400, 40, 512, 64);
    const char* names[5] = {"Velnia", "Jastu", "Orvik", "Pemm", "Holly"};
    const char* scores[5] = {"10000", "7500", "5000", "2500", "1000"};
    for (int i = 0; i < 5; ++i) {
        s.Text(cr, names[i], 100, 65 + 40 * i);
        s.Right(cr, scores[i], 600, 65 + 40 * i);
        s.Right(cr, "(0)", 700, 65 + 40 * i);
    }
    const char* en[4] = {"PLAY", "GO TO WEB", "ONLINE HIGH SCORE", "EXIT"};
    // The escapes are single-byte codes that pick a cell of the font grid: \xD6 is 214, row 13,
    // column 6. Typed as UTF-8 the letter would be two bytes and draw two cells. A hex escape also
    // swallows any hex digit that follows it.
    const char* sv[4] = {"SPELA", "BES\xD6K V\xC5R HEMSIDA", "INTERNET TOPPLISTA", "AVSLUTA"};
    for (int i = 0; i < 4; ++i)
        s.Centred(cr, swedish ? sv[i] : en[i], 280 + 50 * i);
    // The markers flank the second menu row: it starts at 330 and is 50 high, so its middle is
    // 355.
    s.Sprite(cr, "paket1", 180, 355, 30, 30);
    s.Sprite(cr, "paket1", 620, 355, 30, 30);
    s.Sprite(cr, swedish ? "10000_swe" : "10000", 400, 585, 512, 32);
}

void PlayScreen(cairo_t* cr, Sheet& s, bool swedish) {
    s.Sprite(cr, "xmas_bkg", 400, 300, 800, 600);
    // Trails first, as the emitters draw under nothing in particular.
    for (int i = 0; i < 14; ++i) {
        // Runs from 0 at the rocket to 13/14 at the far end, so the first two trails shrink and
        // fade away from their rockets. The third is built the other way round: its alpha grows
        // with f, and it ends near the rocket at (175, 397).
        const double f = i / 14.0;
        s.Glow(cr, "particle", 250 - 60 * f, 300 - 160 * f, 24 - 10 * f, 0.2, 0.9, 0.02,
               0.8 * (1 - f), true);
        s.Glow(cr, "particle", 610 + 20 * f, 250 - 170 * f, 22 - 8 * f, 0.9, 0.2, 0.2,
               0.8 * (1 - f), true);
        s.Glow(cr, "particle", 60 + 110 * f, 520 - 120 * f, 40 - 20 * f, 1, 0.65, 0, 0.8 * f, true);
    }
    Launchers(cr, s, true);
    s.Sprite(cr, "raket", 250, 300, 16, 16, 200);
    s.Sprite(cr, "raket", 610, 250, 16, 16, 173);
    s.Sprite(cr, "raket", 175, 397, 24, 24, 42);
    s.Sprite(cr, "target", 330, 240, 32, 32);
    s.Sprite(cr, "explosion", 480, 300, 120, 120, 0, 0.9);
    s.Sprite(cr, swedish ? "hit_bonus_double_swe" : "hit_bonus_double", 480, 300, 128, 32);
    s.Frame(cr, "rymdskepp", 3, 300, 120, 64, 48);
    s.Sprite(cr, "bonus_rockets", 160, 200, 48, 48);
    s.Sprite(cr, "bonus_shield", 660, 160, 48, 48);
    Packages(cr, s, 3);
    // The smoke rises from the broken package at x = 400. The product modulo 45 scatters the puffs
    // the same way on every run, between x = 380 and 424.
    for (int i = 0; i < 12; ++i)
        s.Glow(cr, "particle_smoke", 400 - 20 + (i * 37) % 45, 549 - i * 9, 20 + i % 3 * 4, 0, 0, 0,
               0.9 - i * 0.06, false);
    s.Sprite(cr, "nyttpaket", 579, 539, 70, 70, 0, 0.8);
    s.Sprite(cr, "paket1", 30, 25, 40, 40);
    s.Text(cr, "2", 50, 0);
    s.Right(cr, "12350", 790, 0);
    s.Centred(cr, swedish ? "VARNING - LITE AMMUNITION!" : "LOW AMMO WARNING", 10);
    s.Centred(cr, swedish ? "BANA 3" : "LEVEL 3", 100);
    s.Centred(cr, swedish ? "2 x PO\xC4NG" : "2 x POINTS", 170);
    s.Sprite(cr, swedish ? "launch_rockets_swe" : "launch_rockets", 400, 460, 512, 64);
    // The quad is centred 16 pixels right of and below the target, so the cursor's top left corner
    // falls on the target's centre.
    s.Sprite(cr, "mousecursor", 346, 256, 32, 32);
}

void GameOverScreen(cairo_t* cr, Sheet& s, bool swedish) {
    s.Sprite(cr, "xmas_bkg", 400, 300, 800, 600);
    Launchers(cr, s, false);
    for (int k = 0; k < 7; ++k)
        s.Sprite(cr, "blownup" + std::to_string(k + 1), kPackageX[k], 539, 80, 80);
    s.Sprite(cr, "gameover", 400, 150, 512, 128);
    s.Centred(cr, swedish ? "SKRIV IN DITT NAMN" : "ENTER YOUR NAME", 260);
    s.Centred(cr,
              swedish ? "OCH TRYCK SEN P\xC5 V\xC4NSTER MUSKNAPP"
                      : "AND THEN PRESS LEFT MOUSE BUTTON",
              300, 30);
    const std::string name = "Holly";
    const int x = (800 - s.TextWidth(name, 50)) / 2;
    s.Text(cr, name, x, 340);
    // The offset of 15 is half the marker's width, which puts its left edge where the name's last
    // advance ends.
    s.Sprite(cr, "paket1", x + s.TextWidth(name, 50) + 15, 365, 30, 30);
    s.Centred(cr, swedish ? "FORTS\xC4TT SPELA" : "RESUME GAME", 420);
    s.Centred(cr, "CHOOSE LANGUAGE / V\xC4LJ SPR\xC5K", 470);
}

// The clip keeps overhanging quads off the neighbouring screens: the title's bottom strip is
// centred at 585 and 32 high, so it would reach 601.
void Screen(cairo_t* cr, double x, double y, void (*draw)(cairo_t*, Sheet&, bool), Sheet& s,
            bool swedish) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_clip(cr);
    draw(cr, s, swedish);
    cairo_restore(cr);
}

} // namespace

bool MakeContactSheet(const std::string& assetsDir, const std::string& fontDir,
                      const std::string& looseDir, const std::string& pngPath) {
    std::vector<PictureRecipe> recipes;
    if (!LoadPictureRecipes(assetsDir + "/pictures/pictures.txt", &recipes))
        return false;
    Sheet sheet;
    if (!sheet.Load(looseDir, recipes))
        return false;
    FontFace labelFace;
    if (!labelFace.Open(fontDir + "/DejaVuSans.ttf"))
        return false;

    const int pad = 20, width = 2 * 800 + 3 * pad;
    // Tiles: each picture, and each frame of a sheet, at its screen size.
    struct Tile {
        std::string name;
        // A frame number from 0 up, -1 for a whole picture, or -2 for the extra small paket1 tile;
        // the drawing and labelling below branch on these values.
        int frame;
        double w, h;
    };
    std::vector<Tile> tiles;
    for (const PictureRecipe& r : recipes) {
        // These two fill a whole screen and are already shown at full size in the grid.
        if (r.name == "xmas_bkg" || r.name == "twk_logo")
            continue;
        for (int f = 0; f < r.frames; ++f)
            tiles.push_back({r.name, r.frames > 1 ? f : -1, r.screenWidth, r.screenHeight});
        if (r.name == "paket1")
            tiles.push_back({r.name, -2, 30, 30});
    }
    // Shelf layout.
    std::vector<std::pair<double, double>> at;
    // Starts at 1910: the third row of screens ends at 1860, and the heading has its baseline at
    // 1896.
    double x = pad, y = 3 * (600 + pad) + pad + 30, shelf = 0;
    for (const Tile& t : tiles) {
        // At least 110 wide to leave room for the label; the extra 18 in height is the label's
        // strip. The drawing loop works out the same width again, so change both together.
        const double w = std::max(t.w + 16, 110.0), h = t.h + 16 + 18;
        // A tile that would cross the right margin opens a new shelf below the tallest tile of the
        // current one. A tile 512 wide takes 528, so three fit side by side.
        if (x + w > width - pad) {
            x = pad;
            y += shelf + 8;
            shelf = 0;
        }
        at.push_back({x, y});
        x += w + 8;
        shelf = std::max(shelf, h);
    }
    // The image's height must be known before its surface can be made, which is why the layout
    // runs as a pass of its own.
    const int height = (int)(y + shelf + pad);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5); // the renderer's clear colour
    cairo_paint(cr);
    Screen(cr, pad, pad, TitleScreen, sheet, false);
    Screen(cr, 2 * pad + 800, pad, TitleScreen, sheet, true);
    Screen(cr, pad, 2 * pad + 600, PlayScreen, sheet, false);
    Screen(cr, 2 * pad + 800, 2 * pad + 600, PlayScreen, sheet, true);
    Screen(cr, pad, 3 * pad + 1200, GameOverScreen, sheet, false);
    cairo_save(cr);
    cairo_translate(cr, 2 * pad + 800, 3 * pad + 1200);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_fill(cr);
    sheet.Sprite(cr, "twk_logo", 400, 300, 800, 600);
    cairo_restore(cr);
    Label(cr, labelFace,
          "Every picture at its size on the play field's middle (sheets: every frame)", pad,
          3 * (600 + pad) + pad + 16, 16);

    for (size_t i = 0; i < tiles.size(); ++i) {
        const Tile& t = tiles[i];
        const double tx = at[i].first, ty = at[i].second;
        const double w = std::max(t.w + 16, 110.0), h = t.h + 16;
        // The background behind each tile is the field's calm middle at the same place.
        cairo_save(cr);
        cairo_rectangle(cr, tx, ty, w, h);
        cairo_clip(cr);
        // Puts the field point (300, 250) at the tile's corner. Wide tiles start further left so
        // the field still covers them: at w = 528 the first column is 272, and the last is the
        // field's right edge.
        cairo_translate(cr, tx - std::min(300.0, 800 - w), ty - 250);
        sheet.Sprite(cr, "xmas_bkg", 400, 300, 800, 600);
        cairo_restore(cr);
        if (t.frame >= 0)
            sheet.Frame(cr, t.name, t.frame, tx + w / 2, ty + h / 2, t.w, t.h);
        else
            sheet.Sprite(cr, t.name, tx + w / 2, ty + h / 2, t.w, t.h);
        std::string label = t.name;
        if (t.frame >= 0)
            label += " " + std::to_string(t.frame);
        if (t.frame == -2)
            label += " (marker)";
        Label(cr, labelFace, label, tx, ty + h + 13, 11);
    }
    cairo_destroy(cr);
    // The result is kept so that the surface is released whether or not the file could be written.
    const bool ok = cairo_surface_write_to_png(surface, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", pngPath.c_str());
    return ok;
}
