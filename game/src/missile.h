// CMissile: one enemy missile with its sprite, its flight controller and its fading trail.
#pragma once

#include "action_buffer.h"
#include "missile_motion.h"
#include "particle_emitter.h"
#include "scene_node.h"
#include "sprite.h"

#include <cstdint>

// The game state holds 40 and reuses them; everything is on the main thread. Its messages go
// out through g_engine: split, arrival and explosion on MSGMASK_GAME, the explosion sound on
// MSGMASK_SOUND.
class CMissile {
public:
    CMissile();
    CMissile(const CMissile&) = delete;
    CMissile& operator=(const CMissile&) = delete;

    // Sprite, trail texture and settings; the node is placed by the flight controller. True.
    bool Init();
    // The trail fades out fast and the flight stops; split and colours back to plain.
    void Reset();
    // Where the next flight starts; clears a pending split.
    void SetStart(float x, float y);
    // Refused, with a log line, while a split is pending.
    void SetHoming(bool on);
    // Refused, with a log line, for a homing missile. The split comes once y exceeds height.
    void ActivateSplit(int32_t height);
    // The yellow trail of a missile that a split released.
    void SetSplitColors();
    // On: the blue trail; neither homing nor splitting.
    void SetUfoMissile(bool on);
    // Every later launch flies at this speed.
    static void SetSpeed(float speed) { g_missileSpeed = speed; }
    void Launch(int32_t target, float x, float y);
    // The trail fades every step; while in flight also the move, trail, split and arrival.
    void Update(const ActionBuffer* actions, float dt);
    // The trail, then the sprite while in flight.
    void Render();
    // Ends the flight with the explosion sound and MSG_MISSILE_EXPLODED.
    void Explode();
    bool IsActive() const { return motion.IsActive(); }
    bool IsHoming() const { return homing; }
    // In flight or still leaving a trail; only idle missiles are launched.
    bool IsBusy() const { return trail.liveCount > 0 || motion.IsActive(); }
    // Strictly closer than radius.
    bool IsWithin(const float point[3], float radius) const;
    float DistanceSq(const float point[3]) const;
    void SetHomingTarget(const float point[3]) { motion.SetHomingTarget(point); }

    static constexpr int32_t TRAIL_PARTICLES = 200;
    static constexpr float FLYING_FADE = 0.00133f;
    static constexpr float FADING_FADE = 0.0133f;
    // Seconds of flight between two trail particles.
    static constexpr float TRAIL_INTERVAL = 0.04f;

    // Class-wide: the speed of the next launches, and the slow-motion counter (above 0: slowed).
    static float g_missileSpeed;
    static int32_t g_missileSlowMotion;

    CSprite sprite;
    CSceneNode node;
    CMissileMotion motion;
    CParticlePool<TRAIL_PARTICLES> trail;
    float trailTimer = 0.0f;
    int32_t targetId = 0;
    int32_t index = 0; // the slot in the game state's array
    bool splitPending = false;
    int32_t splitHeight = 0;
    bool homing = false;
    bool ufoMissile = false;

private:
    void SetTrailColors(float rLow, float gLow, float bLow, float rHigh, float gHigh, float bHigh);
    void SetPlainColors() { SetTrailColors(0.0f, 0.8f, 0.0f, 0.4f, 1.0f, 0.04f); }
};
