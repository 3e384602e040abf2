// RGBA pictures in memory (top row first), their conversions to and from cairo, and the
// colour fill that keeps transparent texels from darkening filtered edges.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // R, G, B, A per pixel, rows from the top

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba((size_t)w * h * 4, 0) {}
    uint8_t* At(int x, int y) { return &rgba[((size_t)y * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[((size_t)y * width + x) * 4]; }
};

// Cairo's ARGB32 pixels are premultiplied; the result keeps them so.
Image ImageFromSurface(cairo_surface_t* surface);
// A new ARGB32 surface holding the picture; straight pictures are premultiplied on the way.
cairo_surface_t* SurfaceFromImage(const Image& image, bool premultiplied);

void Unpremultiply(Image* image);
// Gives every fully transparent pixel the mean colour of its nearest coloured neighbours,
// growing outward ring by ring, so that filtering never blends in black.
void FillTransparentColour(Image* image);
