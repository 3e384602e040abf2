// CFadingWreck: what is left of a shield or a UFO while the burst that ended it plays.
#pragma once

#include "particle_burst.h"
#include "scene_node.h"

class CFadingWreck {
public:
    explicit CFadingWreck(float startAlpha) : alpha(startAlpha) {}

    // Opaque again: its owner is up.
    void Restore() { alpha = 1.0f; }
    // After the owner's step: while it is down and its burst plays, the wreck fades by 2 a
    // second.
    void Update(bool up, const CParticleBurst& burst, float dt);
    // The owner up: its node at full opacity. Down: its last picture at the fading alpha while
    // the burst plays, either as the node's animation stands (lastShownFrame false) or as the
    // sprite last showed it. Then the burst.
    void Render(bool up, CParticleBurst* burst, CSceneNode* node, bool lastShownFrame);

    float alpha;
};
