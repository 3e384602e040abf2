// CParticleEmitter: a fixed pool of fading, moving, textured squares; CParticlePool<N> holds it.
#pragma once

#include "color.h"
#include "gfx_interface.h"
#include "vector3.h"

#include <cstdint>

struct Particle {
    bool alive = false;
    CVector3 position; // relative to the emitter's position
    CVector3 acceleration;
    CVector3 velocity;
    CColor color;      // the alpha is also the particle's remaining life
    float size = 0.0f; // half the drawn square's side
};

// Owners set the fields directly and call Update once per fixed step; nothing is allocated
// after construction.
class CParticleEmitter {
public:
    CParticleEmitter(const CParticleEmitter&) = delete;
    CParticleEmitter& operator=(const CParticleEmitter&) = delete;
    // Deletes its texture in the texture manager.
    ~CParticleEmitter();

    void SetSpread(int32_t width, int32_t height);
    // Turns accelerating mode off.
    void SetVelocity(float x, float y);
    // Up to count particles around the emitter's position.
    void Emit(int32_t count);
    // One particle at rest around (x, y), in the emitter's coordinates.
    void EmitAt(float x, float y);
    // Moves the emitter to (x, y, 0) and spawns every free particle.
    void EmitAll(float x, float y);
    // A particle dies in the first update that finds its alpha below 0.
    void Update(float dt);
    void Render();
    // Every particle dies at once, without fading out.
    void KillAll();

    int32_t GetCapacity() const { return capacity; }

    CVector3 position;
    CVector3 spread{10.0f, 10.0f, 0.0f}; // width, height; depth is not used
    CVector3 startVelocity;
    float acceleration[3] = {0.0f, 0.0f, 0.0f}; // x, y; the third is not used
    CColor lowColor{1.0f, 1.0f, 1.0f, 1.0f};
    CColor highColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t sizeMin = 10;
    int32_t sizeMax = 10;
    int32_t velocityRange = -1; // -1: every particle starts with startVelocity
    int32_t cursor = 0;         // where the next search for a free particle starts
    bool randomColor = false;
    bool accelerating = false;
    bool timeScaled = false; // fade and motion per second rather than per step
    int32_t blendSource = GFX_SRC_ALPHA;
    int32_t blendDestination = GFX_ONE;
    TextureHandle texture;
    Particle* const particles;
    float fade = 1.7f; // alpha lost per update, or per second when time-scaled
    int32_t liveCount = 0;

protected:
    CParticleEmitter(Particle* pool, int32_t count);

private:
    void Spawn(int32_t index, bool atPoint, float x, float y);
    void SpawnFree(int32_t count);
    int32_t Next(int32_t i) const { return i + 1 == capacity ? 0 : i + 1; }
    template <bool kTimeScaled, bool kAccelerating> void UpdateLive(float dt);

    const int32_t capacity;
};

template <int32_t N> class CParticlePool : public CParticleEmitter {
public:
    CParticlePool() : CParticleEmitter(pool, N) {}

private:
    Particle pool[N];
};
