// The six planes of the current view volume and the visibility tests against them.
#pragma once

#include "gfx_interface.h"

class CFrustum : public IFrustum {
public:
    // context: the renderer's flag that its OpenGL context is current.
    explicit CFrustum(const bool* context) : m_context(context) {}
    virtual ~CFrustum() = default;

    void Calculate() override;
    bool PointInFrustum(float x, float y, float z) override;
    bool SphereInFrustum(float x, float y, float z, float radius) override;
    bool CubeInFrustum(float x, float y, float z, float size) override;
    bool BoxInFrustum(float x1, float y1, float z1, float x2, float y2, float z2) override;

    // Order: right, left, bottom, top, far, near; each (a, b, c, d) with (a, b, c) of length 1.
    float planes[6][4] = {};

private:
    const bool* m_context;
};
