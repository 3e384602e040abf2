// CParticleEmitter: spawning, ageing and drawing of a particle pool.
#include "particle_emitter.h"

#include "game_globals.h"
#include "random.h"

#include <cmath>

namespace {

// value / (32767 / (range - 0.01)): 0 up to just under range.
double RandomSpan(double range) { return RandomValue() / (RANDOM_MAX / (range - 0.01)); }

} // namespace

CParticleEmitter::CParticleEmitter(Particle* pool, int32_t count)
    : particles(pool), capacity(count) {}

CParticleEmitter::~CParticleEmitter() {
    if (g_gfx && texture.uid != 0)
        g_gfx->GetTextureManager()->Delete(texture);
}

void CParticleEmitter::SetSpread(int32_t width, int32_t height) {
    spread.Set(static_cast<float>(width), static_cast<float>(height), 0.0f);
}

void CParticleEmitter::SetVelocity(float x, float y) {
    accelerating = false;
    startVelocity.Set(x, y, 0.0f);
}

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
            double r = velocityRange;
            float vy = static_cast<float>(RandomSpan(2.0 * r) - r);
            float vx = static_cast<float>(RandomSpan(2.0 * r) - r);
            p.velocity.Set(vx, vy, 0.0f);
        }
    }

    p.size = static_cast<float>(sizeMin + RandomSpan(static_cast<double>(sizeMax - sizeMin)));

    if (randomColor) {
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

void CParticleEmitter::SpawnFree(int32_t count) {
    if (count <= 0 || capacity <= 0)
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
        i = (i + 1) % capacity;
    } while (i != cursor);
    if (last >= 0)
        cursor = last;
}

void CParticleEmitter::Emit(int32_t count) { SpawnFree(count); }

void CParticleEmitter::EmitAt(float x, float y) {
    if (capacity <= 0)
        return;
    int32_t i = cursor;
    do {
        if (!particles[i].alive) {
            Spawn(i, true, x, y);
            cursor = i;
            return;
        }
        i = (i + 1) % capacity;
    } while (i != cursor);
}

void CParticleEmitter::EmitAll(float x, float y) {
    position.Set(x, y, 0.0f);
    SpawnFree(capacity);
}

void CParticleEmitter::Update(float dt) {
    if (liveCount == 0)
        return;
    for (int32_t i = 0; i < capacity; ++i) {
        Particle& p = particles[i];
        if (!p.alive)
            continue;
        if (p.color.a < 0.0f) {
            p.alive = false;
            --liveCount;
        } else if (timeScaled) {
            if (accelerating)
                p.velocity += p.acceleration * dt;
            p.position += p.velocity * dt;
            p.color.a -= dt * fade;
        } else {
            if (accelerating)
                p.velocity += p.acceleration;
            p.position += p.velocity;
            p.color.a -= fade;
        }
    }
}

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

void CParticleEmitter::KillAll() {
    for (int32_t i = 0; i < capacity; ++i)
        particles[i].alive = false;
    liveCount = 0;
}
