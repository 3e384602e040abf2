// RGBA pictures in memory and their conversions to and from cairo.
#include "image.h"

#include <cstring>

// Copies pixels between Image's separate R, G, B, A bytes and cairo's 32-bit words, which hold
// alpha in the top byte and blue in the lowest. Pictures read from cairo stay premultiplied, so
// Unpremultiply has to run before FillTransparentColour, which weighs colours by alpha itself and
// would otherwise count alpha twice.
Image ImageFromSurface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    Image image(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < image.height; ++y) {
        // The stride counts bytes and may exceed four times the width, so the row is found in
        // bytes before the cast.
        const uint32_t* row = (const uint32_t*)(data + (size_t)y * stride);
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = row[x];
            uint8_t* o = image.At(x, y);
            o[0] = (p >> 16) & 0xFF;
            o[1] = (p >> 8) & 0xFF;
            o[2] = p & 0xFF;
            o[3] = p >> 24;
        }
    }
    return image;
}

// The caller owns the surface and must destroy it. Adding 127 rounds the product to the nearest
// step: 200 at alpha 128 gives 25727 / 255 = 100.
cairo_surface_t* SurfaceFromImage(const Image& image, bool premultiplied) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    const int stride = cairo_image_surface_get_stride(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < image.height; ++y) {
        uint32_t* row = (uint32_t*)(data + (size_t)y * stride);
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            uint32_t r = p[0], g = p[1], b = p[2];
            const uint32_t a = p[3];
            if (!premultiplied) {
                r = (r * a + 127) / 255;
                g = (g * a + 127) / 255;
                b = (b * a + 127) / 255;
            }
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    // The pixels were written behind cairo's back; without this call it could go on using what it
    // had cached.
    cairo_surface_mark_dirty(surface);
    return surface;
}

void Unpremultiply(Image* image) {
    for (size_t i = 0; i < image->rgba.size(); i += 4) {
        uint8_t* p = &image->rgba[i];
        const uint32_t a = p[3];
        // Alpha 0 would divide by zero and has no colour to recover; at 255 both forms are equal.
        if (a == 0 || a == 255)
            continue;
        for (int c = 0; c < 3; ++c) {
            // The stored 100 at alpha 128 comes back as 25564 / 128 = 199, so a round trip can
            // lose a step. A colour above its alpha would pass 255, hence the clamp.
            const uint32_t v = (p[c] * 255u + a / 2) / a;
            p[c] = (uint8_t)(v > 255 ? 255 : v);
        }
    }
}

void FillTransparentColour(Image* image) {
    const int w = image->width, h = image->height;
    // 0 unknown, 1 coloured, 2 waiting in the current ring
    std::vector<uint8_t> state((size_t)w * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (image->At(x, y)[3] > 0)
                state[(size_t)y * w + x] = 1;
    auto queueNeighbours = [&](int x, int y, std::vector<int>* ring) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                    continue;
                const size_t n = (size_t)ny * w + nx;
                if (state[n] == 0) {
                    // Marking at once keeps a pixel from being queued twice by two neighbours. A
                    // wholly transparent picture queues nothing and stays as it is.
                    state[n] = 2;
                    ring->push_back((int)n);
                }
            }
    };
    std::vector<int> ring, next;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (state[(size_t)y * w + x] == 1)
                queueNeighbours(x, y, &ring);
    while (!ring.empty()) {
        // The whole ring takes its colours from the rings before it, so the fill does not
        // run along a row in scan order. Visible texels count by their alpha, as a filter
        // would weigh them; texels filled before count as faint ones.
        for (int index : ring) {
            const int x = index % w, y = index / w;
            uint32_t sum[3] = {0, 0, 0};
            uint32_t weight = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || state[(size_t)ny * w + nx] != 1)
                        continue;
                    const uint8_t* q = image->At(nx, ny);
                    // Filled texels keep alpha 0, so they need a weight of 1 to count at all. A
                    // queued pixel touches at least one finished texel, so the total weight is
                    // never zero.
                    const uint32_t k = q[3] > 0 ? q[3] : 1;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += q[c] * k;
                    weight += k;
                }
            uint8_t* p = image->At(x, y);
            for (int c = 0; c < 3; ++c)
                p[c] = (uint8_t)((sum[c] + weight / 2) / weight);
        }
        for (int index : ring)
            state[index] = 3;
        next.clear();
        for (int index : ring)
            queueNeighbours(index % w, index / w, &next);
        // These pixels become sources only now, after the next ring has been queued around them.
        for (int index : ring)
            state[index] = 1;
        ring.swap(next);
    }
}
