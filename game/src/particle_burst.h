// CParticleBurst: a one-shot burst of 100 particles that knows when it has died out.
#pragma once

#include "action_buffer.h"
#include "particle_emitter.h"

class CParticleBurst {
public:
    // The green debris of a destroyed missile; always true.
    bool InitDebris();
    // The orange sparks of a destroyed package or launcher; always true.
    bool InitSparks();
    // Random-colour mode with these bounds; the alphas stay.
    void SetColors(float redLow, float redHigh, float greenLow, float greenHigh, float blueLow,
                   float blueHigh);
    // Red for a guided missile, green otherwise.
    void SetHomingColors(bool red);
    // Every free particle at (x, y); active even when none was free.
    void Emit(float x, float y);
    // Inactive in the first update that finds no live particle.
    void Update(ActionBuffer* actions, float dt);
    // White, then the live particles.
    void Render();
    bool IsActive() const { return active; }

    bool active = false;
    CParticlePool<100> emitter;

private:
    void InitCommon(int32_t sizeMax, int32_t velocityRange, float fade);
};
