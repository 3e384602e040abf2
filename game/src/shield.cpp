// CShield: raising, the hit, the fade and the drawing.
#include "shield.h"

#include "game_globals.h"
#include "game_messages.h"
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
    wreck.Restore();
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
    wreck.Update(active, burst, dt);
}

void CShield::Render() {
    // The wreck shows the frame last drawn, not the one the animation has moved on to since.
    wreck.Render(active, &burst, &node, true);
}
