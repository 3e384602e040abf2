// CTransform.
#include "transform.h"

#include "game_globals.h"
#include "gfx_interface.h"

// Stores a node's position, axis and angle until Apply passes them to the renderer; Update changes
// nothing.
void CTransform::SetPosition(float x, float y, float z) {
    position[0] = x;
    position[1] = y;
    position[2] = z;
}

void CTransform::SetRotationAxis(float x, float y, float z) {
    axis[0] = x;
    axis[1] = y;
    axis[2] = z;
}

void CTransform::Apply() {
    // Translating first makes the node turn about its own position, not swing around the parent's
    // origin.
    g_gfx->Translatef(position[0], position[1], position[2]);
    g_gfx->Rotatef(angle, axis[0], axis[1], axis[2]);
}

void CTransform::Update(const ActionBuffer* actions, float step) {
    (void)actions;
    (void)step;
}
