// CExplosion: start, growth with its broadcasts, fade, bonus and drawing.
#include "explosion.h"

#include "engine_interface.h"
#include "game_globals.h"
#include "game_messages.h"
#include "gfx_interface.h"
#include "transform.h"

// Runs a blast through growth and fade, followed by a bonus picture when it hit more than one
// target. Start resets the run, and each growing Update broadcasts the current reach so that the
// receiver can add to hits and points. EndGrowth turns those totals into extra score once. The
// growth limit is shared by all explosions, so changing it also affects those still growing.
float g_explosionMaxRadius = 120.0f;

namespace {

constexpr float kStartSize = 5.0f;
constexpr float kGrowth = 300.0f; // units per second
constexpr float kFade = 4.0f;     // alpha per second

const float* Centre(const CSceneNode& node) {
    // Static, so the returned pointer stays valid after the call.
    static const float none[3] = {0.0f, 0.0f, 0.0f};
    return node.transform ? node.transform->GetPosition() : none;
}

} // namespace

bool CExplosion::Init(int index_) {
    index = index_;
    if (g_gfx)
        particles.texture = g_gfx->GetTextureManager()->Load("particle", false);
    particles.sizeMin = 10;
    particles.sizeMax = 20;
    particles.SetSpread(30, 30);
    particles.velocityRange = 125;
    particles.accelerating = false;
    particles.timeScaled = true;
    particles.randomColor = false;
    particles.blendSource = GFX_SRC_ALPHA;
    particles.blendDestination = GFX_ONE;

    explosionSprite.Load(32.0f, 32.0f, "explosion");
    explosionSprite.SetBlend(true);
    explosionNode.mesh = &explosionSprite;

    bool swedish = g_engine && g_engine->GetLanguage() == 1;
    // The order must match the Picture values, which index the loaded sprites. Only the first two
    // names depend on the language.
    const char* names[PICTURE_COUNT] = {
        swedish ? "hit_bonus_double_swe" : "hit_bonus_double",
        swedish ? "hit_bonus_triple_swe" : "hit_bonus_triple",
        "hit_bonus_mega",
    };
    for (int i = 0; i < PICTURE_COUNT; ++i) {
        pictures[i].Load(128.0f, 32.0f, names[i]);
        pictures[i].SetBlend(true);
    }
    shownPicture = PICTURE_DOUBLE;
    pictureNode.mesh = &pictures[PICTURE_DOUBLE];
    return true;
}

void CExplosion::SetBigRadius(bool big) { g_explosionMaxRadius = big ? 160.0f : 120.0f; }

// Restarting a running explosion also drops a bonus picture that is still waiting or showing.
void CExplosion::Start(float x, float y) {
    if (explosionNode.transform)
        explosionNode.transform->SetPosition(x, y, 0.0f);
    particles.EmitAll(x, y);
    active = true;
    fullSize = false;
    size = kStartSize;
    explosionSprite.SetSize(size, size);
    alpha = 1.0f;
    hits = 0;
    points = 0;
    pictureShown = false;
}

void CExplosion::Update(const ActionBuffer* actions, float dt) {
    (void)actions;
    if (!active) {
        // The picture's clock runs only after the blast has faded. It starts at 0.3, so the
        // picture stays opaque for about 0.2 s until 0.5 is reached, then loses its alpha over
        // roughly one second.
        if (!pictureShown)
            return;
        pictureTime += dt;
        pictureVisible = true;
        if (pictureTime >= 0.5f) {
            pictureAlpha -= dt;
            if (pictureAlpha < 0.0f)
                pictureShown = false;
        }
        return;
    }

    particles.Update(dt);
    if (fullSize) {
        // From full alpha the fade lasts a quarter of a second.
        alpha -= kFade * dt;
        if (alpha <= 0.0f)
            active = false;
    } else if (size < g_explosionMaxRadius) {
        // The limit is tested before the step, so the last step may pass it: with dt 0.016 the
        // size gains 4.8 a step and stops at 120.2 after 24 steps. The following Update ends the
        // growth without another broadcast.
        size += kGrowth * dt;
        explosionSprite.SetSize(size, size);
        const float* centre = Centre(explosionNode);
        // The size is the sprite's full width, so half of it is sent as the reach: a size of 120
        // reaches 60 from the centre.
        ExplosionHitMsg hit = {index, size * 0.5f, centre[0], centre[1], centre[2]};
        Broadcast(MSGMASK_GAME, MSG_EXPLOSION_GROWING, &hit);
    } else {
        EndGrowth();
    }
}

void CExplosion::EndGrowth() {
    if (hits > 1) {
        Sound(SND_MULTIPLE_HIT_BONUS);
        pictureShown = true;
        pictureTime = 0.3f;
        pictureVisible = false;
        pictureAlpha = 1.0f;
        // The bonus comes on top of the points counted in the total: 3 hits with 300 points add 2
        // * 300 = 600.
        uint32_t bonus = uint32_t(hits - 1) * uint32_t(points);
        Broadcast(MSGMASK_GAME, MSG_ADD_SCORE, &bonus);
        shownPicture = hits == 2 ? PICTURE_DOUBLE : hits == 3 ? PICTURE_TRIPLE : PICTURE_MEGA;
        pictureNode.mesh = &pictures[shownPicture];
        const float* centre = Centre(explosionNode);
        if (pictureNode.transform)
            pictureNode.transform->SetPosition(centre[0], centre[1], 0.0f);
    }
    // Set with or without a bonus, so that the next Update starts the fade.
    fullSize = true;
}

void CExplosion::Render() {
    // While the blast is active it takes precedence, so a bonus picture already chosen stays
    // hidden until the fade is over.
    if (active) {
        g_gfx->Color4f(1.0f, 1.0f, 1.0f, alpha);
        explosionNode.Draw();
        g_gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        particles.Render();
    } else if (pictureShown && pictureVisible) {
        g_gfx->Color4f(1.0f, 1.0f, 1.0f, pictureAlpha);
        pictureNode.Draw();
    }
}
