// CFadingWreck: the fade and the drawing of a wreck.
#include "fading_wreck.h"

#include "game_globals.h"
#include "mesh.h"
#include "gfx_interface.h"
#include "transform.h"

void CFadingWreck::Update(bool up, const CParticleBurst& burst, float dt) {
    if (!up && burst.IsActive())
        alpha -= 2.0f * dt;
}

void CFadingWreck::Render(bool up, CParticleBurst* burst, CSceneNode* node, bool lastShownFrame) {
    if (up) {
        g_gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        node->Draw();
    } else if (burst->IsActive()) {
        g_gfx->Color4f(1.0f, 1.0f, 1.0f, alpha);
        if (lastShownFrame) {
            // Past the animation: the sprite keeps the frame it was last drawn with.
            node->mesh->PrepareDraw();
            g_gfx->PushMatrix();
            if (node->transform)
                node->transform->Apply();
            node->mesh->Render();
            g_gfx->PopMatrix();
        } else {
            node->Draw();
        }
    }
    burst->Render();
}
