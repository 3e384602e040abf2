// CCamera: quaternions to a rotation matrix.
#include "camera.h"

#include "game_globals.h"
#include "gfx_interface.h"

#include <cmath>

// Builds a view rotation from two angles in degrees by way of unit quaternions, and passes it with
// the position to the graphics interface. UpdateMatrix has to run after a change to the angles,
// because Apply uses whatever matrix was built last, while the position is read afresh. The
// constructor builds once because the matrix has no initial value of its own.
CCamera::CCamera() { UpdateMatrix(); }

void CCamera::Apply() {
    g_gfx->MultMatrix(matrix);
    g_gfx->Translatef(-position[0], -position[1], position[2]);
}

void CCamera::UpdateMatrix() {
    const float degreesToHalfRadians = 0.017453292f * 0.5f;
    float h = angles[1] * degreesToHalfRadians;
    tilt[0] = std::cos(h);
    tilt[1] = std::sin(h);
    tilt[2] = 0.0f;
    tilt[3] = 0.0f;
    h = angles[0] * degreesToHalfRadians;
    turn[0] = std::cos(h);
    turn[1] = 0.0f;
    turn[2] = std::sin(h);
    turn[3] = 0.0f;

    // The product puts turn on the right, so a point is turned about y first and tilted about x
    // afterwards; swapping the operands would roll the horizon.
    const float* b = tilt;
    const float* a = turn;
    view[0] = b[0] * a[0] - b[1] * a[1] - b[2] * a[2] - b[3] * a[3];
    view[1] = b[0] * a[1] + b[1] * a[0] + b[2] * a[3] - b[3] * a[2];
    view[2] = b[0] * a[2] - b[1] * a[3] + b[2] * a[0] + b[3] * a[1];
    view[3] = b[0] * a[3] + b[1] * a[2] - b[2] * a[1] + b[3] * a[0];

    float w = view[0], x = view[1], y = view[2], z = view[3];
    // Holds only for a unit quaternion. A first angle of 90 gives w = y = 0.7071, so matrix[0] is
    // 0, matrix[2] is -1 and matrix[8] is 1.
    matrix[0] = 1.0f - 2.0f * (y * y + z * z);
    matrix[1] = 2.0f * (x * y + w * z);
    matrix[2] = 2.0f * (x * z - w * y);
    matrix[3] = 0.0f;
    matrix[4] = 2.0f * (x * y - w * z);
    matrix[5] = 1.0f - 2.0f * (x * x + z * z);
    matrix[6] = 2.0f * (y * z + w * x);
    matrix[7] = 0.0f;
    matrix[8] = 2.0f * (x * z + w * y);
    matrix[9] = 2.0f * (y * z - w * x);
    matrix[10] = 1.0f - 2.0f * (x * x + y * y);
    matrix[11] = 0.0f;
    matrix[12] = 0.0f;
    matrix[13] = 0.0f;
    matrix[14] = 0.0f;
    matrix[15] = 1.0f;
}
