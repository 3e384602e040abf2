// A font file opened with FreeType and handed to cairo, so that pictures and the game font
// are drawn from one exact file whatever fontconfig would choose.
#pragma once

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

class FontFace {
public:
    FontFace() = default;
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool Open(const std::string& path);
    cairo_font_face_t* cairo() const { return cairo_; }
    FT_Face face() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    cairo_font_face_t* cairo_ = nullptr;
};

// Unhinted, grey antialiasing, unrounded metrics: the same outlines at every size.
void SetPlainFontOptions(cairo_t* cr);
