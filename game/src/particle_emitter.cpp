// CParticleEmitter: spawning, ageing and drawing of a particle pool.
#include "particle_emitter.h"

#include "game_globals.h"
#include "random.h"

#include <cmath>

namespace {

// value / (32767 / (range - 0.01)): 0 up to just under range.
double RandomSpan(double range) { return RandomValue() / (RANDOM_MAX / (range - 0.01)); }

} // namespace

// Runs before the derived pool's array is constructed, so it may only store the pointer and must
// not touch the particles.
CParticleEmitter::CParticleEmitter(Particle* pool, int32_t count)
    : particles(pool), capacity(count) {}

CParticleEmitter::~CParticleEmitter() {
    if (g_gfx && texture.uid != 0)
        g_gfx->GetTextureManager()->Delete(texture);
}

void CParticleEmitter::SetSpread(int32_t width, int32_t height) {
    spread.Set(static_cast<float>(width), static_cast<float>(height), 0.0f);
}

// Spawn tests accelerating first, so that mode must be off for the start velocity to count.
// velocityRange is left alone and must still be -1, or random velocities are used instead.
void CParticleEmitter::SetVelocity(float x, float y) {
    accelerating = false;
    startVelocity.Set(x, y, 0.0f);
}

// The index must be a free slot, because liveCount goes up without a check. A particle spawned at
// a point gets no velocity or acceleration, so it only fades, whatever mode the emitter is in.
void CParticleEmitter::Spawn(int32_t index, bool atPoint, float x, float y) {
    Particle& p = particles[index];
    ++liveCount;
    p.alive = true;

    // The y offset takes the earlier random number.
    float oy = static_cast<float>(RandomBelow(static_cast<int32_t>(std::trunc(spread.y))) -
                                  spread.y / 2.0);
    float ox = static_cast<float>(RandomBelow(static_cast<int32_t>(std::trunc(spread.x))) -
                                  spread.x / 2.0);
    if (atPoint) {
        p.position.Set(x + ox, y + oy, 0.0f);
        p.velocity.Set(0.0f, 0.0f, 0.0f);
        p.acceleration.Set(0.0f, 0.0f, 0.0f);
    } else {
        p.position.Set(ox, oy, 0.0f);
        if (accelerating) {
            p.velocity.Set(0.0f, 0.0f, 0.0f);
            p.acceleration.Set(acceleration[0], acceleration[1], 0.0f);
        } else if (velocityRange == -1) {
            p.velocity.Set(startVelocity.x, startVelocity.y, 0.0f);
        } else {
            // A range of 125 draws a span of 0 to 249.99 and shifts it down by 125, giving -125 to
            // 124.99 on each axis.
            double r = velocityRange;
            float vy = static_cast<float>(RandomSpan(2.0 * r) - r);
            float vx = static_cast<float>(RandomSpan(2.0 * r) - r);
            p.velocity.Set(vx, vy, 0.0f);
        }
    }

    // Sizes 10 and 14 give 10 to 13.99. Equal bounds make the span slightly negative, so 10 and 10
    // give 9.99 to 10.
    p.size = static_cast<float>(sizeMin + RandomSpan(static_cast<double>(sizeMax - sizeMin)));

    if (randomColor) {
        // k runs from 0 to 49.99, which makes the starting alpha 0.5 to 0.9999; the plain-colour
        // branch truncates it to steps of 0.01 instead.
        float k = static_cast<float>(RandomValue() * 49.99 / RANDOM_MAX);
        p.color.b = static_cast<float>(lowColor.b + RandomSpan(highColor.b - lowColor.b));
        p.color.g = static_cast<float>(lowColor.g + RandomSpan(highColor.g - lowColor.g));
        p.color.r = static_cast<float>(lowColor.r + RandomSpan(highColor.r - lowColor.r));
        p.color.a = (k + 50.0f) * 0.01f;
    } else {
        p.color.r = lowColor.r;
        p.color.g = lowColor.g;
        p.color.b = lowColor.b;
        p.color.a =
            static_cast<float>((std::trunc(RandomValue() * 49.99 / RANDOM_MAX) + 50) * 0.01);
    }
}

// Searches the pool as a ring, at most one lap from cursor, and stops early once count are
// spawned. With 5 slots, cursor 3 and slots 3 and 4 alive, a count of 2 fills 0 and 1 and leaves
// cursor at 1. The cursor must lie within the pool, since Next wraps only at its end.
void CParticleEmitter::SpawnFree(int32_t count) {
    // A full pool has nothing to spawn; the ring search would only find that out slot by slot.
    if (count <= 0 || liveCount >= capacity)
        return;
    int32_t spawned = 0;
    int32_t last = -1;
    int32_t i = cursor;
    do {
        if (!particles[i].alive) {
            Spawn(i, false, 0.0f, 0.0f);
            last = i;
            if (++spawned == count)
                break;
        }
        i = Next(i);
    } while (i != cursor);
    // Moved only after the loop, which uses the old cursor to tell when the lap is complete.
    if (last >= 0)
        cursor = last;
}

void CParticleEmitter::Emit(int32_t count) { SpawnFree(count); }

void CParticleEmitter::EmitAt(float x, float y) {
    if (liveCount >= capacity)
        return;
    int32_t i = cursor;
    do {
        if (!particles[i].alive) {
            Spawn(i, true, x, y);
            cursor = i;
            return;
        }
        i = Next(i);
    } while (i != cursor);
}

// Particle positions are relative to the emitter, so any still alive from an earlier burst move
// along with it.
void CParticleEmitter::EmitAll(float x, float y) {
    position.Set(x, y, 0.0f);
    SpawnFree(capacity);
}

void CParticleEmitter::Update(float dt) {
    if (liveCount == 0)
        return;
    // The modes are chosen once per pool, not once per particle.
    if (timeScaled) {
        if (accelerating)
            UpdateLive<true, true>(dt);
        else
            UpdateLive<true, false>(dt);
    } else {
        if (accelerating)
            UpdateLive<false, true>(dt);
        else
            UpdateLive<false, false>(dt);
    }
}

template <bool kTimeScaled, bool kAccelerating> void CParticleEmitter::UpdateLive(float dt) {
    // Without time scaling dt has no effect, and the pace depends on how often Update is called.
    const float loss = kTimeScaled ? dt * fade : fade;
    // Locals, because a store to a particle's alive flag could alias any field of the emitter.
    // Every spawn starts z, its velocity and its acceleration at 0, so z never moves and is not
    // touched here. The walk ends after the last live particle.
    Particle* const pool = particles;
    const int32_t n = capacity;
    // Relies on liveCount matching the number of alive flags; a count too low would leave the last
    // live particles unstepped.
    int32_t left = liveCount;
    int32_t died = 0;
    for (int32_t i = 0; left > 0 && i < n; ++i) {
        Particle& p = pool[i];
        if (!p.alive)
            continue;
        --left;
        // Tested before the loss is taken: with alpha 0.5 and a loss of 0.3 it goes to 0.2, then
        // -0.1, and the particle dies in the third update.
        if (p.color.a < 0.0f) {
            p.alive = false;
            ++died;
            continue;
        }
        if (kAccelerating) {
            if (kTimeScaled) {
                p.velocity.x += p.acceleration.x * dt;
                p.velocity.y += p.acceleration.y * dt;
            } else {
                // Velocity changes before position, so the new speed counts in the same step. At
                // -0.00089 per step, 100 updates give a velocity of -0.089 and a move of about
                // -4.5.
                p.velocity.x += p.acceleration.x;
                p.velocity.y += p.acceleration.y;
            }
        }
        if (kTimeScaled) {
            p.position.x += p.velocity.x * dt;
            p.position.y += p.velocity.y * dt;
        } else {
            p.position.x += p.velocity.x;
            p.position.y += p.velocity.y;
        }
        p.color.a -= loss;
    }
    liveCount -= died;
}

// An empty pool returns before any graphics state is changed. Otherwise blending and the blend
// function stay set afterwards for whatever is drawn next.
void CParticleEmitter::Render() {
    if (liveCount == 0)
        return;
    g_gfx->Begin2D();
    g_gfx->GetTextureManager()->Bind(texture);
    g_gfx->Enable(GFX_BLEND);
    g_gfx->SetBlendFunc(blendSource, blendDestination);
    g_gfx->PushMatrix();
    g_gfx->Translatef(position.x, position.y, position.z);
    for (int32_t i = 0; i < capacity; ++i) {
        const Particle& p = particles[i];
        if (!p.alive)
            continue;
        float x = p.position.x, y = p.position.y, s = p.size;
        g_gfx->Begin(GFX_QUADS);
        g_gfx->Color4f(p.color.r, p.color.g, p.color.b, p.color.a);
        g_gfx->TexCoord2f(1.0f, 0.0f);
        g_gfx->Vertex2f(x + s, y - s);
        g_gfx->TexCoord2f(0.0f, 0.0f);
        g_gfx->Vertex2f(x - s, y - s);
        g_gfx->TexCoord2f(0.0f, 1.0f);
        g_gfx->Vertex2f(x - s, y + s);
        g_gfx->TexCoord2f(1.0f, 1.0f);
        g_gfx->Vertex2f(x + s, y + s);
        g_gfx->End();
    }
    g_gfx->PopMatrix();
}

// Flags and count must be cleared together, since spawning, updating and drawing all consult
// liveCount first.
void CParticleEmitter::KillAll() {
    for (int32_t i = 0; i < capacity; ++i)
        particles[i].alive = false;
    liveCount = 0;
}
