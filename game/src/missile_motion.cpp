// CMissileMotion: straight flight, evasion, holding course and homing in.
#include "missile_motion.h"

#include "vector3.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kArrivalDistance = 10.0f;
// Closer above the target than this, or nearer a side edge, a steering missile always homes in.
constexpr float kFreeHeight = 130.0f;
constexpr float kEdgeLeft = 30.0f;
constexpr float kEdgeRight = 770.0f;
constexpr float kEvadeRate = 0.03f;
constexpr float kHomeRate = 0.05f;
constexpr float kGraceSeconds = 0.8f;

CVector3 Vec(const float v[3]) { return CVector3(v[0], v[1], v[2]); }

void Store(const CVector3& v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

} // namespace

void CMissileMotion::UpdateAngle() {
    angle = std::atan2(velocity[1], velocity[0]) * kDegreesPerRadian + 90.0f;
}

void CMissileMotion::SetTarget(float x, float y) {
    graceTimer = -1.0f;
    active = true;
    homingEngaged = false;
    evading = false;
    target[0] = x;
    target[1] = y;
    target[2] = 0.0f;
    // A target at the start point gives no direction: the missile then stands and arrives in
    // its first update.
    CVector3 direction = Vec(target) - Vec(position);
    if (direction.Normalize())
        Store(direction * speed, velocity);
    else
        Store(CVector3(), velocity);
    UpdateAngle();
}

void CMissileMotion::SetHomingTarget(const float point[3]) {
    evading = true;
    evadePoint[0] = point[0];
    evadePoint[1] = point[1];
    evadePoint[2] = point[2];
    homingEngaged = true;
    graceTimer = kGraceSeconds;
}

void CMissileMotion::Update(const ActionBuffer* actions, float dt) {
    (void)actions;
    CVector3 pos = Vec(position);
    CVector3 toTarget = Vec(target) - pos;
    distance = toTarget.Length();
    if (distance < kArrivalDistance) {
        active = false;
        return;
    }

    CVector3 v = Vec(velocity);
    if (homingEngaged)
        Steer(pos, toTarget, v, dt);

    position[0] += v.x * dt;
    position[1] += v.y * dt;
    position[2] += v.z * dt;
    evading = false;
}

void CMissileMotion::Steer(const CVector3& pos, const CVector3& toTarget, CVector3& v, float dt) {
    if (graceTimer > 0.0f)
        graceTimer -= dt;

    float dy = target[1] - position[1];
    bool free = dy > kFreeHeight && kEdgeLeft < position[0] && position[0] < kEdgeRight;
    bool away = false;
    CVector3 steer;
    if (evading && free) {
        turnRate = kEvadeRate;
        CVector3 e = Vec(evadePoint) - pos;
        // cos and sin of the heading, exact for the axis-aligned headings.
        float vLength = std::sqrt(v.x * v.x + v.y * v.y);
        float c = vLength > 0.0f ? v.x / vLength : 1.0f;
        float s = vLength > 0.0f ? v.y / vLength : 0.0f;
        // In the missile's own frame; what lies ahead of it does not push it back.
        steer.Set(s * e.x - c * e.y, std::max(0.0f, c * e.x + s * e.y), e.z - v.z);
        away = true;
    } else if (!evading && graceTimer > 0.0f && free) {
        turnRate = kEvadeRate;
        steer = v;
    } else {
        turnRate = kHomeRate;
        steer = toTarget;
        graceTimer = -1.0f;
        evading = false;
    }

    // A steering vector without a length has no direction: no turn in this step.
    float speedNow = v.Length();
    if (steer.Normalize() && speedNow > 0.0f) {
        CVector3 u = v / speedNow;
        CVector3 turn = steer * turnRate;
        if (away)
            u = u - turn;
        else
            u += turn;
        if (u.Normalize())
            v = u * speedNow;
    } else {
        steer.Set(0.0f, 0.0f, 0.0f);
    }
    Store(steer, steering);
    Store(v, velocity);
    UpdateAngle();
}
