// The pictures: SVG and text layers rendered with librsvg and cairo into TGA files.
#include "pictures.h"

#include "file_util.h"
#include "image.h"
#include "recipe.h"
#include "tga_file.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Reads the picture list into recipes and renders each of them to a TGA. LoadPictureRecipes
// attaches svg, text and param lines to the latest picture line; MakePictures then hands each
// recipe to RenderPicture, which draws the layers in list order into the sheet's cells on one
// cairo surface. SVG sources get their {{name}} marks replaced for each frame through
// FrameParam::ValueAt, while text layers take their face from a FontCache shared by all pictures.
// Last, the pixels are converted to suit the recipe's mode.
const double kPi = 3.14159265358979323846;

bool ParseSize(const std::string& text, int* w, int* h) {
    return std::sscanf(text.c_str(), "%dx%d", w, h) == 2 && *w > 0 && *h > 0;
}

// A power of two has one bit set, which v & (v - 1) clears: 64 & 63 is 0, but 96 & 95 is 64.
bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// An absent key leaves rgba as it was and counts as success, so the caller's defaults stand. A
// malformed colour is also recorded in args, which lets ParseTextLayer ignore the result and rely
// on args.ok().
bool ReadColourArg(const RecipeArgs& args, const std::string& key, double rgba[4]) {
    const std::string text = args.Text(key, "");
    if (text.empty())
        return true;
    if (!ParseColour(text, rgba)) {
        args.Fail("'" + key + "' expects #rrggbb or #rrggbbaa");
        return false;
    }
    return true;
}

bool ParseTextLayer(const std::string& file, const RecipeLine& line, PictureLayer* layer) {
    if (line.words.size() < 2) {
        std::fprintf(stderr, "%s:%d: text needs its words\n", file.c_str(), line.number);
        return false;
    }
    // Words 0 and 1 are the line's kind and the text itself. Keys are searched from word 2 on, so
    // a text that reads "box" is not taken for the key.
    RecipeArgs args(file, line, 2);
    layer->text = line.words[1];
    layer->font = args.Text("font", "");
    const std::vector<double> box = args.Numbers("box", 4, {});
    if (layer->font.empty() || box.size() != 4) {
        args.Fail("text needs a font and a box");
        return false;
    }
    for (int i = 0; i < 4; ++i)
        layer->box[i] = box[i];
    TextStyle& s = layer->style;
    ReadColourArg(args, "top", s.top);
    // The bottom colour starts as a copy of the top one, so a layer that names only "top" has the
    // same colour at both ends. This must come before "bottom" is read, or it would overwrite that
    // value.
    for (int i = 0; i < 4; ++i)
        s.bottom[i] = s.top[i];
    ReadColourArg(args, "bottom", s.bottom);
    const std::vector<std::string> outline = args.Words("outline", 2);
    if (!outline.empty()) {
        if (!ParseColour(outline[0], s.outline))
            args.Fail("outline expects a colour and a width");
        s.outlineWidth = std::atof(outline[1].c_str());
    }
    const std::vector<std::string> shadow = args.Words("shadow", 3);
    if (!shadow.empty()) {
        if (!ParseColour(shadow[0], s.shadow))
            args.Fail("shadow expects a colour and an offset");
        s.shadowDx = std::atof(shadow[1].c_str());
        s.shadowDy = std::atof(shadow[2].c_str());
    }
    s.size = args.Number("size", 0);
    s.tracking = args.Number("tracking", 0);
    s.align = args.Number("align", 0.5);
    return args.ok();
}

bool ParseParam(const std::string& file, const RecipeLine& line, FrameParam* p) {
    if (line.words.size() < 5) {
        std::fprintf(stderr, "%s:%d: param needs a name, a kind and two values\n", file.c_str(),
                     line.number);
        return false;
    }
    p->name = line.words[1];
    p->kind = line.words[2];
    p->a = std::atof(line.words[3].c_str());
    p->b = std::atof(line.words[4].c_str());
    // The two values are positional, so the keys start at word 5, as in "param glow wave 0 1
    // cycles 2".
    RecipeArgs args(file, line, 5);
    p->phase = args.Number("phase", 0);
    p->cycles = args.Number("cycles", 1);
    p->duty = args.Number("duty", 0.5);
    if (p->kind != "linear" && p->kind != "wave" && p->kind != "pulse")
        args.Fail("param kind is linear, wave or pulse");
    return args.ok();
}

bool ParsePictureLine(const std::string& file, const RecipeLine& line, PictureRecipe* r) {
    if (line.words.size() < 4) {
        std::fprintf(stderr, "%s:%d: picture needs a name, a size and a mode\n", file.c_str(),
                     line.number);
        return false;
    }
    // Problems found from here on are collected in args instead of returned at once, so one run
    // can report several for the same line.
    RecipeArgs args(file, line, 4);
    r->name = line.words[1];
    if (!ParseSize(line.words[2], &r->texWidth, &r->texHeight) || !IsPowerOfTwo(r->texWidth) ||
        !IsPowerOfTwo(r->texHeight))
        args.Fail("texture size must be WxH, powers of two");
    const std::string& mode = line.words[3];
    if (mode == "opaque")
        r->mode = PictureMode::Opaque;
    else if (mode == "straight")
        r->mode = PictureMode::Straight;
    else if (mode == "premultiplied")
        r->mode = PictureMode::Premultiplied;
    else
        args.Fail("mode is opaque, straight or premultiplied");
    int sw = 0, sh = 0;
    // A missing "screen" gives an empty text, which ParseSize refuses, so the key is mandatory.
    if (!ParseSize(args.Text("screen", ""), &sw, &sh))
        args.Fail("screen WxH is needed");
    r->screenWidth = sw;
    r->screenHeight = sh;
    const std::vector<double> sheet = args.Numbers("sheet", 2, {1, 1});
    r->columns = (int)sheet[0];
    r->rows = (int)sheet[1];
    r->cellWidth = r->texWidth / r->columns;
    r->cellHeight = r->texHeight / r->rows;
    if (args.Has("cell") && !ParseSize(args.Text("cell", ""), &r->cellWidth, &r->cellHeight))
        args.Fail("cell WxH expected");
    r->frames = (int)args.Number("frames", 1);
    r->margin = (int)args.Number("margin", 0);
    // Cells may leave part of the texture unused but must not run past it: 4 columns of 100 fit a
    // width of 512, 6 do not. The frames may also be fewer than the sheet's cells.
    if (r->frames < 1 || r->frames > r->columns * r->rows ||
        r->cellWidth * r->columns > r->texWidth || r->cellHeight * r->rows > r->texHeight)
        args.Fail("the sheet's cells do not fit the texture");
    return args.ok();
}

// Puts each parameter's value for this frame, with four decimals, in place of its mark. Marks that
// no param names stay in the text, where RenderPicture finds them and fails the picture.
std::string Substitute(const std::string& svg, const PictureRecipe& r, int frame) {
    std::string out = svg;
    for (const FrameParam& p : r.params) {
        const std::string key = "{{" + p.name + "}}";
        char value[64];
        std::snprintf(value, sizeof(value), "%.4f", p.ValueAt(frame, r.frames));
        // The search resumes where the value was put in. A formatted number holds no braces, so it
        // cannot match again and the loop ends.
        for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at))
            out.replace(at, key.size(), value);
    }
    return out;
}

// Frees the GError on every way out of RenderSvg. The pointer starts as null because GLib expects
// an empty error location.
struct GErrorHolder {
    GError* error = nullptr;
    ~GErrorHolder() {
        if (error)
            g_error_free(error);
    }
};

// Draws one SVG document so that its own size fills (0, 0, screen size) in user units.
bool RenderSvg(cairo_t* cr, const std::string& svg, const std::string& label,
               const PictureRecipe& r) {
    GErrorHolder err;
    RsvgHandle* handle =
        rsvg_handle_new_from_data((const guint8*)svg.data(), svg.size(), &err.error);
    if (!handle) {
        std::fprintf(stderr, "%s: %s\n", label.c_str(), err.error ? err.error->message : "?");
        return false;
    }
    gdouble w = 0, h = 0;
    bool ok = rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h);
    // The tolerance absorbs rounding in the size. Without this check the viewport below would
    // rescale a drawing of another size without notice. The size query itself fails for a document
    // sized in percentages.
    if (!ok || std::fabs(w - r.screenWidth) > 0.01 || std::fabs(h - r.screenHeight) > 0.01) {
        std::fprintf(stderr, "%s: width and height must be the picture's screen size %gx%g\n",
                     label.c_str(), r.screenWidth, r.screenHeight);
        g_object_unref(handle);
        return false;
    }
    const RsvgRectangle viewport = {0, 0, r.screenWidth, r.screenHeight};
    ok = rsvg_handle_render_document(handle, cr, &viewport, &err.error);
    if (!ok)
        std::fprintf(stderr, "%s: %s\n", label.c_str(), err.error ? err.error->message : "?");
    g_object_unref(handle);
    return ok;
}

// Keeps every face it has opened for as long as the cache lives, so a font used by many layers is
// opened once. The map owns the faces, and the pointers handed out stay valid as it grows. A face
// that fails to open is not stored, so a later request tries again.
class FontCache {
public:
    explicit FontCache(const std::string& dir) : dir_(dir) {}
    const FontFace* Get(const std::string& file) {
        auto found = fonts_.find(file);
        if (found != fonts_.end())
            return found->second.get();
        std::unique_ptr<FontFace> face(new FontFace);
        if (!face->Open(dir_ + "/" + file))
            return nullptr;
        return (fonts_[file] = std::move(face)).get();
    }

private:
    std::string dir_;
    std::map<std::string, std::unique_ptr<FontFace>> fonts_;
};

bool RenderPicture(const PictureRecipe& r, const std::string& dir, FontCache* fonts, Image* out) {
    // The sources are read once, before any cairo object exists, so a missing file can return
    // without cleanup. Text layers keep an empty slot, so that sources and layers share their
    // indices.
    std::vector<std::string> sources(r.layers.size());
    for (size_t i = 0; i < r.layers.size(); ++i)
        if (!r.layers[i].svg.empty() && !ReadTextFile(dir + "/" + r.layers[i].svg, &sources[i]))
            return false;

    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.texWidth, r.texHeight);
    cairo_t* cr = cairo_create(surface);
    bool ok = true;
    for (int frame = 0; frame < r.frames && ok; ++frame) {
        // Frames fill the sheet row by row: with 4 columns and cells of 64x32, frame 5 lands in
        // column 1 of row 1, at (64, 32).
        const int cx = (frame % r.columns) * r.cellWidth;
        const int cy = (frame / r.columns) * r.cellHeight;
        cairo_save(cr);
        // The clip is set before the translation and scaling, so the margin counts in texture
        // pixels. It only cuts off what falls on the margin; the picture is still scaled to the
        // whole cell.
        cairo_rectangle(cr, cx + r.margin, cy + r.margin, r.cellWidth - 2 * r.margin,
                        r.cellHeight - 2 * r.margin);
        cairo_clip(cr);
        cairo_translate(cr, cx, cy);
        // From here on the layers draw in screen units. The screen sizes are doubles, so the ratio
        // keeps its fraction: a cell of 128 for a screen of 100 scales by 1.28.
        cairo_scale(cr, r.cellWidth / r.screenWidth, r.cellHeight / r.screenHeight);
        for (size_t i = 0; i < r.layers.size() && ok; ++i) {
            const PictureLayer& layer = r.layers[i];
            if (!layer.svg.empty()) {
                const std::string svg = Substitute(sources[i], r, frame);
                if (svg.find("{{") != std::string::npos) {
                    std::fprintf(stderr, "%s: a {{parameter}} has no param line in %s\n",
                                 layer.svg.c_str(), r.name.c_str());
                    ok = false;
                    break;
                }
                ok = RenderSvg(cr, svg, layer.svg, r);
            } else {
                const FontFace* face = fonts->Get(layer.font);
                ok = face != nullptr;
                if (ok)
                    DrawTextInBox(cr, *face, layer.text, layer.box, layer.style);
            }
        }
        // Drops this cell's clip, translation and scale, so that the next frame starts again from
        // texture coordinates. Leaving the layer loop with break still passes here.
        cairo_restore(cr);
    }
    // The surface holds its own reference, so its pixels stay readable after the context is gone.
    cairo_destroy(cr);
    if (ok)
        *out = ImageFromSurface(surface);
    cairo_surface_destroy(surface);
    return ok;
}

} // namespace

// Maps a frame to a position u within the cycle, from 0 up to but not including 1, and shapes it
// by kind. Dividing by frames rather than frames - 1 keeps the last frame one step short of the
// first, so whole cycles loop without a doubled frame. With 8 frames and the default phase and
// cycles, frame 2 has u = 0.25; for a = 0 and b = 10, linear gives 2.5, wave 5 and pulse, at a
// duty of 0.5, gives 10.
double FrameParam::ValueAt(int frame, int frames) const {
    const double t = frames > 0 ? (double)frame / frames : 0;
    double u = cycles * t + phase;
    // Subtracting the floor also brings negative positions into range: -0.25 becomes 0.75.
    u -= std::floor(u);
    if (kind == "linear")
        return a + (b - a) * u;
    if (kind == "wave")
        return a + (b - a) * (0.5 - 0.5 * std::cos(2 * kPi * u));
    return u < duty ? b : a;
}

bool LoadPictureRecipes(const std::string& path, std::vector<PictureRecipe>* recipes) {
    recipes->clear();
    std::vector<RecipeLine> lines;
    if (!ReadRecipe(path, &lines))
        return false;
    for (const RecipeLine& line : lines) {
        const std::string& kind = line.words[0];
        if (kind == "picture") {
            recipes->push_back(PictureRecipe());
            if (!ParsePictureLine(path, line, &recipes->back()))
                return false;
            continue;
        }
        if (recipes->empty()) {
            std::fprintf(stderr, "%s:%d: '%s' before any picture\n", path.c_str(), line.number,
                         kind.c_str());
            return false;
        }
        // Taken anew for each line, because adding a picture may move the recipes in memory and
        // leave an older reference dangling.
        PictureRecipe& r = recipes->back();
        if (kind == "svg" && line.words.size() == 2) {
            PictureLayer layer;
            layer.svg = line.words[1];
            r.layers.push_back(layer);
        } else if (kind == "text") {
            PictureLayer layer;
            if (!ParseTextLayer(path, line, &layer))
                return false;
            r.layers.push_back(layer);
        } else if (kind == "param") {
            FrameParam p;
            if (!ParseParam(path, line, &p))
                return false;
            r.params.push_back(p);
        } else {
            std::fprintf(stderr, "%s:%d: unknown line '%s'\n", path.c_str(), line.number,
                         kind.c_str());
            return false;
        }
    }
    return true;
}

bool MakePictures(const std::string& assetsDir, const std::string& fontDir,
                  const std::string& outDir) {
    const std::string dir = assetsDir + "/pictures";
    std::vector<PictureRecipe> recipes;
    if (!LoadPictureRecipes(dir + "/pictures.txt", &recipes))
        return false;
    FontCache fonts(fontDir);
    for (const PictureRecipe& r : recipes) {
        Image image;
        if (!RenderPicture(r, dir, &fonts, &image)) {
            std::fprintf(stderr, "picture %s failed\n", r.name.c_str());
            return false;
        }
        // Cairo's ARGB32 pixels are premultiplied, so the Premultiplied mode needs no step here,
        // while Straight has to convert.
        if (r.mode == PictureMode::Straight) {
            Unpremultiply(&image);
            FillTransparentColour(&image);
        } else if (r.mode == PictureMode::Opaque) {
            // Only the alpha bytes, every fourth from index 3, need changing: half-covered white
            // is already stored as about 128 in premultiplied form, which is its look over black.
            for (size_t i = 3; i < image.rgba.size(); i += 4)
                image.rgba[i] = 255; // flattened over black
        }
        if (!WriteTga(outDir + "/" + r.name + ".tga", image, r.mode != PictureMode::Opaque))
            return false;
    }
    return true;
}
