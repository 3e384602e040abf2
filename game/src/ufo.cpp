// CUfo: the crossing with its wobble, firing by distance travelled, hit box, explosion, drawing.
#include "ufo.h"

#include "game_globals.h"
#include "game_messages.h"
#include "random.h"
#include "transform.h"

#include <cmath>

// Moves a UFO across the field and lets it fire, be hit and blow up. Init prepares a slot once;
// each Launch then reuses it and clears the arming, so ArmFiring has to come after Launch. While
// active, Update moves the UFO, sends its shots and refreshes the centre that IsHit tests. The
// burst and the wreck are updated whether it is active or not, so an explosion plays on after
// Explode.
int32_t CUfo::g_ufoSlowMotion = 0;

namespace {

constexpr float kTwoPi = 6.2831855f;

} // namespace

CUfo::CUfo() = default;

bool CUfo::Init(int32_t slot) {
    index = slot;
    active = false;
    sprite.Load(64.0f, 48.0f, "rymdskepp");
    sprite.SetBlend(true);
    // Four columns by five rows give the 20 frames, 0 to 19, named in the Animate call; the rows
    // reach down to 5 * 0.1875 = 0.9375 of the texture.
    sprite.SetAnimation(4, 5, 0.25f, 0.1875f);
    sprite.SetFrame(0);
    node.mesh = &sprite;
    if (node.transform)
        node.transform->SetPosition(0.0f, 0.0f, 0.0f);
    node.Animate(0, 19, 40.0f);
    // The debris settings in the UFO's own blue.
    burst.InitDebris();
    burst.SetColors(0.0f, 0.4f, 0.0f, 0.4f, 0.8f, 1.0f);
    // The box is 64 wide but only 28 high, lower than the 48 high sprite.
    halfExtents[0] = 32.0f;
    halfExtents[1] = 14.0f;
    halfExtents[2] = 0.0f;
    return true;
}

void CUfo::Launch(float speed_) {
    wreck.Restore();
    active = true;
    firingArmed = false;
    speed = speed_;
    // Formed in double precision, kept in single, in this order of draws.
    fromLeft = std::trunc(RandomValue() * 99.99 / RANDOM_MAX) > 49;
    x = fromLeft ? ENTRY_LEFT : ENTRY_RIGHT;
    baseY = y = static_cast<float>(50.0 + RandomValue() * 149.99 / RANDOM_MAX);
    wobbleAmplitude = static_cast<float>(15.0 + RandomValue() * 9.99 / RANDOM_MAX);
    wobbleStep = 0.005f;
    wobblePhase = static_cast<float>(RandomValue() / (RANDOM_MAX / (double(kTwoPi) - 0.01)));
    if (node.transform)
        node.transform->SetPosition(x, y, 0.0f);
    Sound(SND_RYMDSKEPP_ARRIVES);
}

void CUfo::ArmFiring(float firstShot, float interval) {
    firingArmed = true;
    fireCountdown = firstShot;
    fireInterval = interval;
}

void CUfo::Update(const ActionBuffer* actions, float dt) {
    burst.Update(nullptr, dt);
    if (active) {
        // Slowed in a copy, because the wreck below still needs the unslowed dt.
        float slowed = dt;
        ApplySlowMotion(g_ufoSlowMotion, &slowed);
        node.Update(actions, slowed);
        float step = slowed * speed;

        // Counted in distance, so the shots fall at the same places at any speed.
        if (firingArmed && ZONE_LEFT < x && x < ZONE_RIGHT) {
            fireCountdown -= step;
            if (fireCountdown < 0.0f) {
                // Adding the interval instead of assigning it carries the overshoot along: 2 left
                // and a step of 5 give -3, and an interval of 100 then leaves 97.
                fireCountdown += fireInterval;
                // The message lives on the stack, so its address is good only during the
                // broadcast.
                PositionMsg shot = {index, fromLeft ? x + MUZZLE_AHEAD : x - MUZZLE_AHEAD,
                                    y + MUZZLE_BELOW, 0.0f};
                Broadcast(MSGMASK_GAME, MSG_UFO_FIRE, &shot);
            }
        }

        if (fromLeft) {
            x += step;
            if (x > ENTRY_RIGHT)
                active = false;
        } else {
            x -= step;
            if (x < ENTRY_LEFT)
                active = false;
        }

        wobblePhase += wobbleStep;
        y = baseY + std::sin(wobblePhase) * wobbleAmplitude;

        if (node.transform)
            node.transform->SetPosition(x, y, 0.0f);
        hitCentre[0] = x;
        hitCentre[1] = y;
        hitCentre[2] = 0.0f;
    }
    wreck.Update(active, burst, dt);
}

void CUfo::Render() {
    // The wreck keeps the frame it was hit in.
    wreck.Render(active, &burst, &node, false);
}

// Sums the squared distance from the point to the box over x and y; an axis on which the point
// lies within the box adds nothing. A point 35 right of and 18 below the centre is 3 and 4
// outside, so d is 25 and a radius of 5 just hits.
bool CUfo::IsHit(const float point[3], float radius) const {
    float d = 0.0f;
    for (int axis = 0; axis < 2; ++axis) {
        float lo = hitCentre[axis] - halfExtents[axis];
        float hi = hitCentre[axis] + halfExtents[axis];
        if (point[axis] < lo)
            d += (point[axis] - lo) * (point[axis] - lo);
        else if (point[axis] > hi)
            d += (point[axis] - hi) * (point[axis] - hi);
    }
    return d <= radius * radius;
}

void CUfo::Explode() {
    active = false;
    burst.Emit(x, y);
    Sound(SND_RYMDSKEPP_EXPLODE);
}
