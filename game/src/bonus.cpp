// CBonus: spawning, waiting, blinking, collection and drawing.
#include "bonus.h"

#include "game_globals.h"
#include "game_messages.h"
#include "gfx_interface.h"
#include "random.h"
#include "transform.h"

#include <cmath>

namespace {

constexpr float kSize = 48.0f;
constexpr float kShownTime = 4.0f;
constexpr float kBlinkTime = 0.25f;
// With the shown time this gives an uncollected bonus about 6 seconds: 4 + 8 * 0.25.
constexpr int32_t kBlinkChanges = 8;

// Indexed by bonus type, so the order must follow the BONUS_ values.
const char* const kTextures[BONUS_TYPE_COUNT] = {
    "bonus_rockets", "bonus_shield", "bonus_paket",     "bonus_rockets_5",
    "bonus_slow",    "bonus_big",    "bonus_rockets_7", "bonus_rockets_9",
};

void AddRockets(int32_t count) { Broadcast(MSGMASK_GAME, MSG_ADD_ROCKETS, &count); }

} // namespace

bool CBonus::Init() {
    // Half of kSize. It stays fixed while a collected bonus grows.
    radius = 24.0f;
    for (int i = 0; i < BONUS_TYPE_COUNT; ++i) {
        sprites[i].Load(kSize, kSize, kTextures[i]);
        sprites[i].SetBlend(true);
    }
    node.mesh = &sprites[0];
    if (node.transform)
        node.transform->SetPosition(0.0f, 0.0f, 0.0f);
    return true;
}

void CBonus::Spawn(int32_t type_) {
    // y takes the earlier random number.
    float y = float(50.0 + std::trunc(RandomValue() * 199.99 / RANDOM_MAX));
    // Whole numbers from 50: a random value of 0 gives 50, and RANDOM_MAX gives 50 + 699 = 749.
    float x = float(50.0 + std::trunc(RandomValue() * 699.99 / RANDOM_MAX));
    if (node.transform)
        node.transform->SetPosition(x, y, 0.0f);
    Sound(SND_NY_BONUS_KOMMER_FRAM);
    type = type_;
    if (type >= 0 && type < BONUS_TYPE_COUNT)
        currentSprite = &sprites[type];
    node.mesh = currentSprite;
    // An earlier collection may have left this sprite enlarged.
    currentSprite->SetSize(kSize, kSize);
    timer = 0.0f;
    active = true;
    blinking = false;
    visible = true;
    blinkCount = 0;
    collected = false;
    size = kSize;
    alpha = 1.0f;
}

// An active bonus is in one of three phases: shown steadily, blinking, or collected and fading.
// timer drives the first two and alpha the last.
void CBonus::Update(const ActionBuffer* actions, float dt) {
    (void)actions;
    if (!active)
        return;
    timer += dt;
    // Tested before the blinking, so a caught bonus can no longer run out and play the missed
    // sound. Alpha falls by 1 per second, so the fade lasts about a second.
    if (collected) {
        alpha -= dt;
        size += 1.0f; // per step, not per second
        currentSprite->SetSize(size, size);
        if (alpha < 0.0f)
            active = false;
        return;
    }
    if (!blinking) {
        if (timer > kShownTime) {
            // The rest is carried, as between the blinks, so each change comes in the first
            // step past its quarter second.
            blinking = true;
            timer -= kShownTime;
            visible = false;
        }
        return;
    }
    // At most one change per call; what is left of a long step counts toward the next change.
    if (timer > kBlinkTime) {
        visible = !visible;
        timer -= kBlinkTime;
        // The eighth change ends the bonus uncollected.
        if (++blinkCount >= kBlinkChanges) {
            active = false;
            Sound(SND_PLAYER_MISSED_BONUS);
        }
    }
}

void CBonus::Render() {
    if (!active || !visible)
        return;
    // alpha is 1 until collection, then carries the fade.
    g_gfx->Color4f(1.0f, 1.0f, 1.0f, alpha);
    currentSprite->PrepareDraw();
    g_gfx->PushMatrix();
    if (node.transform)
        node.transform->Apply();
    currentSprite->Render();
    g_gfx->PopMatrix();
}

// Compares the distance between centres with the sum of the radii: a hitRadius of 30 hits below
// 54, and exactly 54 misses. It looks at position only, not at whether the bonus is active.
bool CBonus::HitTest(const float point[3], float hitRadius) const {
    const float* at = node.transform ? node.transform->GetPosition() : nullptr;
    if (!at)
        return false;
    float dx = point[0] - at[0], dy = point[1] - at[1], dz = point[2] - at[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz) < hitRadius + radius;
}

// Plays the sound and broadcasts the effect at once; the fade that follows is only for show.
void CBonus::Collect() {
    if (!active)
        return;
    Sound(SND_PLAYER_GOT_BONUS);
    switch (type) {
    case BONUS_ROCKETS:
        AddRockets(3);
        break;
    case BONUS_SHIELD:
        Broadcast(MSGMASK_GAME, MSG_SHIELD_BONUS, nullptr);
        break;
    case BONUS_PACKAGE:
        Broadcast(MSGMASK_GAME, MSG_EXTRA_PACKAGE, nullptr);
        break;
    case BONUS_ROCKETS_5:
        AddRockets(5);
        break;
    case BONUS_SLOW:
        Broadcast(MSGMASK_GAME, MSG_SLOW_BONUS, nullptr);
        break;
    case BONUS_BIG:
        Broadcast(MSGMASK_GAME, MSG_BIG_BONUS, nullptr);
        break;
    case BONUS_ROCKETS_7:
        AddRockets(7);
        break;
    case BONUS_ROCKETS_9:
        AddRockets(9);
        break;
    default:
        break;
    }
    // active stays true, because Update and Render must go on running for the fade; Update clears
    // it once alpha drops below 0.
    collected = true;
    // Caught in a blink's dark phase it would grow and fade unseen.
    visible = true;
    timer = 0.0f;
}
