// A bitmap font: glyph cells of one texture, fixed-width or proportional by a metrics file.
#include "font.h"

#include "engine_globals.h"
#include "file_interface.h"
#include "le_fields.h"
#include "log_interface.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Truncation toward zero, held inside int for any size a caller sets.
int Trunc(float value) {
    // The negated test also catches NaN, which fails every ordered comparison: NaN gives 0, and
    // anything at or below INT_MIN is held there.
    if (!(value > float(INT_MIN)))
        return value != value ? 0 : INT_MIN;
    // float(INT_MAX) rounds up to 2147483648, so a value that passes this test is below 2^31 and
    // the cast is defined.
    if (!(value < float(INT_MAX)))
        return INT_MAX;
    return int(value);
}

} // namespace

void ReadGlyphMetrics(IFile* file, GlyphMetrics records[GLYPH_RECORDS]) {
    // Zeroed first, so bytes that a short file does not supply decode as 0.
    uint8_t bytes[GLYPH_METRICS_BYTES] = {};
    file->Read(bytes, GLYPH_METRICS_BYTES);
    for (int i = 0; i < GLYPH_RECORDS; ++i) {
        const uint8_t* r = bytes + i * 8;
        records[i].x = ReadLEI16(r);
        records[i].before = ReadLEI16(r + 2);
        records[i].width = ReadLEI16(r + 4);
        records[i].after = ReadLEI16(r + 6);
    }
}

CFont::CFont()
    : m_drawing(false), m_desc(), m_glyphCount(0), m_cellU(0), m_cellV(0), m_proportional(false),
      m_metrics(), m_metricsUV(), m_baseWidth(0), m_baseHeight(0), m_drawWidth(0), m_drawHeight(0),
      m_scale(1.0f), m_s0(0), m_t0(0), m_s1(0), m_t1(0), m_x0(0), m_x1(0), m_y0(0), m_y1(0) {}

CFont::~CFont() {
    // A uid of 0 marks a handle without a texture.
    if (m_texture.uid != 0 && g_gfx)
        g_gfx->GetTextureManager()->Delete(m_texture);
}

// Copies the description, so the caller need not keep it. A metrics file that cannot be opened is
// logged and leaves the font fixed-width; it does not make Init fail.
bool CFont::Init(const FontDesc* desc) {
    m_desc = *desc;
    // Both names are used as C strings below, so they are terminated whatever the caller filled
    // in.
    m_desc.texture[sizeof m_desc.texture - 1] = '\0';
    m_desc.metrics[sizeof m_desc.metrics - 1] = '\0';
    g_log->Log("CFont::Init %s", m_desc.texture);

    // A grid without cells is an empty font: nothing is drawn and nothing divides by it.
    const bool hasCells = m_desc.columns > 0 && m_desc.rows > 0;
    // Multiplied in 64 bits, because the product of two large int counts would overflow int.
    m_glyphCount = hasCells ? int64_t(m_desc.columns) * m_desc.rows : 0;
    m_cellU = hasCells ? 1.0f / m_desc.columns : 0.0f;
    m_cellV = hasCells ? 1.0f / m_desc.rows : 0.0f;
    m_baseWidth = m_drawWidth = m_desc.cellWidth;
    m_baseHeight = m_drawHeight = m_desc.cellHeight;
    m_scale = 1.0f;

    if (g_gfx)
        m_texture = g_gfx->GetTextureManager()->Load(m_desc.texture, false);

    // Cleared so that a second Init does not keep the metrics of the first.
    std::memset(m_metrics, 0, sizeof m_metrics);
    std::memset(m_metricsUV, 0, sizeof m_metricsUV);
    m_proportional = false;
    if (m_desc.metrics[0] != '\0') {
        IFile* file = g_fileSystem->OpenFile(m_desc.metrics, FILE_READ);
        if (!file) {
            g_log->Log("CFont::Init Load font info data FAILED, filename: %s", m_desc.metrics);
        } else {
            ReadGlyphMetrics(file, m_metrics);
            g_fileSystem->CloseFile(&file);
            m_proportional = true;
            // Metrics count in the same pixels as cellWidth, so dividing by the width of the whole
            // grid gives texture units: 16 columns of 32 make 512, and a glyph 16 wide covers
            // 0.03125.
            const int64_t span = hasCells ? int64_t(m_desc.cellWidth) * m_desc.columns : 0;
            const float unit = span != 0 ? 1.0f / float(span) : 0.0f;
            for (int i = 0; i < GLYPH_RECORDS; ++i) {
                m_metricsUV[i][0] = m_metrics[i].x * unit;
                m_metricsUV[i][1] = m_metrics[i].before * unit;
                m_metricsUV[i][2] = m_metrics[i].width * unit;
                m_metricsUV[i][3] = m_metrics[i].after * unit;
            }
        }
    }
    return true;
}

// Cells are numbered row by row from firstChar: with firstChar 32, 'A' (65) is cell 33. *cell is
// written only on success.
bool CFont::GlyphIndex(unsigned char c, int* cell) const {
    const int64_t d = int64_t(c) - m_desc.firstChar;
    if (d < 0 || d >= m_glyphCount)
        return false;
    *cell = int(d);
    return true;
}

bool CFont::RecordIndex(unsigned char c, int* cell) const {
    // The order matters: *cell holds a value only once GlyphIndex has succeeded.
    return GlyphIndex(c, cell) && *cell < GLYPH_RECORDS;
}

// Opens one quad batch that stays open until DrawEnd, so all strings drawn in between share this
// texture and blend state. The draw methods refuse to work while m_drawing is false.
void CFont::DrawBegin() {
    m_drawing = true;
    g_gfx->Begin2D();
    g_gfx->GetTextureManager()->Bind(m_texture);
    if (m_desc.blend != 0) {
        g_gfx->Enable(GFX_BLEND);
        g_gfx->SetBlendFunc(GFX_SRC_ALPHA, GFX_ONE_MINUS_SRC_ALPHA);
    }
    g_gfx->Disable(GFX_DEPTH_TEST);
    g_gfx->Begin(GFX_QUADS);
}

void CFont::DrawEnd() {
    m_drawing = false;
    g_gfx->End();
}

// The corners run around the edge, as a quad needs: top left, bottom left, bottom right, top
// right. Callers fill the m_s, m_t, m_x and m_y members first.
void CFont::EmitQuad() {
    g_gfx->TexCoord2f(m_s0, m_t0);
    g_gfx->Vertex2i(m_x0, m_y0);
    g_gfx->TexCoord2f(m_s0, m_t1);
    g_gfx->Vertex2i(m_x0, m_y1);
    g_gfx->TexCoord2f(m_s1, m_t1);
    g_gfx->Vertex2i(m_x1, m_y1);
    g_gfx->TexCoord2f(m_s1, m_t0);
    g_gfx->Vertex2i(m_x1, m_y0);
}

void CFont::DrawString(const char* text, int x, int y) {
    if (!m_drawing) {
        g_log->Log("CFont::DrawString - FAILED - DrawBegin not called");
        return;
    }
    const unsigned char* c = reinterpret_cast<const unsigned char*>(text);
    if (m_proportional) {
        int pen = 0;
        for (; *c; ++c) {
            int d;
            // A character without a record takes no room: the pen stays put, and GetTextWidth
            // skips it likewise.
            if (!RecordIndex(*c, &d))
                continue;
            const GlyphMetrics& r = m_metrics[d];
            const float* u = m_metricsUV[d];
            // Starts past the blank space before the glyph, so the quad covers only its width: x
            // 64 and before 2 start at pixel 66 of the texture.
            m_s0 = u[0] + u[1];
            m_s1 = m_s0 + u[2];
            // The integer division gives the row. columns cannot be 0 here, since a font without
            // cells yields no index.
            m_t0 = float(d / m_desc.columns) * m_cellV;
            m_t1 = m_t0 + m_cellV;
            m_x0 = x + pen + r.before;
            m_x1 = m_x0 + Trunc(r.width * m_scale);
            m_y0 = y;
            m_y1 = y + m_drawHeight;
            EmitQuad();
            // Truncated glyph by glyph exactly as in GetTextWidth, or right-aligned text would
            // miss its edge: 2 + 10 + 1 at scale 1.5 is 19.5 and advances 19.
            pen += Trunc((r.before + r.width + r.after) * m_scale);
        }
        return;
    }
    // The place comes from i, not from a pen, so a character the font does not cover leaves a
    // blank cell.
    for (int i = 0; c[i]; ++i) {
        int d;
        if (!GlyphIndex(c[i], &d))
            continue;
        // Remainder and quotient give column and row: cell 33 in a grid of 16 columns is column 1,
        // row 2.
        m_s0 = float(d % m_desc.columns) * m_cellU;
        m_s1 = m_s0 + m_cellU;
        m_t0 = float(d / m_desc.columns) * m_cellV;
        m_t1 = m_t0 + m_cellV;
        m_x0 = x + i * m_drawWidth;
        m_x1 = m_x0 + m_drawWidth;
        m_y0 = y;
        m_y1 = y + m_drawHeight;
        EmitQuad();
    }
}

// x is the right edge: text 30 wide at x 100 starts at 70.
void CFont::DrawStringR(const char* text, int x, int y) {
    if (!m_drawing) {
        g_log->Log("CFont::DrawStringR - FAILED - DrawBegin not called");
        return;
    }
    DrawString(text, x - GetTextWidth(text), y);
}

void CFont::DrawIntL(int value, int x, int y) {
    if (!m_drawing) {
        g_log->Log("CFont::DrawIntL - FAILED - DrawBegin not called");
        return;
    }
    // Room for the longest int, "-2147483648": 11 characters and the terminator.
    char text[12];
    std::snprintf(text, sizeof text, "%d", value);
    DrawString(text, x, y);
}

void CFont::DrawIntR(int value, int x, int y) {
    if (!m_drawing) {
        g_log->Log("CFont::DrawIntR - FAILED - DrawBegin not called");
        return;
    }
    char text[12];
    std::snprintf(text, sizeof text, "%d", value);
    DrawStringR(text, x, y);
}

// Text beyond the buffer is cut, never written past it.
void CFont::DrawFloat(float value, int x, int y) {
    if (!m_drawing) {
        g_log->Log("CFont::DrawFloat - FAILED - DrawBegin not called");
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    DrawString(text, x, y);
}

// The base size is what ResetSize returns to; SetSize alone leaves it untouched.
void CFont::SetBaseSize(int width, int height) {
    m_baseWidth = width;
    m_baseHeight = height;
    SetSize(width, height);
}

void CFont::SetSize(int width, int height) {
    m_drawWidth = width;
    m_drawHeight = height;
    // Only the width sets the scale of proportional text: cells 32 wide drawn at 48 give 1.5. The
    // height stretches the quads alone.
    m_scale = m_desc.cellWidth != 0 ? float(width) / float(m_desc.cellWidth) : 0.0f;
}

// Answers in the font's own unscaled pixels, whatever SetSize was given.
int CFont::GetCharAdvance(int c) {
    if (!m_proportional)
        return m_desc.cellWidth;
    int d;
    // The mask maps a negative char onto its byte value: -28 becomes 228.
    if (!RecordIndex(static_cast<unsigned char>(c & 0xFF), &d))
        return 0;
    const GlyphMetrics& r = m_metrics[d];
    return r.before + r.width + r.after;
}

int CFont::GetTextWidth(const char* text) {
    // Counts uncovered characters too, matching the blank cells DrawString leaves for them.
    if (!m_proportional)
        return int(std::strlen(text)) * m_drawWidth;
    int width = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        int d;
        if (!RecordIndex(*c, &d))
            continue;
        const GlyphMetrics& r = m_metrics[d];
        width += Trunc((r.before + r.width + r.after) * m_scale);
    }
    return width;
}

int CFont::GetIntWidth(int value) {
    char text[12];
    std::snprintf(text, sizeof text, "%d", value);
    return GetTextWidth(text);
}
