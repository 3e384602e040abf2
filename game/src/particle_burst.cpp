// CParticleBurst: its two settings, its colours and its life.
#include "particle_burst.h"

#include "game_globals.h"

// Configures a particle pool for one of two looks and plays it as a single burst. An Init method
// comes first, then Emit fills the pool and sets active, and Update steps the particles until none
// is left and clears active again. Render draws nothing while inactive.
void CParticleBurst::InitCommon(int32_t sizeMax, int32_t velocityRange, float fade) {
    emitter.texture = g_gfx ? g_gfx->GetTextureManager()->Load("particle", false) : TextureHandle();
    emitter.blendSource = GFX_SRC_ALPHA;
    emitter.blendDestination = GFX_ONE;
    emitter.accelerating = false;
    emitter.timeScaled = true;
    emitter.randomColor = true;
    emitter.sizeMin = 10;
    emitter.sizeMax = sizeMax;
    emitter.spread.Set(30.0f, 30.0f, 0.0f);
    emitter.velocityRange = velocityRange;
    emitter.fade = fade;
}

// Starting alphas of 0.5 to 1 at a loss of 1.7 per second give lives of about 0.29 to 0.59 s.
bool CParticleBurst::InitDebris() {
    InitCommon(20, 125, 1.7f);
    SetColors(0.0f, 0.4f, 0.8f, 1.0f, 0.0f, 0.04f);
    return true;
}

bool CParticleBurst::InitSparks() {
    InitCommon(30, 75, 1.0f);
    SetColors(0.7f, 1.0f, 0.0f, 0.1f, 0.0f, 0.01f);
    return true;
}

void CParticleBurst::SetColors(float redLow, float redHigh, float greenLow, float greenHigh,
                               float blueLow, float blueHigh) {
    emitter.randomColor = true;
    emitter.lowColor.r = redLow;
    emitter.lowColor.g = greenLow;
    emitter.lowColor.b = blueLow;
    emitter.highColor.r = redHigh;
    emitter.highColor.g = greenHigh;
    emitter.highColor.b = blueHigh;
}

// Call it before Emit: each particle copies its colour when spawned, so live ones keep theirs.
void CParticleBurst::SetHomingColors(bool red) {
    if (red)
        SetColors(0.8f, 1.0f, 0.0f, 0.4f, 0.0f, 0.4f);
    else
        SetColors(0.0f, 0.4f, 0.8f, 1.0f, 0.0f, 0.04f);
}

void CParticleBurst::Emit(float x, float y) {
    emitter.EmitAll(x, y);
    active = true;
}

void CParticleBurst::Update(ActionBuffer* actions, float dt) {
    (void)actions;
    if (!active)
        return;
    if (emitter.liveCount == 0) {
        active = false;
        return;
    }
    emitter.Update(dt);
    // Checked again after the step, so the burst ends in the same update as its last particle.
    if (emitter.liveCount == 0)
        active = false;
}

void CParticleBurst::Render() {
    if (!active)
        return;
    g_gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    emitter.Render();
}
