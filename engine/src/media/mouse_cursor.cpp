// The software mouse cursor (shell until the cursor lands).
#include "mouse_cursor.h"

CMouseCursor::CMouseCursor()
    : m_position{0, 0, 0}, m_offset{0, 0, 0}, m_hotSpot{0, 0, 0}, m_size(16), m_moved(false),
      m_visible(true) {}

void CMouseCursor::SetOffset(float x, float y) {
    m_offset[0] = x;
    m_offset[1] = y;
    m_hotSpot[0] = m_position[0] + x;
    m_hotSpot[1] = m_position[1] + y;
}

void CMouseCursor::SetPosition(float x, float y) {
    m_position[0] = x;
    m_position[1] = y;
    m_hotSpot[0] = x + m_offset[0];
    m_hotSpot[1] = y + m_offset[1];
}

bool CMouseCursor::Init() {
    SetPosition(400, 300);
    SetOffset(0, 0);
    return true;
}

void CMouseCursor::Release() {}

void CMouseCursor::Update(ActionBuffer* actions, float step) {
    (void)actions;
    (void)step;
}

void CMouseCursor::Draw() {}
