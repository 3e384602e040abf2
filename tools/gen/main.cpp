// The asset generator: makes the game's pictures, font, sounds and music from the sources in
// assets/, packs them into the archives and writes their check values.
#include "contact_sheet.h"
#include "effects.h"
#include "game_font.h"
#include "music.h"
#include "packing.h"
#include "pictures.h"

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void Usage() {
    std::fprintf(stderr, "usage: asset_gen pictures ASSETS FONTS OUT\n"
                         "       asset_gen font ASSETS FONTS OUT\n"
                         "       asset_gen sounds ASSETS OUT\n"
                         "       asset_gen music ASSETS OUT\n"
                         "       asset_gen pack ASSETS OUT RUN HEADER\n"
                         "       asset_gen sheet ASSETS FONTS OUT PNG\n"
                         "       asset_gen all ASSETS FONTS OUT RUN HEADER\n");
}

bool Run(int argc, char** argv) {
    if (argc < 2)
        return false;
    const std::string step = argv[1];
    if (step == "pictures" && argc == 5)
        return MakePictures(argv[2], argv[3], argv[4]);
    if (step == "font" && argc == 5)
        return MakeGameFont(argv[2], argv[3], argv[4]);
    if (step == "sounds" && argc == 4)
        return MakeSoundEffects(argv[2], argv[3]);
    if (step == "music" && argc == 4)
        return MakeMusic(argv[2], argv[3]);
    if (step == "pack" && argc == 6)
        return PackArchives(argv[2], argv[3], argv[4], argv[5]);
    if (step == "sheet" && argc == 6)
        return MakeContactSheet(argv[2], argv[3], argv[4], argv[5]);
    if (step == "all" && argc == 7)
        return MakePictures(argv[2], argv[3], argv[4]) && MakeGameFont(argv[2], argv[3], argv[4]) &&
               MakeSoundEffects(argv[2], argv[4]) && MakeMusic(argv[2], argv[4]) &&
               PackArchives(argv[2], argv[4], argv[5], argv[6]);
    Usage();
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const bool ok = Run(argc, argv);
    // Drop cairo's caches so that leak checkers see only what we forgot.
    cairo_debug_reset_static_data();
    return ok ? 0 : 1;
}
