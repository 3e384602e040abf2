// The game font: glyphs rendered with FreeType outlines through cairo into one grid.
#include "game_font.h"

#include "file_util.h"
#include "font_face.h"
#include "recipe.h"
#include "tga_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Draws the characters of the recipe's ranges into a 16 by 16 grid of 32 pixel cells, placed by
// character code, and measures the rendered ink for the metrics. BuildGameFont reads the recipe,
// sizes the font by the height of 'H', then fits, colours and places each glyph through GlyphPath,
// FitVertically and DrawGlyph. A second pass scans the finished texture, so it has to run after
// the drawing. MakeGameFont writes both results to disk.
const int kCell = 32;
const int kGrid = 16;

struct FontRecipe {
    std::string file;
    double capHeight = 18; // pixels from the baseline to the top of 'H', outline excluded
    double baseline = 26;  // cell row of the baseline
    double squeeze = 1.0;  // horizontal scale of the outlines
    double top[4] = {1, 1, 1, 1};
    double bottom[4] = {1, 1, 1, 1};
    double outline[4] = {0, 0, 0, 1};
    double outlineWidth = 1;
    double snow[4] = {1, 1, 1, 1};
    double snowDepth = 0; // snow lying on the glyph's upward faces, this thick
    // Goes into the metrics of each drawn glyph as the gap to the next one; space is the whole
    // advance of the two blank codes.
    int after = 0;
    int space = 8;
    int firstRow = 2, lastRow = 30; // where ink may go
    std::vector<std::pair<int, int>> ranges;
};

// A key left out keeps its default and a repeated key overrides the earlier one, except range,
// which adds up. A key with the wrong number of words falls through to the last branch and is
// reported as unreadable.
bool ReadFontRecipe(const std::string& path, FontRecipe* r) {
    std::vector<RecipeLine> lines;
    if (!ReadRecipe(path, &lines))
        return false;
    for (const RecipeLine& line : lines) {
        RecipeArgs args(path, line, 0);
        const std::string& key = line.words[0];
        if (line.words.size() < 2) {
            args.Fail("'" + key + "' needs a value");
            return false;
        }
        const std::string& v = line.words[1];
        bool good = true;
        if (key == "font")
            r->file = v;
        else if (key == "cap_height")
            r->capHeight = std::atof(v.c_str());
        else if (key == "baseline")
            r->baseline = std::atof(v.c_str());
        else if (key == "squeeze")
            r->squeeze = std::atof(v.c_str());
        else if (key == "top")
            good = ParseColour(v, r->top);
        else if (key == "bottom")
            good = ParseColour(v, r->bottom);
        else if (key == "outline" && line.words.size() == 3) {
            good = ParseColour(v, r->outline);
            r->outlineWidth = std::atof(line.words[2].c_str());
        } else if (key == "snow" && line.words.size() == 3) {
            good = ParseColour(v, r->snow);
            r->snowDepth = std::atof(line.words[2].c_str());
        } else if (key == "after")
            r->after = std::atoi(v.c_str());
        else if (key == "space")
            r->space = std::atoi(v.c_str());
        else if (key == "ink_rows" && line.words.size() == 3) {
            r->firstRow = std::atoi(v.c_str());
            r->lastRow = std::atoi(line.words[2].c_str());
        } else if (key == "range" && line.words.size() == 3)
            r->ranges.push_back({std::atoi(v.c_str()), std::atoi(line.words[2].c_str())});
        else
            good = false;
        if (!good) {
            args.Fail("cannot read '" + key + "'");
            return false;
        }
    }
    if (r->file.empty() || r->ranges.empty()) {
        std::fprintf(stderr, "%s: needs a font and at least one range\n", path.c_str());
        return false;
    }
    return true;
}

// The glyph's outline path with its origin at (0, 0), at a size giving the cap height.
void GlyphPath(cairo_t* cr, FT_Face face, int code, double size, double squeeze) {
    cairo_glyph_t g;
    g.index = FT_Get_Char_Index(face, (FT_ULong)code);
    g.x = 0;
    g.y = 0;
    cairo_matrix_t m;
    // The squeeze scales x alone, so narrowing a glyph leaves its height as it was.
    cairo_matrix_init_scale(&m, size * squeeze, size);
    cairo_set_font_matrix(cr, &m);
    cairo_new_path(cr);
    cairo_glyph_path(cr, &g, 1);
}

// Squeezes only what rises above the capitals (accents) or falls below the baseline
// (descenders) when it would leave the rows the cell allows; the rest keeps its shape.
void FitVertically(cairo_path_t* path, double cap, double minY, double maxY) {
    // The baseline is 0 and y grows downwards, so capitals reach up to -cap. Curve control points
    // are counted too; a curve never leaves the hull of its points, so fitting them fits the ink.
    double top = 0, bottom = 0;
    // An element's length counts its header, so its points start at index 1, and a close-path
    // element has none.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length)
        for (int j = 1; j < path->data[i].header.length; ++j) {
            top = std::min(top, path->data[i + j].point.y);
            bottom = std::max(bottom, path->data[i + j].point.y);
        }
    // With the default rows and outline, cap is 18 and minY is -22.95. An accent reaching -27
    // gives -4.95 / -9 = 0.55, and its top moves to -18 - 9 * 0.55 = -22.95. The second test keeps
    // the divisor from being zero.
    const double above = top < minY && top < -cap ? (minY + cap) / (top + cap) : 1.0;
    const double below = bottom > maxY ? maxY / bottom : 1.0;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length)
        for (int j = 1; j < path->data[i].header.length; ++j) {
            double& y = path->data[i + j].point.y;
            if (y < -cap)
                y = -cap + (y + cap) * above;
            else if (y > 0)
                y *= below;
        }
}

void DrawGlyph(cairo_t* cr, const FontRecipe& r, double cap, cairo_path_t* path) {
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, r.outline[0], r.outline[1], r.outline[2], r.outline[3]);
    // The stroke straddles the path and the fill then covers its inner half, so twice the width
    // leaves outlineWidth showing outside.
    cairo_set_line_width(cr, r.outlineWidth * 2);
    cairo_stroke(cr);
    // Stroking and filling both clear the current path, so it is appended again before each use.
    cairo_append_path(cr, path);
    // The colours run from the capitals' top to the baseline; accents above take the top colour
    // and descenders the bottom one.
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, -cap, 0, 0);
    cairo_pattern_add_color_stop_rgba(fill, 0, r.top[0], r.top[1], r.top[2], r.top[3]);
    cairo_pattern_add_color_stop_rgba(fill, 1, r.bottom[0], r.bottom[1], r.bottom[2], r.bottom[3]);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    if (r.snowDepth > 0) {
        // The glyph less itself lowered by the depth: what faces up.
        cairo_push_group(cr);
        cairo_append_path(cr, path);
        // Opaque inside the group, so that the snow's own alpha is applied just once, when the
        // group is painted.
        cairo_set_source_rgba(cr, r.snow[0], r.snow[1], r.snow[2], 1);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        cairo_translate(cr, 0, r.snowDepth);
        cairo_append_path(cr, path);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, r.snow[3]);
    }
}

} // namespace

bool BuildGameFont(const std::string& recipePath, const std::string& fontDir, GameFont* font) {
    FontRecipe r;
    if (!ReadFontRecipe(recipePath, &r))
        return false;
    FontFace face;
    if (!face.Open(fontDir + "/" + r.file))
        return false;

    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCell * kGrid, kCell * kGrid);
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_face(cr, face.cairo());
    SetPlainFontOptions(cr);

    GlyphPath(cr, face.face(), 'H', 100, 1);
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    // The 'H' is measured at size 100, where y1 is negative because it lies above the baseline. A
    // y1 of -73 and a cap height of 18 give 1800 / 73, about 24.7.
    const double size = r.capHeight * 100 / -y1;

    std::vector<bool> drawn(256, false);
    for (const auto& range : r.ranges)
        for (int code = range.first; code <= range.second && code < 256; ++code) {
            // Blank codes have no ink to draw, and index 0 is FreeType's mark for a character the
            // font lacks; without this test each such cell would show the missing-glyph box.
            if (code == ' ' || code == 0xA0 || FT_Get_Char_Index(face.face(), code) == 0)
                continue;
            GlyphPath(cr, face.face(), code, size, r.squeeze);
            cairo_path_extents(cr, &x1, &y1, &x2, &y2);
            if (x2 <= x1)
                continue; // a blank glyph
            // Wide glyphs are narrowed to keep one clear column on each side of the cell.
            const double room = kCell - 4 - 2 * r.outlineWidth;
            // With an outline of 1 the room is 32 - 4 - 2 = 26 pixels, so a glyph 32.5 wide is
            // narrowed by 0.8.
            const double narrow = x2 - x1 > room ? room / (x2 - x1) : 1.0;
            GlyphPath(cr, face.face(), code, size, r.squeeze * narrow);
            cairo_path_t* path = cairo_copy_path(cr);
            // The outline adds its width beyond the path, and the small extra keeps antialiasing
            // out of the next row. The lower limit uses lastRow + 1 because a row's ink may reach
            // its bottom edge.
            const double margin = r.outlineWidth + 0.05;
            FitVertically(path, r.capHeight, r.firstRow - r.baseline + margin,
                          r.lastRow + 1 - r.baseline - margin);
            cairo_new_path(cr);
            cairo_append_path(cr, path);
            // Narrowing moves the left edge, so x1 must be measured anew before it is used to
            // place the glyph.
            cairo_path_extents(cr, &x1, &y1, &x2, &y2);
            cairo_new_path(cr);
            const int cx = (code % kGrid) * kCell, cy = (code / kGrid) * kCell;
            cairo_save(cr);
            // The outermost ring of pixels in each cell stays clear, so no glyph reaches into its
            // neighbour's cell.
            cairo_rectangle(cr, cx + 1, cy + 1, kCell - 2, kCell - 2);
            cairo_clip(cr);
            // Ink starts in the cell's second column, so the glyph's quad starts at its first.
            cairo_translate(cr, cx + 1 + r.outlineWidth - x1, cy + r.baseline);
            DrawGlyph(cr, r, r.capHeight, path);
            cairo_restore(cr);
            cairo_path_destroy(path);
            drawn[code] = true;
        }
    cairo_destroy(cr);
    font->texture = ImageFromSurface(surface);
    cairo_surface_destroy(surface);

    // The metrics come from the ink as rendered, so they cannot disagree with the texture.
    font->metrics.assign(256, GlyphMetrics());
    for (int code = 0; code < 256; ++code) {
        GlyphMetrics& m = font->metrics[code];
        const int cx = (code % kGrid) * kCell, cy = (code / kGrid) * kCell;
        m.x = (int16_t)cx;
        if (code == ' ' || code == 0xA0) {
            m.after = (int16_t)r.space;
            continue;
        }
        if (!drawn[code])
            continue;
        // The limits start inverted, so right stays -1 when the cell holds no ink.
        int left = kCell, right = -1, top = kCell, bottom = -1;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                if (font->texture.At(cx + x, cy + y)[3] > 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right < 0)
            continue;
        // Stops the build when ink leaves the allowed rows or touches the cell's first or last
        // column.
        if (top < r.firstRow || bottom > r.lastRow || left < 1 || right > kCell - 2) {
            std::fprintf(stderr, "glyph %d has ink in rows %d..%d, columns %d..%d\n", code, top,
                         bottom, left, right);
            return false;
        }
        // The quad takes one clear column on each side of the ink. Ink in columns 1 to 12 gives
        // before = 0 and width = 14, so the quad covers columns 0 to 13.
        m.before = (int16_t)(left - 1);
        m.width = (int16_t)(right - left + 1 + 2);
        m.after = (int16_t)r.after;
    }
    // Cairo draws with premultiplied colour; the scan above reads alpha alone, so converting
    // afterwards does not affect the metrics.
    Unpremultiply(&font->texture);
    FillTransparentColour(&font->texture);
    return true;
}

// Eight bytes per glyph, 2048 for the full table, which is the size and field order that the
// contact sheet's Load expects.
std::vector<uint8_t> EncodeMetrics(const std::vector<GlyphMetrics>& metrics) {
    std::vector<uint8_t> out;
    for (const GlyphMetrics& m : metrics) {
        PutU16(&out, (uint16_t)m.x);
        PutU16(&out, (uint16_t)m.before);
        PutU16(&out, (uint16_t)m.width);
        PutU16(&out, (uint16_t)m.after);
    }
    return out;
}

bool MakeGameFont(const std::string& assetsDir, const std::string& fontDir,
                  const std::string& outDir) {
    GameFont font;
    if (!BuildGameFont(assetsDir + "/font/font.txt", fontDir, &font))
        return false;
    // The metrics are written only if the texture was.
    return WriteTga(outDir + "/xmasfont.tga", font.texture, true) &&
           WriteWholeFile(outDir + "/xmasfontdata.dat", EncodeMetrics(font.metrics));
}
