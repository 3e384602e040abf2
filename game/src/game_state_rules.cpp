// The game state's messages and the commands behind them: targets, attacks, hits, bonus effects,
// spare packages and the course of a game.
#include "game_state.h"

#include "engine_interface.h"
#include "game_globals.h"

namespace {

void Sound(int id) { g_engine->BroadcastMessage(MSGMASK_SOUND, id, nullptr); }

} // namespace

void CEngineState_Game::OnMessage(int message, void* param) {
    (void)message;
    (void)param;
}

void CEngineState_Game::LowAmmoOff() {
    Sound(MSG_LOW_AMMO_SOUND_OFF);
    g_engine->BroadcastMessage(MSGMASK_GAME, MSG_LOW_AMMO_OFF, nullptr);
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
    rocketsLeft[0] = ROCKETS;
    rocketsLeft[1] = ROCKETS;
    playing = false;
    levelManager.NextLevel();
}
