// CBonus: a bonus item that waits in the upper field, blinks out, or is collected for a reward.
#pragma once

#include "action_buffer.h"
#include "bonus_type.h"
#include "scene_node.h"
#include "sprite.h"

#include <cstdint>

class CBonus {
public:
    // One sprite per bonus type. Always true.
    bool Init();
    // At a random place in 50..749 x 50..249, shown for 4 s, then blinking for 2 s.
    void Spawn(int32_t type);
    void Update(const ActionBuffer* actions, float dt);
    void Render();
    // Strictly within radius + 24 of the item's centre.
    bool HitTest(const float point[3], float radius) const;
    // The sound and the reward at once, then growth and fade; nothing on an inactive item.
    void Collect();
    // Gone at once, without sound.
    void Deactivate() { active = false; }
    bool IsActive() const { return active; }
    bool IsCollected() const { return collected; }

    CSprite sprites[BONUS_TYPE_COUNT];
    CSprite* currentSprite = &sprites[0];
    CSceneNode node;
    bool active = false;
    bool blinking = false;
    bool visible = false;
    bool collected = false;
    float size = 0.0f;
    float alpha = 0.0f;
    int32_t blinkCount = 0;
    float radius = 24.0f;
    float timer = 0.0f;
    int32_t type = BONUS_ROCKETS;
};
