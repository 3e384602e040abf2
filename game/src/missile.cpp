// CMissile: preparation, launch, the step with its trail, split and arrival, explosion, drawing.
#include "missile.h"

#include "game_globals.h"
#include "game_messages.h"
#include "gfx_interface.h"
#include "log_interface.h"
#include "random.h"

#include <cmath>

// Flies one enemy missile from launch to arrival or explosion and broadcasts what happens to it.
// Launch hands speed and target to the flight controller; Update then moves the missile, feeds the
// trail and watches for the split height and the end of the flight. Homing, a pending split and
// the ufo mode exclude one another through their setters, which also choose the trail colours. The
// trail outlives the flight, so it is updated and drawn even while the motion is inactive.
float CMissile::g_missileSpeed = 0.0f;
int32_t CMissile::g_missileSlowMotion = 0;

namespace {

// The trail starts this far behind the missile's centre.
constexpr float kTrailOffset = 7.0f;

} // namespace

CMissile::CMissile() { trail.fade = FLYING_FADE; }

bool CMissile::Init() {
    sprite.Load(16.0f, 16.0f, "raket");
    sprite.SetBlend(true);
    node.mesh = &sprite;
    node.ShareTransform(&motion);

    if (g_gfx)
        trail.texture = g_gfx->GetTextureManager()->Load("particle", false);
    // Additive blending: overlapping particles brighten each other instead of covering what lies
    // behind.
    trail.blendSource = GFX_SRC_ALPHA;
    trail.blendDestination = GFX_ONE;
    trail.SetSpread(5, 5);
    trail.sizeMin = 5;
    trail.sizeMax = 15;
    trail.randomColor = true;
    trail.accelerating = false;
    trail.timeScaled = false;
    trail.fade = FLYING_FADE;

    homing = false;
    SetPlainColors();
    ufoMissile = false;
    return true;
}

void CMissile::Reset() {
    trail.fade = FADING_FADE;
    trailTimer = 0.0f;
    motion.Deactivate();
    SetPlainColors();
    splitPending = false;
    splitHeight = 0;
}

void CMissile::SetStart(float x, float y) {
    splitPending = false;
    SetPlainColors();
    motion.SetPosition(x, y, 0.0f);
}

void CMissile::SetHoming(bool on) {
    if (on && splitPending) {
        LogLine("CMissile::SetHoming - Can't be homing (is split)");
        return;
    }
    homing = on;
    if (on) {
        SetTrailColors(0.8f, 0.0f, 0.0f, 1.0f, 0.4f, 0.4f);
        ufoMissile = false;
    } else {
        SetPlainColors();
    }
}

void CMissile::ActivateSplit(int32_t height) {
    if (homing) {
        LogLine("CMissile::ActivateSplit - Can't split (is homing)");
        return;
    }
    ufoMissile = false;
    splitPending = true;
    splitHeight = height;
    SetSplitColors();
}

void CMissile::SetSplitColors() { SetTrailColors(0.8f, 0.8f, 0.0f, 1.0f, 1.0f, 0.4f); }

void CMissile::SetUfoMissile(bool on) {
    ufoMissile = on;
    if (on) {
        SetTrailColors(0.0f, 0.0f, 0.8f, 0.4f, 0.4f, 1.0f);
        homing = false;
        splitPending = false;
    } else {
        SetPlainColors();
    }
}

void CMissile::SetTrailColors(float rLow, float gLow, float bLow, float rHigh, float gHigh,
                              float bHigh) {
    trail.lowColor.r = rLow;
    trail.lowColor.g = gLow;
    trail.lowColor.b = bLow;
    trail.highColor.r = rHigh;
    trail.highColor.g = gHigh;
    trail.highColor.b = bHigh;
}

void CMissile::Launch(int32_t target, float x, float y) {
    targetId = target;
    trail.fade = FLYING_FADE;
    // The speed must be set before the target, because SetTarget derives the velocity from it and
    // from the current position at once. SetStart therefore comes before Launch, and a later
    // change of g_missileSpeed leaves this flight alone.
    motion.SetSpeed(g_missileSpeed);
    motion.SetTarget(x, y);
}

void CMissile::Update(const ActionBuffer* actions, float dt) {
    // Runs before the slow-motion step and the early return, so particles get the unslowed dt and
    // go on fading after the flight has ended.
    trail.Update(dt);
    if (!motion.IsActive())
        return;

    ApplySlowMotion(g_missileSlowMotion, &dt);
    motion.Update(actions, dt);

    // At most one particle per step; a longer step carries the rest over.
    trailTimer += dt;
    float ex = motion.position[0], ey = motion.position[1];
    float vx = motion.velocity[0], vy = motion.velocity[1], vz = motion.velocity[2];
    float speed = std::sqrt(vx * vx + vy * vy + vz * vz);
    // A standing missile has no direction to divide by and emits at its centre. With velocity (0,
    // 120, 0) at y 300 the particle starts at 300 - 7 * 120 / 120 = 293.
    if (speed > 0.0f) {
        ex -= kTrailOffset * vx / speed;
        ey -= kTrailOffset * vy / speed;
    }
    if (trailTimer > TRAIL_INTERVAL) {
        // Subtracting keeps the remainder: with steps of 0.03 the second one reaches 0.06, emits
        // and leaves 0.02.
        trailTimer -= TRAIL_INTERVAL;
        trail.EmitAt(ex, ey);
    }

    // The motion is asked again because its update may just have ended the flight; a missile that
    // arrives no longer splits.
    if (splitPending && motion.IsActive() && static_cast<float>(splitHeight) < motion.position[1]) {
        splitPending = false;
        PositionMsg split = {targetId, motion.position[0], motion.position[1], motion.position[2]};
        Broadcast(MSGMASK_GAME, MSG_SPLIT_MISSILE, &split);
    }

    // The motion was active on entry, so an arrival is reported in the step that ends the flight
    // and not again in later ones.
    if (!motion.IsActive()) {
        trail.fade = FADING_FADE;
        MissileArrivedMsg arrived = {index, targetId};
        Broadcast(MSGMASK_GAME, MSG_MISSILE_ARRIVED, &arrived);
    }
}

void CMissile::Render() {
    if (trail.liveCount > 0)
        trail.Render();
    if (motion.IsActive()) {
        g_gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        node.Draw();
    }
}

void CMissile::Explode() {
    trail.fade = FADING_FADE;
    motion.Deactivate();
    Sound(SND_ENEMY_MISSILE_EXPLODE);
    // Built before SetHoming(false) clears the flag; the other way round the message would always
    // report a missile that was not homing.
    MissileExplodedMsg exploded = {index, motion.position[0], motion.position[1],
                                   motion.position[2], static_cast<uint8_t>(homing ? 1 : 0)};
    Broadcast(MSGMASK_GAME, MSG_MISSILE_EXPLODED, &exploded);
    SetHoming(false);
}

bool CMissile::IsWithin(const float point[3], float radius) const {
    // A radius of 0 never matches, even at the missile's own position.
    return std::sqrt(DistanceSq(point)) < radius;
}

float CMissile::DistanceSq(const float point[3]) const {
    float dx = point[0] - motion.position[0];
    float dy = point[1] - motion.position[1];
    float dz = point[2] - motion.position[2];
    return dx * dx + dy * dy + dz * dz;
}
