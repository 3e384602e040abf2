// The engine's software mouse cursor, drawn last every frame.
#pragma once

#include "action_buffer.h"
#include "cursor_interface.h"
#include "gfx_interface.h"

class CMouseCursor : public IMouseCursor {
public:
    CMouseCursor();
    virtual ~CMouseCursor() = default;

    const float* GetHotSpot() override { return m_hotSpot; }
    bool HasMoved() override { return m_moved; }
    void SetSize(int pixels) override { m_size = pixels; }
    void SetOffset(float x, float y) override;
    void SetPosition(float x, float y) override;
    void SetVisible(bool visible) override { m_visible = visible; }

    // Places the cursor at (400, 300) and loads "mousecursor"; always true.
    bool Init();
    void Release();
    void Update(ActionBuffer* actions, float step);
    void Draw();

private:
    void MoveAxis(int axis, int delta, float step, int limit);

    float m_position[3];
    float m_offset[3];
    float m_hotSpot[3];
    TextureHandle m_texture;
    int m_size;
    bool m_moved;
    bool m_visible;
};
