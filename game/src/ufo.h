// CUfo: a UFO that crosses the upper play field on a waving path and may fire enemy missiles.
#pragma once

#include "action_buffer.h"
#include "fading_wreck.h"
#include "particle_burst.h"
#include "scene_node.h"
#include "sprite.h"

#include <cstdint>

// The game state holds three; everything is on the main thread. Its messages go out through
// g_engine: MSG_UFO_FIRE on MSGMASK_GAME, its sounds on MSGMASK_SOUND.
class CUfo {
public:
    CUfo();
    CUfo(const CUfo&) = delete;
    CUfo& operator=(const CUfo&) = delete;

    // The slot in the game state's array; sprite sheet, animation and burst. True.
    bool Init(int32_t slot);
    // A crossing from a random side at a random height; not armed.
    void Launch(float speed);
    // Distances travelled inside the firing zone: to the first shot, and between two shots.
    void ArmFiring(float firstShot, float interval);
    // Applies to the spacing after the next shot.
    void SetFireInterval(float interval) { fireInterval = interval; }
    void Update(const ActionBuffer* actions, float dt);
    // The UFO while crossing, its fading wreck while the burst plays, then the burst.
    void Render();
    // A circle against the hit box; touching counts.
    bool IsHit(const float point[3], float radius) const;
    // The burst, the sound and the fading wreck.
    void Explode();
    // Gone at once: no sound, no burst.
    void Hide() { active = false; }
    // The burst holds nothing to release.
    void Release() {}
    bool IsActive() const { return active; }

    static constexpr float ENTRY_LEFT = -50.0f;
    static constexpr float ENTRY_RIGHT = 850.0f;
    static constexpr float ZONE_LEFT = 30.0f;
    static constexpr float ZONE_RIGHT = 770.0f;
    // The firing point lies this far ahead of the centre and below it.
    static constexpr float MUZZLE_AHEAD = 30.0f;
    static constexpr float MUZZLE_BELOW = 15.0f;

    // Class-wide slow-motion counter (above 0: slowed).
    static int32_t g_ufoSlowMotion;

    CSprite sprite;
    CSceneNode node;
    bool active = false;
    CFadingWreck wreck{1.0f};
    float hitCentre[3] = {0.0f, 0.0f, 0.0f};
    float halfExtents[3] = {0.0f, 0.0f, 0.0f};
    bool fromLeft = false;
    float wobbleAmplitude = 0.0f;
    float wobbleStep = 0.005f; // radians per update, whatever the step
    int32_t index = 0;
    CParticleBurst burst;
    float x = 0.0f;
    float y = 0.0f;
    float baseY = 0.0f;
    float wobblePhase = 0.0f;
    float speed = 0.0f;
    bool firingArmed = false;
    float fireCountdown = 0.0f; // distance still to travel in the zone before the next shot
    float fireInterval = 0.0f;
};
