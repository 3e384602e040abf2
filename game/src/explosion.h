// CExplosion: the growing and fading blast of a player rocket and its multiple-hit bonus.
#pragma once

#include "action_buffer.h"
#include "particle_emitter.h"
#include "scene_node.h"
#include "sprite.h"

#include <cstdint>

// The size at which explosions stop growing: 120, or 160 with the big-explosion bonus.
extern float g_explosionMaxRadius;

class CExplosion {
public:
    enum Picture { PICTURE_DOUBLE = 0, PICTURE_TRIPLE = 1, PICTURE_MEGA = 2, PICTURE_COUNT = 3 };

    // The sprites in the chosen language and the particle settings. Always true.
    bool Init(int index);
    // Starts, or restarts, at (x, y) with no hits.
    void Start(float x, float y);
    // Growth with its hit tests, then the fade; the bonus picture after the end.
    void Update(const ActionBuffer* actions, float dt);
    void Render();
    void Release() {}
    // Every explosion, the running ones included, grows to 160 when big, else to 120.
    static void SetBigRadius(bool big);

    bool IsActive() const { return active; }

    CSprite explosionSprite;
    CSceneNode explosionNode; // at the explosion's centre
    int32_t shownPicture = PICTURE_DOUBLE;
    CSprite pictures[PICTURE_COUNT];
    CSceneNode pictureNode;
    bool active = false;
    bool fullSize = false;
    float size = 0.0f;
    int32_t index = 0;
    // Written by the game state while the growth is tested: enemies destroyed and their points.
    int32_t hits = 0;
    int32_t points = 0;
    float alpha = 0.0f;
    CParticlePool<100> particles;
    bool pictureShown = false;
    float pictureTime = 0.0f;
    bool pictureVisible = false;
    float pictureAlpha = 0.0f;

private:
    void EndGrowth();
};
