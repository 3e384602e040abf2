// The game font as the program draws it, read from the run folder's archive, so that a test can
// tell from a screenshot which text a line shows: the glyphs' coverage where the font would put
// them, compared with the frame's pixels.
#pragma once

#include "archive_picture.h"
#include "program_run.h"

#include <cstdint>
#include <string>

class CScreenFontPicture {
public:
    // The texture and the glyph metrics of the game font; false when either cannot be read.
    bool Load(const std::string& archive);
    // As the engine's font measures it at the size (the game's base size is 50).
    int TextWidth(const std::string& text, int size = 50) const;
    // The left x that centres the text on the 800-pixel screen, as the screens place it.
    int CentredX(const std::string& text, int size = 50) const;
    // The font texture's colour and alpha (0 to 1) at the pixel when the text is drawn with its
    // top left at (x, y); false, with all four 0, where no glyph covers it.
    bool Texel(const std::string& text, int x, int y, int size, int px, int py,
               float rgba[4]) const;

private:
    struct Glyph {
        int x, before, width, after;
    };
    ArchivePicture m_texture;
    Glyph m_glyphs[256] = {};
};

// How well the frame shows the text at (x, y): the correlation, over the text's box and a margin
// round it, between the pixels and the glyphs blended over the box's own background. Near 1 for
// the text shown there, low for another text or none.
double TextMatch(const CFrame& frame, const CScreenFontPicture& font, const std::string& text,
                 int x, int y, int size = 50);
