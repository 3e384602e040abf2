// The game state's messages and the commands behind them: targets, attacks, hits, bonus effects,
// spare packages and the course of a game.
#include "game_state.h"

#include "game_globals.h"
#include "log_interface.h"
#include "random.h"
#include "sound_interface.h"

namespace {

bool InRange(int32_t index, int count) { return index >= 0 && index < count; }

} // namespace

void CEngineState_Game::OnMessage(int message, void* param) {
    // Whatever FollowPause accepts goes no further. It is handed the address of paused, so the
    // flag changes here and not in a handler below.
    if (FollowPause(message, &paused))
        return;
    switch (message) {
    case MSG_EXPLOSION_START:
    case MSG_EXPLOSION_GROWING:
    case MSG_BURST:
    case MSG_MISSILE_EXPLODED:
    case MSG_MISSILE_ARRIVED:
        OnHitMessage(message, param);
        break;
    case MSG_LAUNCH_ATTACK:
    case MSG_SPLIT_MISSILE:
    case MSG_UFO_FIRE:
        OnAttackMessage(message, param);
        break;
    case MSG_TAKE_ROCKET:
    case MSG_HIDE_NEXT_PACKAGE:
    case MSG_HIDE_ALL_PACKAGES:
    case MSG_USE_PACKAGES:
        OnTallyMessage(message);
        break;
    case MSG_SPAWN_BONUS:
    case MSG_ADD_ROCKETS:
    case MSG_SHIELD_BONUS:
    case MSG_SLOW_BONUS:
    case MSG_BIG_BONUS:
    case MSG_EXTRA_PACKAGE:
    case MSG_MARKER_DONE:
        OnBonusMessage(message, param);
        break;
    case MSG_NEW_GAME:
    case MSG_LEVEL_INTRO_DONE:
    case MSG_BONUS_DONE:
    case MSG_LAST_LEVEL_DONE:
    case MSG_CANCEL_GAME:
        OnCourseMessage(message);
        break;
    default:
        break;
    }
}

// Records come from the module's own play objects; an index outside its array is dropped rather
// than written through.
void CEngineState_Game::OnHitMessage(int message, void* param) {
    // The cast is made before the message is known, so position may be read only in the cases
    // whose record really is a PositionMsg. The other cases cast param again.
    const PositionMsg* position = static_cast<const PositionMsg*>(param);
    switch (message) {
    case MSG_EXPLOSION_START:
        if (position && InRange(position->index, EXPLOSIONS))
            explosions[position->index].Start(position->x, position->y);
        break;
    case MSG_EXPLOSION_GROWING:
        if (param)
            ExplosionGrowing(static_cast<const ExplosionHitMsg*>(param));
        break;
    case MSG_BURST:
        // Burst slots share their numbers with target ids: 0..6 are the packages, 7 and 8 the
        // launchers. KillLauncher relies on this when it sends a target id as the index.
        if (position && InRange(position->index, BURSTS))
            packageBursts[position->index].Emit(position->x, position->y);
        break;
    case MSG_MISSILE_EXPLODED: {
        const MissileExplodedMsg* exploded = static_cast<const MissileExplodedMsg*>(param);
        if (exploded && InRange(exploded->missile, MISSILES)) {
            // A burst belongs to a missile slot, not to one missile, so the colours are set for
            // both answers. Otherwise a slot would keep those of the missile that used it before.
            debrisBursts[exploded->missile].SetHomingColors(exploded->wasHoming != 0);
            debrisBursts[exploded->missile].Emit(exploded->x, exploded->y);
        }
        break;
    }
    case MSG_MISSILE_ARRIVED: {
        const MissileArrivedMsg* arrived = static_cast<const MissileArrivedMsg*>(param);
        if (!arrived || !InRange(arrived->missile, MISSILES))
            break;
        // True means that this hit destroyed something, and the missile explodes with it. A
        // shielded launcher, one with no rockets or a package already down answers false, which
        // leaves just the sound.
        if (Command_KillTarget(arrived->target))
            missiles[arrived->missile].Explode();
        else
            Sound(SND_ENEMY_MISSILE_EXPLODE);
        break;
    }
    default:
        break;
    }
}

void CEngineState_Game::OnAttackMessage(int message, void* param) {
    const PositionMsg* position = static_cast<const PositionMsg*>(param);
    switch (message) {
    case MSG_LAUNCH_ATTACK:
        if (param)
            Command_LaunchNewAttack(*static_cast<const int32_t*>(param));
        break;
    case MSG_SPLIT_MISSILE:
        if (position)
            SplitMissile(position);
        break;
    case MSG_UFO_FIRE:
        if (position && InRange(position->index, UFOS)) {
            UfoFireMissile(position);
            // The interval is drawn anew after each shot, so the gaps between a UFO's shots vary
            // within the level's range.
            ufos[position->index].SetFireInterval(float(levelManager.RandomUfoFireInterval()));
        }
        break;
    default:
        break;
    }
}

void CEngineState_Game::OnTallyMessage(int message) {
    switch (message) {
    case MSG_TAKE_ROCKET:
        // One message takes one rocket, the left launcher's before the right's. The next message
        // moves on to another rocket only because MarkUsed leaves launched set.
        for (int side = 0; side < 2; ++side) {
            CPlayerRocket* rockets = Rockets(side);
            for (int i = 0; i < ROCKETS; ++i) {
                if (!rockets[i].launched) {
                    rockets[i].MarkUsed();
                    return;
                }
            }
        }
        break;
    case MSG_HIDE_NEXT_PACKAGE:
        for (CPackage& package : packages) {
            // Packages that are already hidden or destroyed do not use up the message. With
            // package 0 destroyed and 1 and 2 standing, the first message hides 0 and 1, the
            // second hides 2.
            const bool passed = package.hidden || package.IsDestroyed();
            package.hidden = true;
            if (!passed)
                break;
        }
        break;
    case MSG_HIDE_ALL_PACKAGES:
        for (CPackage& package : packages)
            package.hidden = true;
        break;
    case MSG_USE_PACKAGES: {
        bool used = false;
        // Ends when the spares run out or no destroyed package is left without a marker. The sound
        // is played once, however many packages were used.
        while (UsePackage())
            used = true;
        if (used)
            Sound(SND_PLAYER_USED_BONUS_PAKET);
        break;
    }
    default:
        break;
    }
}

void CEngineState_Game::OnBonusMessage(int message, void* param) {
    const int32_t* value = static_cast<const int32_t*>(param);
    switch (message) {
    case MSG_SPAWN_BONUS:
        if (value)
            SpawnBonus(*value);
        break;
    case MSG_ADD_ROCKETS:
        if (value)
            AddRockets(*value);
        break;
    case MSG_SHIELD_BONUS:
        ActivateShields();
        break;
    case MSG_SLOW_BONUS:
        levelManager.RemoveSlowBonus();
        // The slow-motion bonuses are counted, so two in one level give 2, while the big radius
        // below is a plain switch. ResetLevel clears all three, which limits them to the current
        // level.
        ++CMissile::g_missileSlowMotion;
        ++CUfo::g_ufoSlowMotion;
        break;
    case MSG_BIG_BONUS:
        levelManager.RemoveBigBonus();
        CExplosion::SetBigRadius(true);
        break;
    case MSG_EXTRA_PACKAGE:
        // Spares carry over from level to level: ResetLevel leaves the count alone, and NewGame
        // sets it back to 0.
        ++sparePackages;
        levelManager.RemovePackageBonus();
        break;
    case MSG_MARKER_DONE:
        // Second half of UsePackage: the package stays under its marker until the marker reports
        // its index here.
        if (value && InRange(*value, PACKAGES))
            packages[*value].Restore();
        break;
    default:
        break;
    }
}

void CEngineState_Game::OnCourseMessage(int message) {
    switch (message) {
    case MSG_NEW_GAME:
        NewGame();
        break;
    case MSG_LEVEL_INTRO_DONE:
        BeginLevel();
        break;
    case MSG_BONUS_DONE:
        // After the last row nothing is left to play: the final score goes to the high-score
        // test by way of the game's end, over the field as the tally found it.
        if (lastLevelDone) {
            RestoreField();
            EndGame();
        } else {
            StartLevel();
        }
        break;
    case MSG_LAST_LEVEL_DONE:
        // Only noted here. The flag is acted on at MSG_BONUS_DONE, after the tally has run.
        lastLevelDone = true;
        break;
    case MSG_CANCEL_GAME:
        CancelGame();
        break;
    default:
        break;
    }
}

// The message carries a pointer to the member scorePoints, which holds the latest award and not a
// running total. The next award overwrites it, so a receiver has to add it up during the
// broadcast.
void CEngineState_Game::AddScore(uint32_t points) {
    scorePoints = points;
    Broadcast(MSGMASK_GAME, MSG_ADD_SCORE, &scorePoints);
}

// Tests every active missile, bonus and UFO against the circle the explosion has now reached. Each
// hit is paid at once, so one message can lead to several awards. With a score factor of 3 a
// missile gives 75 points, a UFO 150 and a bonus 600.
void CEngineState_Game::ExplosionGrowing(const ExplosionHitMsg* e) {
    if (!InRange(e->explosion, EXPLOSIONS))
        return;
    CExplosion& explosion = explosions[e->explosion];
    const float centre[3] = {e->x, e->y, e->z};
    for (CMissile& missile : missiles) {
        if (missile.IsActive() && missile.IsWithin(centre, e->radius)) {
            const int32_t points = 25 * ScoreFactor();
            ++explosion.hits;
            explosion.points += points;
            missile.Explode();
            AddScore(uint32_t(points));
        }
    }
    for (CBonus& bonus : bonusItems) {
        // A collected bonus may still be active, so IsCollected keeps it from being paid again as
        // the explosion grows. Bonuses add to the score but not to the explosion's own hits and
        // points.
        if (bonus.IsActive() && !bonus.IsCollected() && bonus.HitTest(centre, e->radius)) {
            bonus.Collect();
            AddScore(uint32_t(200 * ScoreFactor()));
        }
    }
    for (CUfo& ufo : ufos) {
        if (ufo.IsActive() && ufo.IsHit(centre, e->radius)) {
            const int32_t points = 50 * ScoreFactor();
            ++explosion.hits;
            explosion.points += points;
            ufo.Explode();
            AddScore(uint32_t(points));
        }
    }
}

void CEngineState_Game::NewGame() {
    // A pause that outlived the last game must not start the new one frozen and silent.
    // MSG_RESUME also clears the screens that keep a pause.
    if (paused) {
        if (g_sound)
            g_sound->Resume();
        Broadcast(MSGMASK_GUI, MSG_RESUME, nullptr);
    }
    lastLevelDone = false;
    // No shield has been granted yet, so there is nothing for KillLauncher to report.
    // ActivateShields clears the flag.
    shieldBonusReturned = true;
    gameOver = false;
    inGame = true;
    // A marker still pulsing from the last game would replace a package that already stands.
    for (CNewPackageMarker& marker : markers)
        marker.Stop();
    for (CPackage& package : packages)
        package.Restore();
    for (CMissile& missile : missiles)
        missile.Reset();
    sparePackages = 0;
    // Must come before ResetLevel, whose last act is NextLevel: the first level is entered the
    // same way as the later ones.
    levelManager.Reset();
    // UpdateSmoke advances smoke just for destroyed launchers, and ResetLevel clears those flags.
    // Particles left from the last game would no longer be moved.
    launcherSmoke[0].KillAll();
    launcherSmoke[1].KillAll();
    ResetLevel();
    StartLevel();
}

// Leaves the game without MSG_GAME_OVER and without setting gameOver, unlike EndGame. Shields,
// UFOs and destroyed launchers stay as they are until NewGame calls ResetLevel.
void CEngineState_Game::CancelGame() {
    inGame = false;
    LowAmmoOff();
    playing = false;
    for (CMissile& missile : missiles)
        missile.Reset();
    for (CBonus& bonus : bonusItems)
        bonus.Deactivate();
    Broadcast(MSGMASK_GUI, MSG_SHOW_MAIN_MENU, nullptr);
}

// Returns true when this call destroyed the target. A package that is already down answers false
// and is not counted a second time in packagesLostThisLevel, which PlayRules reads.
bool CEngineState_Game::Command_KillTarget(int target) {
    if (InRange(target, PACKAGES)) {
        if (packages[target].IsDestroyed())
            return false;
        ++packagesLostThisLevel;
        packages[target].Destroy(target);
        return true;
    }
    if (target == TARGET_LEFT_LAUNCHER || target == TARGET_RIGHT_LAUNCHER)
        return KillLauncher(target - TARGET_LEFT_LAUNCHER);
    if (g_log)
        g_log->Log("CEngineState_Game::Command_KillTarget - FAILED illegal target ID %d", target);
    return false;
}

bool CEngineState_Game::KillLauncher(int side) {
    CShield& own = Shield(side);
    if (own.IsActive()) {
        own.Hit();
        // The two shields granted together are reported lost once: the first hit on either sets
        // the flag, and later hits skip the call.
        if (!shieldBonusReturned) {
            shieldBonusReturned = true;
            levelManager.PlayerLostShield();
        }
        return false;
    }
    if (rocketsLeft[side] == 0)
        return false;
    // This launcher is unshielded but the other one still has its shield. Clearing the flag makes
    // the next hit on that shield report a loss again.
    if (Shield(1 - side).IsActive()) {
        shieldBonusReturned = false;
        levelManager.RemoveShieldBonus();
    }
    launcherDestroyed[side] = true;
    // Starts above the limit of 3 in UpdateSmoke, so the first puff comes at the next update
    // instead of four Ticks later.
    smokeCounter[side] = 10;
    bool marked = false;
    CPlayerRocket* rockets = Rockets(side);
    for (int i = 0; i < ROCKETS; ++i) {
        if (!rockets[i].launched) {
            rockets[i].MarkUsed();
            marked = true;
        }
    }
    // rocketsLeft is recounted in PlayRules, at the end of a Tick, so a second missile arriving in
    // the same Tick still sees rockets here. Finding none to mark, it causes no second burst or
    // sound.
    if (!marked)
        return false;
    const CVector3& centre = launcherCentre[side];
    PositionMsg burst = {TARGET_LEFT_LAUNCHER + side, centre.x, centre.y, centre.z};
    Broadcast(MSGMASK_GAME, MSG_BURST, &burst);
    Sound(SND_ROCKET_TOWER_EXPLODE);
    return true;
}

// Launches count missiles at random entries of targets. When a target is refused the same free
// slot is tried again with a new draw. Successful rounds count as tries too, so the loop ends
// after 101 rounds at the latest.
void CEngineState_Game::Command_LaunchNewAttack(int count) {
    Sound(SND_MISSILE);
    LevelRow* row = levelManager.GetLevelRow();
    int m = FindFreeMissile();
    for (int tries = 0;;) {
        if (m == -1) {
            LogLine("CEngineState_Game::Command_LaunchNewAttack FAILED, no free missiles");
            return;
        }
        const int32_t t = targets[RandomBelow(TARGETS)];
        // With RandomValue in 0..32767, x falls in 10..789.99 and the start height in -99.99..0,
        // so missiles of one attack do not start level. A value of 16384 gives x of about 400.
        const float a = float(RandomValue() * (99.99 / 32767.0));
        const float x = float(10.0 + RandomValue() * (779.99 / 32767.0));
        CMissile& missile = missiles[m];
        missile.SetStart(x, -a);
        // Slots are reused, so the marks of the missile that flew in this one before are cleared
        // first.
        missile.SetHoming(false);
        missile.SetUfoMissile(false);
        // Splitting takes precedence: a homing missile is drawn from the level's stock only when
        // no split is left, so one round never spends both.
        if (levelManager.HasSplit()) {
            levelManager.UseSplit();
            row->splitHeight.Randomize();
            missile.ActivateSplit(row->splitHeight.chosen);
        } else if (levelManager.HasHoming()) {
            levelManager.UseHoming();
            missile.SetHoming(true);
        }
        // At most one UFO starts per round, in the first idle slot. When all three are flying,
        // UseUfo is not called and the UFO stays in stock for a later round.
        if (levelManager.HasUfo()) {
            for (CUfo& ufo : ufos) {
                if (ufo.IsActive())
                    continue;
                levelManager.UseUfo();
                ufo.Launch(float(levelManager.RandomUfoSpeed()));
                if (levelManager.UfosFire()) {
                    const int32_t interval = levelManager.RandomUfoFireInterval();
                    const int32_t firstShot = levelManager.RandomUfoFirstShot();
                    ufo.ArmFiring(float(firstShot), float(interval));
                }
                break;
            }
        }
        if (Command_LaunchNewAttack(m, t)) {
            // The test follows the launch, so a count of 0 still sends one missile. Returning
            // before the next search leaves the cursor just behind the last slot used.
            if (--count <= 0)
                return;
            m = FindFreeMissile();
        }
        if (++tries > 100) {
            LogLine("CEngineState_Game::Command_LaunchNewAttack FAILED stuck in loop, no "
                    "target available");
            return;
        }
    }
}

// Sends one missile slot at one target. False asks the caller to draw another target: the level
// skips dead targets and this one is dead, or the id is illegal. A launcher counts as dead once it
// has no rockets left.
bool CEngineState_Game::Command_LaunchNewAttack(int missile, int target) {
    const bool skip = (levelManager.GetLevelRow()->skipDeadTargets & 0xFF) != 0;
    if (InRange(target, PACKAGES)) {
        if (packages[target].IsDestroyed() && skip)
            return false;
        const float* at = packages[target].GetPosition();
        missiles[missile].Launch(target, at[0], at[1]);
        return true;
    }
    if (target == TARGET_LEFT_LAUNCHER || target == TARGET_RIGHT_LAUNCHER) {
        const int side = target - TARGET_LEFT_LAUNCHER;
        if (rocketsLeft[side] == 0 && skip)
            return false;
        missiles[missile].Launch(target, launcherCentre[side].x, launcherCentre[side].y);
        return true;
    }
    if (g_log)
        g_log->Log("CEngineState_Game::Command_LaunchNewAttack - FAILED illegal ID %d", target);
    return false;
}

// Searches round robin from the cursor, so a slot just used is the last to come up again. With the
// cursor at 39, slot 39 busy and slot 0 free, it returns 0 and leaves the cursor at 1. The slot is
// not reserved: it stays free until a missile is launched in it. On -1 the cursor does not move.
int CEngineState_Game::FindFreeMissile() {
    int slot = g_missileCursor;
    for (int n = 0; n < MISSILES; ++n) {
        if (!missiles[slot].IsBusy()) {
            g_missileCursor = (slot + 1) % MISSILES;
            return slot;
        }
        slot = (slot + 1) % MISSILES;
    }
    return -1;
}

void CEngineState_Game::SplitMissile(const PositionMsg* p) {
    int m = FindFreeMissile();
    // Number of children: a splitChildren of 4 gives 1 + (0..2), so one to three.
    int n = 1 + RandomBelow(levelManager.GetLevelRow()->splitChildren - 1);
    // p->index is the target of the missile that splits. Its entries are blanked with -1 so that
    // the children go elsewhere, and targets itself stays intact for later attacks.
    for (int i = 0; i < TARGETS; ++i)
        splitTargets[i] = targets[i] == p->index ? -1 : targets[i];
    bool launched = false;
    for (int tries = 0;;) {
        if (m == -1) {
            LogLine("CEngineState_Game::SplitMissile FAILED, no free missiles");
            // Some children may have started before the slots ran out, and those still get the
            // split sound.
            if (launched)
                Sound(SND_MISSILE_SPLIT);
            return;
        }
        CMissile& missile = missiles[m];
        missile.SetStart(p->x, p->y);
        missile.SetHoming(false);
        missile.SetUfoMissile(false);
        missile.SetSplitColors();
        int32_t t = -1;
        // Draws until an entry is not blank. BeginLevel puts two different launchers in entries 0
        // and 1, so blanking one target always leaves at least one entry and the loop ends.
        while (t == -1)
            t = splitTargets[RandomBelow(TARGETS)];
        if (Command_LaunchNewAttack(m, t)) {
            launched = true;
            if (--n <= 0) {
                Sound(SND_MISSILE_SPLIT);
                return;
            }
            m = FindFreeMissile();
        }
        if (++tries > 100) {
            LogLine("CEngineState_Game::SplitMissile FAILED stuck in loop, no target available");
            return;
        }
    }
}

// Fires a single missile from the UFO's position. A refused target is drawn again for the same
// slot, for at most 101 rounds, and the sound waits for a real launch.
void CEngineState_Game::UfoFireMissile(const PositionMsg* p) {
    int m = FindFreeMissile();
    for (int tries = 0;;) {
        if (m == -1) {
            LogLine("CEngineState_Game::UfoFireMissile FAILED, no free missiles");
            return;
        }
        missiles[m].SetStart(p->x, p->y);
        missiles[m].SetUfoMissile(true);
        const int32_t t = targets[RandomBelow(TARGETS)];
        if (Command_LaunchNewAttack(m, t)) {
            Sound(SND_UFO_FIRE_MISSILE);
            return;
        }
        if (++tries > 100) {
            LogLine("CEngineState_Game::UfoFireMissile FAILED stuck in loop, no target available");
            return;
        }
    }
}

// Takes the first idle slot. While all four are active the request is dropped without notice.
void CEngineState_Game::SpawnBonus(int type) {
    for (CBonus& bonus : bonusItems) {
        if (!bonus.IsActive()) {
            bonus.Spawn(type);
            return;
        }
    }
}

void CEngineState_Game::AddRockets(int count) {
    if (launcherDestroyed[0] && launcherDestroyed[1])
        return;
    // Fills from the highest index down, left before right. With both launchers empty, a count of
    // 3 restores left 14, right 14 and left 13. Rockets beyond the places that can be refilled are
    // lost.
    for (int i = ROCKETS - 1; i >= 0 && count > 0; --i) {
        for (int side = 0; side < 2 && count > 0; ++side) {
            CPlayerRocket& rocket = Rockets(side)[i];
            // A launched rocket that is still available is in flight and must not be reset under
            // way. Only spent places of an undestroyed launcher are refilled.
            if (launcherDestroyed[side] || rocket.available || !rocket.launched)
                continue;
            rocket.Reset();
            ++rocketsLeft[side];
            --count;
        }
    }
    // The same limit of 10 as in PlayRules, which switches the warning on when the total falls to
    // 10 or less.
    if (rocketsLeft[0] + rocketsLeft[1] > 10)
        LowAmmoOff();
}

void CEngineState_Game::ActivateShields() {
    // Lets KillLauncher report the loss of this new pair of shields. A launcher without rockets
    // gets no shield.
    shieldBonusReturned = false;
    if (rocketsLeft[0] > 0)
        shieldLeft.Activate();
    if (rocketsLeft[1] > 0)
        shieldRight.Activate();
    levelManager.RemoveShieldBonus();
}

bool CEngineState_Game::UsePackage() {
    if (sparePackages <= 0)
        return false;
    for (int k = 0; k < PACKAGES; ++k) {
        CPackage& package = packages[k];
        // A package whose marker is already running is passed over, so repeated calls give each
        // destroyed package one spare at most.
        if (!package.IsDestroyed() || package.IsReplacing())
            continue;
        --sparePackages;
        const float* at = package.GetPosition();
        markers[k].Start(k, at[0], at[1]);
        package.MarkReplacing();
        Broadcast(MSGMASK_GAME, MSG_PACKAGE_USED, nullptr);
        return true;
    }
    return false;
}

// Sets up the field and announces the level, but play does not start yet: BeginLevel follows at
// MSG_LEVEL_INTRO_DONE. The record is a local, so its address is valid only during the broadcast.
void CEngineState_Game::StartLevel() {
    RestoreField();
    LevelStartMsg start = {uint32_t(levelManager.GetLevelsStarted()), uint32_t(ScoreFactor())};
    Broadcast(MSGMASK_GUI, MSG_LEVEL_START, &start);
}

void CEngineState_Game::ReloadRockets() {
    for (int i = 0; i < ROCKETS; ++i) {
        leftRockets[i].Reset();
        rightRockets[i].Reset();
    }
}

void CEngineState_Game::RestoreField() {
    ReloadRockets();
    for (CPackage& package : packages)
        package.hidden = false;
}

void CEngineState_Game::BeginLevel() {
    const LevelRow* row = levelManager.GetLevelRow();
    playing = true;
    CMissile::SetSpeed(row->missileSpeed);
    g_rocketSpeed = row->rocketSpeed;
    packagesLostThisLevel = 0;

    // The launchers fill the first two entries and packages the rest, five in all. The attack
    // functions draw evenly from this list, so an id that appears twice is aimed at twice as
    // often.
    targets[0] = TARGET_LEFT_LAUNCHER;
    targets[1] = TARGET_RIGHT_LAUNCHER;
    int n = 0;
    int next = 2;
    for (int k = 0; k < PACKAGES; ++k) {
        packageCandidate[k] = 0;
        const CPackage& package = packages[k];
        // A destroyed package whose marker is running counts as a target, since it is about to
        // stand again.
        if (!package.IsDestroyed() || package.IsReplacing()) {
            packageCandidate[k] = 1;
            ++n;
            if (next < TARGETS)
                targets[next++] = k;
        }
    }
    // Too few packages to fill the list, so the gaps are drawn from the entries already set. With
    // only package 4 standing the list is 7, 8, 4 and two random repeats of these. Exactly three
    // packages fill it without help.
    if (n == 1) {
        targets[3] = targets[RandomBelow(3)];
        targets[4] = targets[RandomBelow(3)];
    } else if (n == 2) {
        targets[4] = targets[RandomBelow(4)];
    } else if (n >= 4) {
        // Replaces the first three packages found by three random ones. Clearing the candidate
        // mark after each draw keeps them distinct, and with at least four candidates the inner
        // loop always finds one.
        for (int entry = 2; entry < TARGETS; ++entry) {
            int k = RandomBelow(PACKAGES);
            while (packageCandidate[k] != 1)
                k = RandomBelow(PACKAGES);
            targets[entry] = k;
            packageCandidate[k] = 0;
        }
    }
}

void CEngineState_Game::CompleteLevel() {
    launcherSmoke[0].KillAll();
    launcherSmoke[1].KillAll();
    LevelCompleteMsg complete = {};
    for (int k = 0; k < PACKAGES; ++k)
        complete.intact[k] = packages[k].IsDestroyed() ? 0 : 1;
    // Counted from the rockets themselves and not from rocketsLeft, with each unlaunched one
    // adding 1.
    for (int i = 0; i < ROCKETS; ++i)
        complete.rocketsLeft += !leftRockets[i].launched + !rightRockets[i].launched;
    complete.multiplier = uint32_t(ScoreFactor());
    Broadcast(MSGMASK_GUI, MSG_LEVEL_COMPLETE, &complete);
    // Must come last: it moves the level manager on and refills rocketsLeft, while the record
    // above describes the level just played. The rockets keep their state for the tally until
    // RestoreField.
    ResetLevel();
}

// Reached from PlayRules when no package stands, and at MSG_BONUS_DONE after the last level.
// Clearing inGame stops the right button from opening the pause menu.
void CEngineState_Game::EndGame() {
    StopPlay();
    Broadcast(MSGMASK_GUI, MSG_GAME_OVER, nullptr);
    gameOver = true;
    inGame = false;
    for (CBonus& bonus : bonusItems)
        bonus.Deactivate();
}

void CEngineState_Game::StopPlay() {
    playing = false;
    launcherDestroyed[0] = false;
    launcherDestroyed[1] = false;
    shieldLeft.Deactivate();
    shieldRight.Deactivate();
    LowAmmoOff();
    for (CBonus& bonus : bonusItems)
        bonus.Deactivate();
    // Missiles in flight explode here, where CancelGame and NewGame simply reset them.
    for (CMissile& missile : missiles) {
        if (missile.IsActive())
            missile.Explode();
    }
    for (CUfo& ufo : ufos)
        ufo.Hide();
}

// Also called when no warning is on, so receivers must accept an off without an on before it.
void CEngineState_Game::LowAmmoOff() {
    Sound(MSG_LOW_AMMO_SOUND_OFF);
    Broadcast(MSGMASK_GAME, MSG_LOW_AMMO_OFF, nullptr);
}

void CEngineState_Game::ResetLevel() {
    fastForward = false;
    CMissile::g_missileSlowMotion = 0;
    CUfo::g_ufoSlowMotion = 0;
    CExplosion::SetBigRadius(false);
    launcherDestroyed[0] = false;
    launcherDestroyed[1] = false;
    for (CUfo& ufo : ufos)
        ufo.Hide();
    for (CBonus& bonus : bonusItems)
        bonus.Deactivate();
    shieldLeft.Deactivate();
    shieldRight.Deactivate();
    LowAmmoOff();
    // The counts are full from here on, though the rockets themselves are reset later, by
    // StartLevel. Nothing recounts them in between, because RecountRockets runs only during play.
    rocketsLeft[0] = ROCKETS;
    rocketsLeft[1] = ROCKETS;
    playing = false;
    levelManager.NextLevel();
}
