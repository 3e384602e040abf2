// CShield: the animated shield over a launcher that takes one hit for it.
#pragma once

#include "action_buffer.h"
#include "fading_wreck.h"
#include "particle_burst.h"
#include "scene_node.h"
#include "sprite.h"

class CShield {
public:
    // The sprite sheet, its 20-frame animation and the green burst. Always true.
    bool Init();
    void SetPosition(float x, float y);
    // Up at full opacity, also when it is up already or still dropping.
    void Activate();
    // Down at once: no burst, no sound, no fade.
    void Deactivate() { active = false; }
    // Down with its burst and sound; the last picture fades while the burst lasts.
    void Hit();
    bool IsActive() const { return active; }
    void Update(const ActionBuffer* actions, float dt);
    void Render();
    void Release() {}

    CSprite sprite;
    CSceneNode node; // with the animation over the sheet's 20 frames
    bool active = false;
    CFadingWreck wreck{0.0f};
    CParticleBurst burst;
};
