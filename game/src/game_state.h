// CEngineState_Game: the play field, its play objects, the fixed step of play and the rules of a
// game, driven by broadcast messages.
#pragma once

#include "bonus.h"
#include "engine_state.h"
#include "explosion.h"
#include "game_messages.h"
#include "level_manager.h"
#include "missile.h"
#include "package.h"
#include "particle_burst.h"
#include "particle_emitter.h"
#include "player_rocket.h"
#include "screen.h"
#include "shield.h"
#include "ufo.h"
#include "vector3.h"

#include <cstdint>

// The slot at which the next search for a free missile starts; 0 at load and never reset.
extern int32_t g_missileCursor;

// What an enemy missile aims at: 0..6 a package, or one of the launchers.
enum TargetId : int32_t {
    TARGET_LEFT_LAUNCHER = 7,
    TARGET_RIGHT_LAUNCHER = 8,
};

// Made by the factory in one allocation that holds every play object, so play never allocates.
// It never shows or hides itself: whether a game runs is a matter of its flags. The camera is
// registered in Init and taken off the engine's camera holder when the state is deleted.
class CEngineState_Game : public IEngineState {
public:
    static constexpr int MISSILES = 40;
    static constexpr int ROCKETS = 15; // per launcher
    static constexpr int EXPLOSIONS = 2 * ROCKETS;
    static constexpr int UFOS = 3;
    static constexpr int BONUS_ITEMS = 4;
    static constexpr int PACKAGES = 7;
    static constexpr int BURSTS = PACKAGES + 2; // the packages', then the launchers'
    static constexpr int TARGETS = 5;

    CEngineState_Game();
    ~CEngineState_Game() override;

    // Always true.
    bool Init() override;
    void Exit() override {}
    const char* GetName() override { return "CEngineState_Game"; }
    void OnMessage(int message, void* param) override;
    uint32_t GetMessageMask() override { return MSGMASK_GAME | MSGMASK_GUI; }
    // While paused only the background, packages, markers, bursts and launcher smoke.
    void Render() override;
    // Nothing while paused; during a game the right button pauses from the next step on;
    // fast-forward runs the Tick four times.
    void Update(ActionBuffer* actions, float step) override;

    void Tick(ActionBuffer* actions, float step);

    bool Command_KillTarget(int target);
    void Command_LaunchNewAttack(int count);
    bool Command_LaunchNewAttack(int missile, int target);
    // 0..39, or -1 when every missile is busy.
    int FindFreeMissile();
    void SplitMissile(const PositionMsg* p);
    void UfoFireMissile(const PositionMsg* p);
    void SpawnBonus(int type);
    void AddRockets(int count);
    void ActivateShields();
    bool UsePackage();
    void BeginLevel();
    void StartLevel();
    void CompleteLevel();
    void EndGame();
    void StopPlay();
    void ResetLevel();
    void ReloadRockets();
    // The launchers' rockets and the packages that the tally took from view.
    void RestoreField();
    void InitSmoke();

    CScreenCamera camera;
    CBonus bonusItems[BONUS_ITEMS];
    CShield shieldLeft;
    CShield shieldRight;
    CUfo ufos[UFOS];
    CMissile missiles[MISSILES];
    CParticleBurst debrisBursts[MISSILES];
    CPlayerRocket leftRockets[ROCKETS];
    CPlayerRocket rightRockets[ROCKETS];
    CExplosion explosions[EXPLOSIONS];
    CVector3 launcherCentre[2];
    int32_t rocketsLeft[2] = {0, 0};
    int32_t readyCount = 0;
    bool lastLevelDone = false;
    bool fastForward = false;
    bool shieldBonusReturned = false;
    bool launcherDestroyed[2] = {false, false};
    int32_t smokeCounter[2] = {0, 0};
    int32_t activeMissiles = 0;
    int32_t activeUfos = 0;
    CParticlePool<105> launcherSmoke[2];
    CPackage packages[PACKAGES];
    CParticleBurst packageBursts[BURSTS];
    CNewPackageMarker markers[PACKAGES];
    CPicture background; // the sprite and the node that draws it
    CLevelManager levelManager;
    int32_t packagesLostThisLevel = 0;
    uint32_t scorePoints = 0;
    bool playing = false;
    bool paused = false;
    int32_t splitTargets[TARGETS] = {};
    int32_t targets[TARGETS] = {};
    uint8_t packageCandidate[PACKAGES] = {};
    int32_t sparePackages = 0;
    bool gameOver = false;
    // From MSG_NEW_GAME until the game ends or is cancelled: while the pause menu can open.
    bool inGame = false;
    // Set for the three extra Ticks of a fast-forward step: a press went to the first.
    bool repeatTick = false;

private:
    CPlayerRocket* Rockets(int launcher) { return launcher == 0 ? leftRockets : rightRockets; }
    CShield& Shield(int launcher) { return launcher == 0 ? shieldLeft : shieldRight; }
    int32_t ScoreFactor() { return levelManager.GetLevelRow()->scoreFactor; }
    void AddScore(uint32_t points);
    void LowAmmoOff();
    void RecountRockets();
    void MoveRockets(ActionBuffer* actions, float step);
    void EvadeRockets(CMissile* missile);
    void UpdateSmoke(float step);
    void PlayRules(float step);
    void ExplosionGrowing(const ExplosionHitMsg* e);
    // The message families: hits and bursts, attacks, the tally's requests, bonus effects and
    // the course of a game.
    void OnHitMessage(int message, void* param);
    void OnAttackMessage(int message, void* param);
    void OnTallyMessage(int message);
    void OnBonusMessage(int message, void* param);
    void OnCourseMessage(int message);
    void NewGame();
    void CancelGame();
    bool KillLauncher(int launcher);
};
