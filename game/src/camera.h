// CCamera: the view transform the game registers with the engine's camera holder.
#pragma once

#include "camera_interface.h"

class CCamera : public ICamera {
public:
    CCamera();

    const float* GetPosition() override { return position; }
    // Multiplies by the rotation, then translates by (-x, -y, +z).
    void Apply() override;
    // Rebuilds the quaternions and the matrix from the angles.
    void UpdateMatrix();

    float matrix[16];                         // column-major: [column * 4 + row]
    float position[3] = {0.0f, 0.0f, 0.0f};   // z counts with the opposite sign to OpenGL's
    float turn[4] = {1.0f, 0.0f, 0.0f, 0.0f}; // w, x, y, z: about y by the first angle
    float tilt[4] = {1.0f, 0.0f, 0.0f, 0.0f}; // about x by the second angle
    float view[4] = {1.0f, 0.0f, 0.0f, 0.0f}; // tilt times turn
    float angles[3] = {0.0f, 0.0f, 0.0f};     // degrees; the third takes no part
};
