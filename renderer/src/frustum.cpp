// The view frustum: planes from OpenGL's current matrices, and the point, sphere, cube and box
// tests.
#include "frustum.h"

#include "gl_dispatch.h"

#include <cmath>

namespace {

// Tests shapes against six planes whose normals point into the view. Calculate derives the planes
// from OpenGL's current matrices, so it must run after the camera is set and before the tests that
// rely on it. Each test rejects a shape once it lies wholly behind one plane.
float Distance(const float plane[4], float x, float y, float z) {
    return plane[0] * x + plane[1] * y + plane[2] * z + plane[3];
}

} // namespace

void CFrustum::Calculate() {
    // The planes keep their earlier values in this case.
    if (!*m_context) {
        return;
    }
    float p[16];
    float m[16];
    g_gl.glGetFloatv(GL_PROJECTION_MATRIX, p);
    g_gl.glGetFloatv(GL_MODELVIEW_MATRIX, m);
    float k[16];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Modelview followed by projection, so the planes apply to coordinates not yet
            // transformed by the modelview matrix.
            k[4 * i + j] = m[4 * i] * p[j] + m[4 * i + 1] * p[4 + j] + m[4 * i + 2] * p[8 + j] +
                           m[4 * i + 3] * p[12 + j];
        }
    }
    // Column c of the combined matrix: K[c], K[4 + c], K[8 + c], K[12 + c]; the sign is the
    // side of the plane: right, left, bottom, top, far, near.
    const int column[6] = {0, 0, 1, 1, 2, 2};
    const float sign[6] = {-1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f};
    for (int n = 0; n < 6; ++n) {
        for (int r = 0; r < 4; ++r) {
            // Clipping keeps -w <= x <= w, so the right plane is w - x and the left w + x.
            planes[n][r] = k[4 * r + 3] + sign[n] * k[4 * r + column[n]];
        }
        // Unit normals make Distance a true length, which the radius comparison needs.
        float length = std::sqrt(planes[n][0] * planes[n][0] + planes[n][1] * planes[n][1] +
                                 planes[n][2] * planes[n][2]);
        for (int r = 0; r < 4; ++r) {
            planes[n][r] /= length;
        }
    }
}

// A point exactly on a plane counts as outside.
bool CFrustum::PointInFrustum(float x, float y, float z) {
    for (const auto& plane : planes) {
        if (Distance(plane, x, y, z) <= 0.0f) {
            return false;
        }
    }
    return true;
}

bool CFrustum::SphereInFrustum(float x, float y, float z, float radius) {
    for (const auto& plane : planes) {
        // With radius 2, a centre 1.5 behind the plane still passes; at 2 it fails.
        if (Distance(plane, x, y, z) <= -radius) {
            return false;
        }
    }
    return true;
}

// size is half the edge.
bool CFrustum::CubeInFrustum(float x, float y, float z, float size) {
    return BoxInFrustum(x - size, y - size, z - size, x + size, y + size, z + size);
}

// May accept a box outside the view near a corner, but does not reject a visible one.
bool CFrustum::BoxInFrustum(float x1, float y1, float z1, float x2, float y2, float z2) {
    for (const auto& plane : planes) {
        bool anyInFront = false;
        for (int corner = 0; corner < 8 && !anyInFront; ++corner) {
            // The bits of corner choose the ends: 5 gives x2, y1, z2.
            float x = (corner & 1) ? x2 : x1;
            float y = (corner & 2) ? y2 : y1;
            float z = (corner & 4) ? z2 : z1;
            anyInFront = Distance(plane, x, y, z) > 0.0f;
        }
        if (!anyInFront) {
            return false;
        }
    }
    return true;
}
