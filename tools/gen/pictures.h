// The pictures: recipes read from the picture list, each a stack of SVG and text layers
// rendered with librsvg and cairo into one TGA (or a sheet of animation frames).
#pragma once

#include "text_art.h"

#include <string>
#include <vector>

enum class PictureMode { Opaque, Straight, Premultiplied };

// A number that changes over a sheet's frames and replaces "{{name}}" in its SVG sources.
struct FrameParam {
    std::string name;
    std::string kind; // linear a..b, wave between a and b, pulse: b for a duty share, else a
    double a = 0, b = 1, phase = 0, cycles = 1, duty = 0.5;
    double ValueAt(int frame, int frames) const;
};

struct PictureLayer {
    std::string svg; // a file beside the list; empty for a text layer
    std::string text;
    std::string font;
    double box[4] = {0, 0, 0, 0};
    TextStyle style;
};

struct PictureRecipe {
    std::string name;
    int texWidth = 0, texHeight = 0;
    PictureMode mode = PictureMode::Straight;
    double screenWidth = 0, screenHeight = 0; // one frame as the game draws it
    int columns = 1, rows = 1, cellWidth = 0, cellHeight = 0, frames = 1, margin = 0;
    std::vector<PictureLayer> layers;
    std::vector<FrameParam> params;
};

bool LoadPictureRecipes(const std::string& path, std::vector<PictureRecipe>* recipes);
// Renders every recipe of assetsDir/pictures/pictures.txt into outDir/<name>.tga.
bool MakePictures(const std::string& assetsDir, const std::string& fontDir,
                  const std::string& outDir);
