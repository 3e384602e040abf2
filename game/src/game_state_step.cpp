// The game state's fixed step: the play objects in their order, the launcher choice, fast-forward,
// pause and the rules of play.
#include "game_state.h"

#include "cursor_interface.h"
#include "game_globals.h"
#include "game_keys.h"
#include "input_interface.h"
#include "sound_interface.h"

namespace {

constexpr int kLeftButton = 0;
constexpr int kRightButton = 1;

// The two flags give three states in use: standing (available, not launched), flying (both) and
// spent (launched, no longer available). AddRockets refills the spent ones.
bool Standing(const CPlayerRocket& rocket) { return rocket.available && !rocket.launched; }
bool Flying(const CPlayerRocket& rocket) { return rocket.available && rocket.launched; }

float DistanceSq(const float* a, const CVector3& b) {
    const float dx = a[0] - b.x;
    const float dy = a[1] - b.y;
    return dx * dx + dy * dy;
}

} // namespace

void CEngineState_Game::Update(ActionBuffer* actions, float step) {
    // Cleared once per step and not in Tick, so the test below sees the count of the first Tick
    // alone.
    readyCount = 0;
    if (paused)
        return;
    // Outside a game the right button is only the screens' press: no pause menu could undo it.
    if (inGame && g_input->MouseButtonPressed(kRightButton)) {
        if (g_sound)
            g_sound->Pause();
        Broadcast(MSGMASK_GUI, MSG_PAUSE, nullptr);
    }
    Tick(actions, step);
    bool extraTicks = false;
    // Fast-forward starts with a left click when no rocket is standing or flying, and lasts until
    // no missile or UFO is active.
    if (fastForward) {
        if (activeMissiles > 0 || activeUfos > 0)
            extraTicks = true;
        else
            fastForward = false;
    } else if (readyCount == 0 && rocketsLeft[0] == 0 && rocketsLeft[1] == 0 &&
               g_input->MouseButtonPressed(kLeftButton)) {
        fastForward = true;
        extraTicks = true;
    }
    if (!extraTicks)
        return;
    // The presses of this step belong to its first Tick: one click fires at most one rocket,
    // and F5 toggles the sound once.
    repeatTick = true;
    for (int i = 0; i < 3; ++i)
        Tick(actions, step);
    repeatTick = false;
}

// The order matters: UFOs and missiles are updated and counted first, because MoveRockets and
// PlayRules decide by activeMissiles and activeUfos of this same Tick.
void CEngineState_Game::Tick(ActionBuffer* actions, float step) {
    activeMissiles = 0;
    activeUfos = 0;
    for (CBonus& bonus : bonusItems)
        bonus.Update(actions, step);
    shieldLeft.Update(actions, step);
    shieldRight.Update(actions, step);
    for (CUfo& ufo : ufos) {
        ufo.Update(actions, step);
        if (ufo.IsActive())
            ++activeUfos;
    }
    for (CExplosion& explosion : explosions)
        explosion.Update(actions, step);
    for (int k = 0; k < PACKAGES; ++k) {
        packages[k].Update(actions, step);
        markers[k].Update(actions, step);
    }
    for (CParticleBurst& burst : packageBursts) {
        if (burst.IsActive())
            burst.Update(actions, step);
    }
    for (int i = 0; i < MISSILES; ++i) {
        CMissile& missile = missiles[i];
        // Tested before the update, so a missile that ends in this Tick is still counted. The
        // level can therefore complete one Tick later at the earliest.
        if (missile.IsBusy()) {
            if (missile.IsHoming())
                EvadeRockets(&missile);
            missile.Update(actions, step);
            ++activeMissiles;
        }
        if (debrisBursts[i].IsActive())
            debrisBursts[i].Update(actions, step);
    }
    MoveRockets(actions, step);
    UpdateSmoke(step);
    if (playing)
        PlayRules(step);
}

// Picks the flying rocket with the smallest DistanceSq and hands its target point to the homing
// missile as the point to evade. Both that value and the missile's squared distance to the point
// must be below 40000, which is 200 squared. Distances of 100 and 150 give 10000 and 22500, so the
// missile reacts.
void CEngineState_Game::EvadeRockets(CMissile* missile) {
    float bestRocket = 50000.0f;
    float bestMissile = 50000.0f;
    const CVector3* evadePoint = nullptr;
    for (int i = 0; i < ROCKETS; ++i) {
        for (CPlayerRocket* rocket : {&leftRockets[i], &rightRockets[i]}) {
            if (!Flying(*rocket))
                continue;
            const float r = rocket->DistanceSq();
            if (r < bestRocket) {
                bestRocket = r;
                evadePoint = &rocket->GetTarget();
                bestMissile = missile->DistanceSq(&evadePoint->x);
            }
        }
    }
    if (evadePoint && bestMissile < 40000.0f && bestRocket < 40000.0f)
        missile->SetHomingTarget(&evadePoint->x);
}

void CEngineState_Game::MoveRockets(ActionBuffer* actions, float step) {
    // Firing stays possible after the last attack while a missile or UFO is still about. The extra
    // Ticks of fast-forward never fire.
    const bool firing = !repeatTick && playing && !gameOver &&
                        (!levelManager.AttacksDone() || activeMissiles > 0 || activeUfos > 0);
    int candidate[2] = {-1, -1};
    if (firing) {
        for (int side = 0; side < 2; ++side) {
            const CPlayerRocket* rockets = Rockets(side);
            for (int i = 0; i < ROCKETS && candidate[side] < 0; ++i) {
                if (Standing(rockets[i]))
                    candidate[side] = i;
            }
        }
    }
    // With a rocket ready on both sides, a click goes to the launcher nearer the cursor, and a tie
    // to the left. If only one side has a rocket, it stays the candidate at whatever distance.
    if (candidate[0] >= 0 && candidate[1] >= 0 && g_input->MouseButtonPressed(kLeftButton)) {
        const float* hotSpot = g_cursor->GetHotSpot();
        const float left = DistanceSq(hotSpot, leftRockets[candidate[0]].GetHome());
        const float right = DistanceSq(hotSpot, rightRockets[candidate[1]].GetHome());
        if (right < left)
            candidate[0] = -1;
        else
            candidate[1] = -1;
    }
    for (int side = 0; side < 2; ++side) {
        CPlayerRocket* rockets = Rockets(side);
        for (int i = 0; i < ROCKETS; ++i) {
            if (rockets[i].available)
                ++readyCount;
            rockets[i].Update(actions, step, i == candidate[side]);
        }
    }
}

void CEngineState_Game::UpdateSmoke(float step) {
    for (int side = 0; side < 2; ++side) {
        if (!launcherDestroyed[side])
            continue;
        launcherSmoke[side].Update(step);
        // Emits on every fourth Tick: the counter passes 1, 2 and 3, and 4 emits and sets it back
        // to 0.
        if (++smokeCounter[side] > 3) {
            launcherSmoke[side].Emit(1);
            smokeCounter[side] = 0;
        }
    }
}

void CEngineState_Game::RecountRockets() {
    for (int side = 0; side < 2; ++side) {
        const CPlayerRocket* rockets = Rockets(side);
        rocketsLeft[side] = 0;
        for (int i = 0; i < ROCKETS; ++i)
            rocketsLeft[side] += !rockets[i].launched;
    }
}

void CEngineState_Game::PlayRules(float step) {
    const bool click = !repeatTick && g_input->MouseButtonPressed(kLeftButton);
    // rocketsLeft still holds the count from before MoveRockets, so the click that fires the last
    // rocket does not sound as out of ammo.
    if (rocketsLeft[0] == 0 && rocketsLeft[1] == 0 && click)
        Sound(SND_NO_AMMO);

    // The old total is compared with the new one, so the warning starts once, on the crossing:
    // from 11 to 10, or from 20 to 5 when a launcher falls. In the lower range it ends when the
    // last rocket is gone.
    const int32_t total = rocketsLeft[0] + rocketsLeft[1];
    if (total > 10) {
        RecountRockets();
        const int32_t now = rocketsLeft[0] + rocketsLeft[1];
        if (now >= 1 && now <= 10) {
            Sound(MSG_LOW_AMMO_SOUND_ON);
            Broadcast(MSGMASK_GAME, MSG_LOW_AMMO_ON, nullptr);
        }
    } else if (total >= 1) {
        RecountRockets();
        if (rocketsLeft[0] + rocketsLeft[1] == 0)
            LowAmmoOff();
    }

    bool packageStands = false;
    for (const CPackage& package : packages)
        packageStands = packageStands || !package.IsDestroyed();
    if (!packageStands) {
        levelManager.ClearAttacks();
        if (!gameOver)
            EndGame();
        // Returns before the completion test below, which would otherwise find the attacks cleared
        // and the sky empty and complete a level of a game that has ended.
        if (activeMissiles == 0 && activeUfos == 0) {
            playing = false;
            LowAmmoOff();
            return;
        }
    }

    // With three packages lost and no rockets left the remaining attacks are dropped, so the level
    // ends once the sky is clear.
    if (packagesLostThisLevel == 3 && rocketsLeft[0] == 0 && rocketsLeft[1] == 0)
        levelManager.ClearAttacks();

    if (activeMissiles == 0) {
        if (levelManager.AttacksDone()) {
            if (activeUfos == 0)
                CompleteLevel();
        } else {
            levelManager.PrimeAttackTimer();
        }
    }

    levelManager.Update(step);

    // Runs only during play, and not in the extra Ticks, where the same key press would switch the
    // sound back.
    if (!repeatTick && g_input->KeyPressed(KEY_F5) && g_sound)
        g_sound->SetEnabled(!g_sound->IsEnabled());
}
