// CMissileMotion: the flight controller of an enemy missile, which also places its sprite.
#pragma once

#include "transform.h"
#include "vector3.h"

// Placed as a CTransform is, turned about the screen's normal: an angle of 0 draws the sprite
// upright, 180 falls straight down.
class CMissileMotion : public CTransform {
public:
    CMissileMotion() { SetRotationAxis(0.0f, 0.0f, 1.0f); }

    bool IsActive() const { return active; }
    void Deactivate() { active = false; }

    // One step of flight; the flight ends, unmoved, once within 10 units of the target point.
    void Update(const ActionBuffer* actions, float dt) override;

    void SetSpeed(float value) { speed = value; }
    // Starts a straight flight at the target point with the set speed.
    void SetTarget(float x, float y);
    // From the first call of a flight on, the missile steers: away from this point now, then
    // toward its target.
    void SetHomingTarget(const float point[3]);

    bool active = false;
    float target[3] = {0.0f, 0.0f, 0.0f};
    float velocity[3] = {0.0f, 0.0f, 0.0f};
    float steering[3] = {0.0f, 0.0f, 0.0f}; // unit vector of the last update
    float distance = 0.0f;                  // to the target at the last update
    float speed = 0.0f;
    bool evading = false; // set by SetHomingTarget, cleared by every update
    float evadePoint[3] = {0.0f, 0.0f, 0.0f};
    bool homingEngaged = false;
    float graceTimer = 0.0f; // seconds of holding course after the last evasion
    float turnRate = 0.0f;

private:
    void UpdateAngle();
    // A guided missile's turn of this step: away from the evade point, holding course, or
    // toward its target; the new velocity in v.
    void Steer(const CVector3& pos, const CVector3& toTarget, CVector3& v, float dt);
};
