// The engine's software mouse cursor. Owned by the engine.
#pragma once

class IMouseCursor {
public:
    // {x, y, z}: the point that aims, position + offset.
    virtual const float* GetHotSpot() = 0;
    virtual bool HasMoved() = 0;
    virtual void SetSize(int pixels) = 0;
    virtual void SetOffset(float x, float y) = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual void SetVisible(bool visible) = 0;

protected:
    ~IMouseCursor() = default;
};
