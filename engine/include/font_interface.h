// Bitmap fonts: a texture of glyph cells and an optional glyph-metrics file.
#pragma once

#include <cstdint>

struct FontDesc {
    char texture[255]; // texture name without extension
    char metrics[257]; // glyph-metrics file; empty: fixed-width
    int32_t cellWidth;
    int32_t cellHeight;
    int32_t columns;
    int32_t rows;
    int32_t firstChar;
    int32_t blend; // non-zero: alpha-blended
};

// One record of the 2048-byte glyph-metrics file (256 of them, little-endian int16).
struct GlyphMetrics {
    int16_t x; // left edge of the cell in the texture, pixels
    int16_t before;
    int16_t width;
    int16_t after;
};

class IFont {
public:
    // Deletes the font's texture through the texture manager.
    virtual ~IFont() = default;
    // Opens one GL_QUADS list; every draw until DrawEnd adds to it, nothing else may be drawn.
    virtual void DrawBegin() = 0;
    virtual void DrawEnd() = 0;
    virtual void DrawFloat(float value, int x, int y) = 0;
    virtual void DrawIntL(int value, int x, int y) = 0;
    virtual void DrawIntR(int value, int x, int y) = 0;
    virtual void DrawString(const char* text, int x, int y) = 0;
    // x is the right edge.
    virtual void DrawStringR(const char* text, int x, int y) = 0;
    virtual int GetDrawWidth() = 0;
    virtual int GetDrawHeight() = 0;
    virtual void ResetSize() = 0;
    virtual void SetBaseSize(int width, int height) = 0;
    virtual void SetSize(int width, int height) = 0;
    virtual int GetCharAdvance(int c) = 0;
    virtual int GetTextWidth(const char* text) = 0;
    virtual int GetIntWidth(int value) = 0;
    virtual bool Init(const FontDesc* desc) = 0;
};

class IFontManager {
public:
    // A new font, owned by the caller until ReleaseFont.
    virtual IFont* CreateFont(const FontDesc* desc) = 0;
    // Deletes *font and sets it to NULL; NULL is ignored.
    virtual void ReleaseFont(IFont** font) = 0;

protected:
    ~IFontManager() = default;
};
