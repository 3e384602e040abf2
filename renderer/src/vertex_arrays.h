// Client-side vertex arrays of positions and texture coordinates, chosen by small codes.
#pragma once

#include "gfx_interface.h"

class CVertexArrays : public IVertexArrays {
public:
    // context: the renderer's flag that its OpenGL context is current.
    explicit CVertexArrays(const bool* context) : m_context(context) {}

    void DrawElements(int mode, int count, const uint32_t* indices) override;
    void DrawArrays(int mode, int first, int count) override;
    void Disable(int kind) override;
    void Enable(int kind) override;
    void SetPtr(int kind, int stride, const void* data) override;
    void SetPtrInterleaved(int format, int stride, const void* data) override;

private:
    const bool* m_context;
};
