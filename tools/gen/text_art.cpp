// Lettering inside pictures.
#include "text_art.h"

#include <algorithm>
#include <vector>

namespace {

// Turns a line of text into a cairo path and paints it as shadow, outline and gradient fill, in
// that order, so that each covers the one before. The path is built twice: first at the origin to
// measure its ink, then under a transform that places it and narrows it if needed. A copy of the
// second path serves every paint step.
void SetColour(cairo_t* cr, const double c[4]) {
    cairo_set_source_rgba(cr, c[0], c[1], c[2], c[3]);
}

// The path of the text with its pen starting at (0, 0), letters spaced by tracking.
void TextPath(cairo_t* cr, const std::string& text, double tracking, double* advance) {
    double pen = 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t len = 1;
        const unsigned char c = (unsigned char)text[i];
        // The lead byte gives a UTF-8 character's length, so that cairo gets it whole: 0xC3 takes
        // two bytes, a plain letter one.
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        const std::string one = text.substr(i, len);
        i += len;
        cairo_text_extents_t e;
        cairo_text_extents(cr, one.c_str(), &e);
        cairo_move_to(cr, pen, 0);
        cairo_text_path(cr, one.c_str());
        pen += e.x_advance + (i < text.size() ? tracking : 0);
    }
    *advance = pen;
}

} // namespace

void DrawTextInBox(cairo_t* cr, const FontFace& font, const std::string& text, const double box[4],
                   const TextStyle& style) {
    cairo_save(cr);
    cairo_set_font_face(cr, font.cairo());
    SetPlainFontOptions(cr);
    // Cap height of the face, from 'H', to size the text by its visible letters.
    cairo_set_font_size(cr, 100);
    cairo_text_extents_t h;
    cairo_text_extents(cr, "H", &h);
    // y_bearing is negative for ink above the baseline; without a usable 'H' the cap height is
    // taken as 70.
    const double capPer100 = -h.y_bearing > 1 ? -h.y_bearing : 70;
    const double size = style.size > 0 ? style.size : box[3] * 0.7 * 100 / capPer100;
    cairo_set_font_size(cr, size);
    const double cap = capPer100 * size / 100;

    cairo_new_path(cr);
    double advance = 0;
    TextPath(cr, text, style.tracking, &advance);
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_new_path(cr);
    const double inkW = x2 - x1 + 2 * style.outlineWidth;
    const double squeeze = inkW > box[2] ? box[2] / inkW : 1.0;
    const double left = box[0] + (box[2] - inkW * squeeze) * style.align;
    // Centres by cap height, so descenders don't shift the line: a box 100 high with cap 70 has
    // its baseline 85 below the top.
    const double baseline = box[1] + box[3] / 2 + cap / 2;

    cairo_translate(cr, left + (style.outlineWidth - x1) * squeeze, baseline);
    cairo_scale(cr, squeeze, 1);
    TextPath(cr, text, style.tracking, &advance);
    // Back to unsqueezed units, so that outlines keep one width all round.
    cairo_scale(cr, 1 / squeeze, 1);
    // The current path keeps its place when the scale changes, so this copy holds the narrowed
    // letters in unsqueezed units.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    if (style.shadow[3] > 0) {
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_translate(cr, style.shadowDx, style.shadowDy);
        cairo_append_path(cr, path);
        SetColour(cr, style.shadow);
        if (style.outlineWidth > 0) {
            // A stroke straddles the edge, so double width leaves outlineWidth outside the letter;
            // the final fill covers the inner half.
            cairo_set_line_width(cr, style.outlineWidth * 2);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (style.outlineWidth > 0) {
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        SetColour(cr, style.outline);
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    // The origin is now on the baseline, so the gradient runs from cap height down to it;
    // descenders keep the bottom colour.
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, -cap, 0, 0);
    cairo_pattern_add_color_stop_rgba(fill, 0, style.top[0], style.top[1], style.top[2],
                                      style.top[3]);
    cairo_pattern_add_color_stop_rgba(fill, 1, style.bottom[0], style.bottom[1], style.bottom[2],
                                      style.bottom[3]);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_path_destroy(path);
    cairo_restore(cr);
}
