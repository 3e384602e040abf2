// CPlayerRocket and CRocketMotion: the launch, the steered flight and the rocket's life.
#include "player_rocket.h"

#include "cursor_interface.h"
#include "game_globals.h"
#include "game_messages.h"
#include "gfx_interface.h"
#include "input_interface.h"

#include <cmath>

// Launches one rocket, steers it to its target and decides when it is spent. CPlayerRocket lends
// its motion to rocketNode as the transform, so rocketNode.Update runs CRocketMotion: standing, it
// waits for the click, and flying, it steers and moves. CPlayerRocket::Update must set the armed
// flag before that call and read launchedThisStep, flying and arrived after it, to run the timer,
// shrink the sprite, feed the trail and mark the rocket used. A used rocket keeps only its trail
// until Reset makes it available again.
float g_rocketSpeed = 800.0f;

namespace {

constexpr float kClimbAcceleration = 2400.0f;
constexpr float kSpeedLimit = 800.0f;
constexpr float kArrivalRadius = 20.0f;
constexpr float kMinSize = 16.0f;
constexpr float kFullSize = 32.0f;
constexpr float kFieldWidth = 800.0f;
constexpr float kFieldHeight = 600.0f;
// Where the steering's gain (0.11 - distance / 8000) turns negative.
constexpr float kTurnAwayDistance = 880.0f;

} // namespace

void CRocketMotion::Apply() {
    g_gfx->Translatef(position.x, position.y, position.z);
    g_gfx->Rotatef(angle, axis.x, axis.y, axis.z);
}

void CRocketMotion::Reset() {
    arrived = false;
    flying = false;
    armed = false;
    launchedThisStep = false;
    angle = 0.0f;
    acceleration.Set(0.0f, 0.0f, 0.0f);
    target.Set(0.0f, 0.0f, 0.0f);
    velocity.Set(0.0f, 0.0f, 0.0f);
}

void CRocketMotion::Update(const ActionBuffer* actions, float dt) {
    (void)actions;
    if (flying)
        Fly(dt);
    else if (!arrived && armed && g_input->MouseButtonPressed(0))
        Launch();
}

void CRocketMotion::Launch() {
    launchedThisStep = true;
    Sound(SND_LAUNCH_ROCKET);
    flying = true;
    // Screen y grows downward, so this points up. From rest the climb passes 800 after about a
    // third of a second, 800 / 2400.
    acceleration.Set(0.0f, -kClimbAcceleration, 0.0f);
    const float* hotSpot = g_cursor->GetHotSpot();
    target.Set(hotSpot[0], hotSpot[1], 0.0f);
    toTarget = target - position;
    // Above 1000 the first flight step steers already; otherwise Fly turns steering on later.
    steering = g_rocketSpeed > 1000.0f;
}

void CRocketMotion::Fly(float dt) {
    velocity += acceleration * dt;
    toTarget = target - position;
    if (steering) {
        float speed = velocity.Length();
        previousDistance = distance;
        distance = toTarget.Length();
        // The pull weakens with distance: 0.10 at 80 pixels, 0.06 at 400, none at 880, and beyond
        // that it pushes away.
        float gain = 0.11f - distance * 0.000125f;
        // Arrival is a step that ends the approach within the radius, as when a distance of 12
        // follows one of 9.
        if (distance < kArrivalRadius && distance > previousDistance) {
            PositionMsg at = {index, target.x, target.y, target.z};
            Broadcast(MSGMASK_GAME, MSG_EXPLOSION_START, &at);
            // Reset clears the target and arrived, so the message is filled before it and the flag
            // set after it.
            Reset();
            arrived = true;
            return;
        }
        // Standing on the target or without speed there is no direction to turn to: this step
        // keeps the course.
        CVector3 direction = toTarget;
        CVector3 heading = velocity;
        if (direction.Normalize() && heading.Normalize()) {
            heading += direction * gain;
            if (heading.Normalize()) {
                velocity = heading * speed;
                // Straight up, (0, -1), gives -90 + 90 = 0, and flying right, (1, 0), gives 90.
                angle = std::atan2(velocity.y, velocity.x) * 57.29578f + 90.0f;
                acceleration = velocity / velocity.Length() * kClimbAcceleration;
            }
        }
    }
    float speed = velocity.Length();
    if (speed > kSpeedLimit) {
        steering = true;
        // The speed is set to the level's, not cut to the limit: at 1200, a climb that reaches 810
        // goes on at 1200.
        velocity = velocity / speed * g_rocketSpeed;
    }
    if (!steering) {
        // A near target could be passed before the climb reaches the limit, so steering starts
        // early: at a level speed of 800, within 150 pixels.
        float d = toTarget.Length();
        steering = (g_rocketSpeed < 875.0f && d < 150.0f) || (g_rocketSpeed > 875.0f && d < 250.0f);
    }
    position += velocity * dt;
}

bool CPlayerRocket::Init(int index) {
    rocketSprite.Load(kFullSize, kFullSize, "raket");
    rocketSprite.SetBlend(true);
    rocketNode.mesh = &rocketSprite;
    rocketNode.ShareTransform(&motion);
    markerSprite.Load(32.0f, 32.0f, "target");
    markerSprite.SetBlend(true);
    markerNode.mesh = &markerSprite;

    if (g_gfx)
        trail.texture = g_gfx->GetTextureManager()->Load("particle", false);
    trail.position.Set(0.0f, 0.0f, 0.0f);
    trail.SetSpread(5, 5);
    trail.sizeMin = 15;
    trail.sizeMax = 25;
    trail.lowColor.Set(1.0f, 0.5f, 0.0f, trail.lowColor.a);
    trail.highColor.Set(1.0f, 0.8f, 0.0f, trail.highColor.a);
    trail.randomColor = true;
    trail.blendSource = GFX_SRC_ALPHA;
    trail.blendDestination = GFX_ONE;
    trail.accelerating = false;
    trail.timeScaled = false;
    trail.fade = 0.01133f;

    motion.index = index;
    return true;
}

void CPlayerRocket::SetHome(float x, float y) {
    home.Set(x, y, 0.0f);
    Reset();
}

void CPlayerRocket::Reset() {
    size = kFullSize;
    rocketSprite.SetSize(kFullSize, kFullSize);
    available = true;
    launched = false;
    homeCheckDone = false;
    // motion.Reset leaves the position alone, so the rocket is put home here.
    motion.position = home;
    motion.Reset();
}

void CPlayerRocket::MarkUsed() {
    available = false;
    launched = true;
}

float CPlayerRocket::DistanceSq() const {
    CVector3 d = motion.target - motion.position;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

void CPlayerRocket::Update(const ActionBuffer* actions, float dt, bool armed) {
    // Runs before the check so that a used rocket's particles still fade.
    trail.Update(dt);
    if (!available)
        return;
    motion.armed = armed;
    rocketNode.Update(actions, dt);
    if (motion.launchedThisStep) {
        flightTime = 0.0f;
        motion.launchedThisStep = false;
        launched = true;
    }
    if (motion.flying) {
        // From 32 to 16 takes 0.8 seconds; the last step can end slightly below 16.
        if (size > kMinSize) {
            size -= 20.0f * dt;
            rocketSprite.SetSize(size, size);
        }
        // Checked once, a second after the launch: a rocket still within 100 pixels of home is
        // spent without an explosion message. Later passes near home do not count.
        if (!homeCheckDone) {
            flightTime += dt;
            if (flightTime >= 1.0f) {
                homeCheckDone = true;
                if ((home - motion.position).Length() < 100.0f) {
                    MarkUsed();
                    Sound(SND_PLAYER_ROCKET_EXPLODE);
                }
            }
        }
        // The home check may have ended the rocket in this same step; available keeps the sound
        // from playing twice.
        if (available && Lost()) {
            MarkUsed();
            Sound(SND_PLAYER_ROCKET_EXPLODE);
        }
        // In the launch step the rocket has no direction yet: its first particle goes where it
        // stands.
        CVector3 behind = motion.position;
        CVector3 heading = motion.velocity;
        if (heading.Normalize())
            behind = motion.position - heading * 15.0f;
        trail.EmitAt(behind.x, behind.y);
    }
    // On arrival motion.Reset has cleared flying, so the block above was skipped.
    if (motion.arrived) {
        Sound(SND_PLAYER_ROCKET_EXPLODE);
        MarkUsed();
    }
}

bool CPlayerRocket::Lost() const {
    // Beyond that distance each steering step turns it further away. Rockets that leave the
    // field nearer their target, at a corner or below the launchers, come back.
    if (!motion.steering || DistanceSq() <= kTurnAwayDistance * kTurnAwayDistance)
        return false;
    // Half the diagonal: wholly outside at any angle.
    const float reach = size * 0.7072f;
    const CVector3& p = motion.position;
    return p.x + reach < 0.0f || p.x - reach > kFieldWidth || p.y + reach < 0.0f ||
           p.y - reach > kFieldHeight;
}

void CPlayerRocket::Render() {
    trail.Render();
    if (!available)
        return;
    if (launched) {
        g_gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        if (markerNode.transform)
            markerNode.transform->SetPosition(motion.target.x, motion.target.y, 0.0f);
        markerNode.Draw();
    }
    if (!motion.arrived) {
        g_gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        rocketNode.Draw();
    }
}
