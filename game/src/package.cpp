// CPackage and CNewPackageMarker: blowing up, smoke, replacement and the marker's pulses.
#include "package.h"

#include "game_globals.h"
#include "game_messages.h"
#include "gfx_interface.h"
#include "transform.h"

#include <utility>

namespace {

// Draws each package through one scene node whose mesh pointer switches between an intact and a
// blown-up sprite, and runs the marker that announces a replacement. Destroy shows the wreck and
// broadcasts the burst, Update then feeds the smoke, MarkReplacing shows a small intact picture,
// and Restore returns to the standing state. The marker grows and fades in Update until its last
// pulse broadcasts MSG_MARKER_DONE with the slot.
constexpr float kPackageSize = 80.0f;
constexpr float kReplacingSize = 40.0f;
constexpr float kMarkerStart = 40.0f;
constexpr float kMarkerFull = 100.0f;
constexpr int32_t kMarkerPulses = 5;

} // namespace

const PackageRow g_packageRows[PACKAGE_COUNT] = {
    {"paket1", "blownup1", 130.0f, 539.0f, 2}, {"paket2", "blownup2", 220.0f, 539.0f, 0},
    {"paket3", "blownup3", 309.0f, 539.0f, 0}, {"paket4", "blownup4", 400.0f, 539.0f, 8},
    {"paket5", "blownup5", 490.0f, 539.0f, 2}, {"paket6", "blownup6", 579.0f, 539.0f, 1},
    {"paket7", "blownup7", 669.0f, 539.0f, 6},
};

// The fade is per update, not per second. Spawn gives each particle an alpha of 0.50 to 0.99, so
// at 0.002 a step it lasts roughly 250 to 495 updates.
void InitRisingSmoke(CParticleEmitter* smoke, float x, float y) {
    if (g_gfx)
        smoke->texture = g_gfx->GetTextureManager()->Load("particle_smoke", false);
    smoke->sizeMin = 10;
    smoke->sizeMax = 14;
    smoke->SetSpread(45, 1);
    smoke->randomColor = false;
    smoke->lowColor.Set(0.0f, 0.0f, 0.0f, smoke->lowColor.a);
    smoke->blendSource = GFX_SRC_ALPHA;
    smoke->blendDestination = GFX_ONE_MINUS_SRC_ALPHA;
    smoke->position.Set(x, y + 10.0f, 0.0f);
    smoke->fade = 0.002f;
    smoke->timeScaled = false;
    smoke->accelerating = true;
    smoke->acceleration[0] = 0.0f;
    smoke->acceleration[1] = -0.00089f;
}

bool CPackage::Init(std::string intactTexture, std::string blownUpTexture, float x, float y,
                    int32_t smokeOffset) {
    intactSprite.Load(kPackageSize, kPackageSize, std::move(intactTexture));
    intactSprite.SetBlend(true);
    blownUpSprite.Load(kPackageSize, kPackageSize, std::move(blownUpTexture));
    blownUpSprite.SetBlend(true);
    // The node points into this same object, so a package must stay where it was built; the
    // emitter's deleted copy operations also rule out copying it.
    node.mesh = &intactSprite;
    SetPosition(x, y);

    InitRisingSmoke(&smoke, x, y + float(smokeOffset));
    return true;
}

void CPackage::Destroy(int32_t id) {
    destroyed = true;
    node.mesh = &blownUpSprite;
    const float* at = GetPosition();
    Sound(SND_PAKET_EXPLODE);
    PositionMsg burst = {id, at[0], at[1], at[2]};
    Broadcast(MSGMASK_GAME, MSG_BURST, &burst);
}

// The destroyed flag stays set until Restore. The smoke has to be killed here because Update stops
// stepping it while replacing is set, and Render would go on drawing it frozen.
void CPackage::MarkReplacing() {
    replacing = true;
    node.mesh = &intactSprite;
    intactSprite.SetSize(kReplacingSize, kReplacingSize);
    smoke.KillAll();
}

void CPackage::Restore() {
    destroyed = false;
    node.mesh = &intactSprite;
    smoke.KillAll();
    intactSprite.SetSize(kPackageSize, kPackageSize);
    replacing = false;
}

const float* CPackage::GetPosition() const {
    static const float none[3] = {0.0f, 0.0f, 0.0f};
    return node.transform ? node.transform->GetPosition() : none;
}

void CPackage::SetPosition(float x, float y) {
    if (node.transform)
        node.transform->SetPosition(x, y, 0.0f);
}

void CPackage::Update(ActionBuffer* actions, float dt) {
    (void)actions;
    if (!destroyed || replacing)
        return;
    smoke.Update(dt);
    // One particle every fourth update; with an average life of about 372 updates some 93 are
    // alive at once, within the pool of 105.
    if (++smokeStepCounter > 3) {
        smoke.Emit(1);
        smokeStepCounter = 0;
    }
}

void CPackage::Render() {
    if (hidden && !replacing)
        return;
    g_gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    node.Draw();
    if (smoke.liveCount > 0)
        smoke.Render();
}

bool CNewPackageMarker::Init() {
    sprite.Load(32.0f, 32.0f, "nyttpaket");
    sprite.SetBlend(true);
    node.mesh = &sprite;
    return true;
}

void CNewPackageMarker::Start(int32_t slot_, float x, float y) {
    if (node.transform)
        node.transform->SetPosition(x, y, 0.0f);
    active = true;
    fading = false;
    size = kMarkerStart;
    alpha = 1.0f;
    slot = slot_;
    pulses = 0;
}

// One pulse grows from 40 to 100 at 100 per second (0.6 s), then fades at 4 per second (0.25 s),
// so five take a little over 4.25 s.
void CNewPackageMarker::Update(ActionBuffer* actions, float dt) {
    (void)actions;
    if (!active)
        return;
    if (!fading) {
        if (size < kMarkerFull) {
            size += 100.0f * dt;
            sprite.SetSize(size, size);
        } else {
            fading = true;
        }
        return;
    }
    alpha -= 4.0f * dt;
    if (alpha > 0.0f)
        return;
    fading = false;
    size = kMarkerStart;
    alpha = 1.0f;
    if (++pulses >= kMarkerPulses) {
        // Cleared before the broadcast, so that a Start made by a handler during it is not undone
        // afterwards.
        active = false;
        Broadcast(MSGMASK_GAME, MSG_MARKER_DONE, &slot);
    }
}

void CNewPackageMarker::Render() {
    if (!active)
        return;
    g_gfx->Color4f(1.0f, 1.0f, 1.0f, alpha);
    node.Draw();
}
