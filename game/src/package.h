// CPackage, one of the packages the player guards, and CNewPackageMarker, the pulsing marker
// that announces a spare package at its slot.
#pragma once

#include "action_buffer.h"
#include "particle_emitter.h"
#include "scene_node.h"
#include "sprite.h"

#include <cstdint>
#include <string>

constexpr int PACKAGE_COUNT = 7;

// Where each of the seven packages stands, slot by slot: the game's packages and the bonus
// tally's pictures of them are made from the same rows.
struct PackageRow {
    const char* intactTexture;
    const char* blownUpTexture;
    float x;
    float y;
    int32_t smokeOffset;
};
extern const PackageRow g_packageRows[PACKAGE_COUNT];

// The black smoke of a blown-up package or a destroyed launcher, rising from 10 below (x, y).
void InitRisingSmoke(CParticleEmitter* smoke, float x, float y);

class CPackage {
public:
    // Both pictures, the place and the smoke below it. Always true.
    bool Init(std::string intactTexture, std::string blownUpTexture, float x, float y,
              int32_t smokeOffset);
    bool Init(const PackageRow& row) {
        return Init(row.intactTexture, row.blownUpTexture, row.x, row.y, row.smokeOffset);
    }
    // Blown up with its sound and the burst message; id is the slot.
    void Destroy(int32_t id);
    // True also while it is being replaced.
    bool IsDestroyed() const { return destroyed; }
    // The flag only: no picture, no sound, no message.
    void SetDestroyed() { destroyed = true; }
    // A spare package is on its way: small and intact, no smoke.
    void MarkReplacing();
    bool IsReplacing() const { return replacing; }
    // Standing again at full size, no smoke.
    void Restore();
    // {x, y, z}
    const float* GetPosition() const;
    // Moves the picture; the smoke stays where it is.
    void SetPosition(float x, float y);
    void Update(ActionBuffer* actions, float dt);
    void Render();

    CSprite intactSprite;
    CSprite blownUpSprite;
    CSceneNode node; // shows whichever picture is current
    CParticlePool<105> smoke;
    bool destroyed = false;
    bool replacing = false;
    // Starts high so that the first blow-up smokes at once; kept across a replacement.
    int32_t smokeStepCounter = 1000;
    // Written by the game state: hidden packages draw nothing unless being replaced.
    bool hidden = false;
};

class CNewPackageMarker {
public:
    bool Init();
    // Five pulses at (x, y), then MSG_MARKER_DONE with the slot.
    void Start(int32_t slot, float x, float y);
    // Gone at once, without MSG_MARKER_DONE.
    void Stop() { active = false; }
    void Update(ActionBuffer* actions, float dt);
    void Render();
    bool IsActive() const { return active; }

    CSprite sprite;
    CSceneNode node;
    bool active = false;
    bool fading = false;
    float size = 0.0f;
    float alpha = 0.0f;
    int32_t slot = 0;
    int32_t pulses = 0;
};
