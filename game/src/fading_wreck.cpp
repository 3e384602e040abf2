// CFadingWreck: the fade and the drawing of a wreck.
#include "fading_wreck.h"

#include "game_globals.h"
#include "gfx_interface.h"

// Fades and draws what remains of an owner that is down, for as long as its burst plays. Nothing
// here raises or clamps alpha, so Restore is needed before the next wreck.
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
        if (lastShownFrame)
            node->DrawLastFrame();
        else
            node->Draw();
    }
    // Drawn last, over the node, whether the owner is up or down.
    burst->Render();
}
