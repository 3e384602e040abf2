// Lettering inside pictures: a line of text fitted into a box, with a gradient fill, an
// outline and a shadow.
#pragma once

#include "font_face.h"

#include <string>

struct TextStyle {
    double top[4] = {1, 1, 1, 1};    // fill colour at the top of the letters
    double bottom[4] = {1, 1, 1, 1}; // and at their baseline
    double outline[4] = {0, 0, 0, 1};
    double outlineWidth = 0; // beyond the letter's edge
    double shadow[4] = {0, 0, 0, 0};
    double shadowDx = 0, shadowDy = 0;
    double size = 0;     // font size; 0: from the box height
    double tracking = 0; // extra space between letters
    double align = 0.5;  // 0 left, 0.5 centre, 1 right in the box
};

// Draws text (UTF-8) centred in the box (x, y, w, h, user units) at a size that makes its
// capitals fill about 70% of the box height, narrowed when it would overflow the width.
void DrawTextInBox(cairo_t* cr, const FontFace& font, const std::string& text, const double box[4],
                   const TextStyle& style);
