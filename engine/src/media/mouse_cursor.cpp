// The engine's software mouse cursor, drawn last every frame.
#include "mouse_cursor.h"

#include "engine_globals.h"
#include "input_interface.h"

// Keeps a position moved by mouse input and a hot spot that equals position plus offset. Each
// method that changes one of the two terms updates the hot spot as well. Init must load the
// texture before Draw binds it, and Update limits the hot spot to the screen.
CMouseCursor::CMouseCursor()
    : m_position{0, 0, 0}, m_offset{0, 0, 0}, m_hotSpot{0, 0, 0}, m_size(16), m_moved(false),
      m_visible(true) {}

// The image stays where it is; only the hot spot shifts. No screen limit is applied here or in
// SetPosition.
void CMouseCursor::SetOffset(float x, float y) {
    m_offset[0] = x;
    m_offset[1] = y;
    m_offset[2] = 0;
    m_hotSpot[0] = m_position[0] + x;
    m_hotSpot[1] = m_position[1] + y;
}

void CMouseCursor::SetPosition(float x, float y) {
    m_position[0] = x;
    m_position[1] = y;
    m_position[2] = 0;
    m_hotSpot[0] = x + m_offset[0];
    m_hotSpot[1] = y + m_offset[1];
}

bool CMouseCursor::Init() {
    m_position[0] = 400;
    m_position[1] = 300;
    m_position[2] = 0;
    // Comes after the position, from which it derives the hot spot: (400, 300).
    SetOffset(0, 0);
    if (g_gfx)
        m_texture = g_gfx->GetTextureManager()->Load("mousecursor", false);
    return true;
}

void CMouseCursor::Release() {
    if (g_gfx)
        g_gfx->GetTextureManager()->Delete(m_texture);
    m_texture = TextureHandle();
}

// The hot spot may touch both edges: 0 and the limit are on the screen.
void CMouseCursor::MoveAxis(int axis, int delta, float step, int limit) {
    // Mouse counts are scaled by the step: a delta of 4 at step 0.01 moves 6 pixels.
    m_position[axis] = m_position[axis] + delta * 150 * step;
    m_hotSpot[axis] = m_position[axis] + m_offset[axis];
    if (m_hotSpot[axis] < 0) {
        // The hot spot is what gets limited, and the position is worked back from it: with offset
        // 8 the image may stand at -8, partly off the screen.
        m_position[axis] = -m_offset[axis];
        m_hotSpot[axis] = 0;
    }
    if (limit < m_hotSpot[axis]) {
        m_hotSpot[axis] = float(limit);
        m_position[axis] = limit - m_offset[axis];
    }
}

void CMouseCursor::Update(ActionBuffer* actions, float step) {
    (void)actions;
    // HasMoved therefore speaks of the latest Update only.
    m_moved = false;
    const int dx = g_input->GetMouseDX();
    if (dx != 0) {
        m_moved = true;
        MoveAxis(0, dx, step, g_gfx->GetWidth());
    }
    const int dy = g_input->GetMouseDY();
    if (dy != 0) {
        m_moved = true;
        MoveAxis(1, dy, step, g_gfx->GetHeight());
    }
}

void CMouseCursor::Draw() {
    if (!m_visible)
        return;
    g_gfx->Begin2D();
    g_gfx->Color4f(1, 1, 1, 1);
    g_gfx->Disable(GFX_DEPTH_TEST);
    g_gfx->Enable(GFX_BLEND);
    g_gfx->SetBlendFunc(GFX_SRC_ALPHA, GFX_ONE_MINUS_SRC_ALPHA);
    g_gfx->GetTextureManager()->Bind(m_texture);
    g_gfx->PushMatrix();
    // The position is the image's top left corner; the hot spot plays no part in drawing.
    g_gfx->Translatef(m_position[0], m_position[1], 0);
    g_gfx->Begin(GFX_TRIANGLE_STRIP);
    g_gfx->TexCoord2f(0, 0);
    g_gfx->Vertex2i(0, 0);
    g_gfx->TexCoord2f(0, 1);
    g_gfx->Vertex2i(0, m_size);
    g_gfx->TexCoord2f(1, 0);
    g_gfx->Vertex2i(m_size, 0);
    g_gfx->TexCoord2f(1, 1);
    g_gfx->Vertex2i(m_size, m_size);
    g_gfx->End();
    g_gfx->PopMatrix();
}
