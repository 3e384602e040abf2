// CPlayerRocket, one of the player's rockets, and CRocketMotion, the controller that flies it.
#pragma once

#include "action_buffer.h"
#include "particle_emitter.h"
#include "scene_node.h"
#include "sprite.h"
#include "transform.h"
#include "vector3.h"

#include <cstdint>

// The rocket speed of the current level, set by the game state when a level begins.
extern float g_rocketSpeed;

// Launches on the left button while armed, climbs, steers to its target and reports the arrival.
class CRocketMotion : public ITransform {
public:
    const float* GetPosition() override { return &position.x; }
    void SetPosition(float x, float y, float z) override { position.Set(x, y, z); }
    void SetAngle(float degrees) override { angle = degrees; }
    void SetRotationAxis(float x, float y, float z) override { axis.Set(x, y, z); }
    // Translates to the position, then turns by the angle about the axis.
    void Apply() override;
    // The launch while standing, the flight step while flying.
    void Update(const ActionBuffer* actions, float dt) override;

    // Position, steering, to-target and both distances stay as they are.
    void Reset();
    const CVector3& GetTarget() const { return target; }

    CVector3 axis{0.0f, 0.0f, 1.0f};
    float angle = 0.0f; // degrees; 0 points straight up the screen
    bool steering = false;
    CVector3 acceleration;
    CVector3 target;
    CVector3 toTarget;
    // Kept from one flight to the next: the first steering step compares with the last one.
    float distance = 0.0f;
    float previousDistance = 0.0f;
    CVector3 velocity;
    CVector3 position;
    bool arrived = false;
    bool flying = false;
    bool armed = false;
    int32_t index = 0;
    bool launchedThisStep = false;

private:
    void Launch();
    void Fly(float dt);
};

class CPlayerRocket {
public:
    // The sprites, nodes and trail; index 0..14 left launcher, 15..29 right. Always true.
    bool Init(int index);
    // Home, then Reset.
    void SetHome(float x, float y);
    const CVector3& GetHome() const { return home; }
    // Standing at home at full size; trail particles still alive go on fading.
    void Reset();
    // Out of play without an explosion.
    void MarkUsed();
    const CVector3& GetTarget() const { return motion.GetTarget(); }
    // From the controller's position to its target.
    float DistanceSq() const;
    // armed: the one rocket the game state lets fire if the left button goes down in this step.
    void Update(const ActionBuffer* actions, float dt, bool armed);
    // Trail, then the marker while launched, then the rocket until it has arrived.
    void Render();
    void Release() {}

    CSprite rocketSprite;
    CSceneNode rocketNode; // placed by motion, which it never frees
    CRocketMotion motion;
    CSprite markerSprite;
    CSceneNode markerNode;
    CVector3 home;
    CParticlePool<80> trail;
    bool available = true;
    bool launched = false;
    float size = 32.0f;
    float flightTime = 0.0f;
    bool homeCheckDone = false;

private:
    // Wholly outside the 800 x 600 screen and steering away from its target: it never returns.
    bool Lost() const;
};
