// A bitmap font: glyph cells of one texture, fixed-width or proportional by a metrics file.
#pragma once

#include "font_interface.h"
#include "gfx_interface.h"

#include <cstdint>

enum {
    GLYPH_RECORDS = 256,
    GLYPH_METRICS_BYTES = GLYPH_RECORDS * 8,
};

class IFile;

// Reads the 2048-byte glyph-metrics file into records, little-endian field by field; records
// the file does not reach are 0.
void ReadGlyphMetrics(IFile* file, GlyphMetrics records[GLYPH_RECORDS]);

class CFont : public IFont {
public:
    CFont();
    // Deletes the texture through the texture manager when one was loaded.
    ~CFont() override;

    void DrawBegin() override;
    void DrawEnd() override;
    void DrawFloat(float value, int x, int y) override;
    void DrawIntL(int value, int x, int y) override;
    void DrawIntR(int value, int x, int y) override;
    void DrawString(const char* text, int x, int y) override;
    void DrawStringR(const char* text, int x, int y) override;
    int GetDrawWidth() override { return m_drawWidth; }
    int GetDrawHeight() override { return m_drawHeight; }
    void ResetSize() override { SetSize(m_baseWidth, m_baseHeight); }
    void SetBaseSize(int width, int height) override;
    void SetSize(int width, int height) override;
    int GetCharAdvance(int c) override;
    int GetTextWidth(const char* text) override;
    int GetIntWidth(int value) override;
    bool Init(const FontDesc* desc) override;

private:
    // The cell of character c, when the font covers it.
    bool GlyphIndex(unsigned char c, int* cell) const;
    // The same, limited to the cells that have a metrics record.
    bool RecordIndex(unsigned char c, int* cell) const;
    void EmitQuad();

    bool m_drawing;
    TextureHandle m_texture;
    FontDesc m_desc;
    int64_t m_glyphCount;
    float m_cellU;
    float m_cellV;
    bool m_proportional;
    GlyphMetrics m_metrics[GLYPH_RECORDS];
    float m_metricsUV[GLYPH_RECORDS][4]; // x, before, width, after in texture units
    int32_t m_baseWidth;
    int32_t m_baseHeight;
    int32_t m_drawWidth;
    int32_t m_drawHeight;
    float m_scale;
    float m_s0, m_t0, m_s1, m_t1;
    int32_t m_x0, m_x1, m_y0, m_y1;
};
