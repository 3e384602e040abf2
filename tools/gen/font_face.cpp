// A font file opened with FreeType and handed to cairo.
#include "font_face.h"

#include <cairo-ft.h>

#include <cstdio>

namespace {

// Opens a font with FreeType, wraps it in a cairo face and passes the FreeType objects on to that
// face. Once Open has attached them, ReleaseFreeType frees them when cairo drops the face for
// good; if Open fails before the cairo face exists, FontFace's destructor frees them itself.
cairo_user_data_key_t g_faceKey;

struct FreeTypeHold {
    FT_Library library;
    FT_Face face;
};

// Cairo may keep the face in its caches after we let go, so FreeType's objects live until
// cairo finalises it.
void ReleaseFreeType(void* data) {
    FreeTypeHold* hold = (FreeTypeHold*)data;
    // The face goes first, because closing the library also destroys the faces still open in it.
    FT_Done_Face(hold->face);
    FT_Done_FreeType(hold->library);
    delete hold;
}

} // namespace

FontFace::~FontFace() {
    // This gives up our reference only; freeing face_ or library_ here as well would free them
    // twice.
    if (cairo_) {
        cairo_font_face_destroy(cairo_);
    } else {
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }
}

bool FontFace::Open(const std::string& path) {
    if (FT_Init_FreeType(&library_) != 0) {
        std::fprintf(stderr, "FreeType does not start\n");
        return false;
    }
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
        std::fprintf(stderr, "cannot open font %s\n", path.c_str());
        return false;
    }
    cairo_ = cairo_ft_font_face_create_for_ft_face(face_, FT_LOAD_NO_HINTING);
    // Cairo tells user data apart by the key's address, so g_faceKey needs no contents.
    if (cairo_font_face_set_user_data(cairo_, &g_faceKey, new FreeTypeHold{library_, face_},
                                      ReleaseFreeType) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot hand font %s to cairo\n", path.c_str());
        return false;
    }
    return cairo_font_face_status(cairo_) == CAIRO_STATUS_SUCCESS;
}

void SetPlainFontOptions(cairo_t* cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}
