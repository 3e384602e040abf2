// CShield: raising, the hit, the fade and the drawing.
#include "shield.h"

#include "game_globals.h"
#include "game_messages.h"
#include "gfx_interface.h"
#include "transform.h"

bool CShield::Init() {
    sprite.Load(84.0f, 64.0f, "shield");
    sprite.SetBlend(true);
    sprite.SetAnimation(4, 5, 0.25f, 0.1875f);
    sprite.SetFrame(0);
    node.mesh = &sprite;
    if (node.transform)
        node.transform->SetPosition(0.0f, 0.0f, 0.0f);
    node.Animate(0, 19, 20.0f);
    burst.InitDebris();
    return true;
}

void CShield::SetPosition(float x, float y) {
    if (node.transform)
        node.transform->SetPosition(x, y, 0.0f);
}

void CShield::Activate() {
    alpha = 1.0f;
    active = true;
}

void CShield::Hit() {
    active = false;
    const float* at = node.transform ? node.transform->GetPosition() : nullptr;
    burst.Emit(at ? at[0] : 0.0f, at ? at[1] : 0.0f);
    Sound(SND_SHIELD_GOT_HIT);
}

void CShield::Update(const ActionBuffer* actions, float dt) {
    // The burst reads no actions.
    burst.Update(nullptr, dt);
    if (active)
        node.Update(actions, dt);
    else if (burst.IsActive())
        alpha -= 2.0f * dt;
}

void CShield::Render() {
    if (active) {
        g_gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        node.Draw();
    } else if (burst.IsActive()) {
        // Without the animation, so the frame last shown stays and fades.
        g_gfx->Color4f(1.0f, 1.0f, 1.0f, alpha);
        sprite.PrepareDraw();
        g_gfx->PushMatrix();
        if (node.transform)
            node.transform->Apply();
        sprite.Render();
        g_gfx->PopMatrix();
    }
    burst.Render();
}
