// A game module for the end-of-game screens' program test: the real game module, except that
// state 4 stands in for the game state. On F9 it reads "driver.txt" from the working directory
// (the score, then the number of levels begun) and ends such a game as the game state does: a new
// game, its level starts, the points and the game over, on which the real scoreboard gives its
// verdict and shows the game-over screen, and the escape menu disarms.
#include "game_module_interface.h"

#include "engine_interface.h"
#include "engine_state.h"
#include "game_globals.h"
#include "game_messages.h"
#include "game_module.h"
#include "input_interface.h"
#include "platform/dinput.h"
#include "state_ids.h"

#include <fstream>
#include <new>

namespace {

class CEndgameDriver : public IEngineState {
public:
    bool Init() override { return true; }
    void Exit() override {}
    const char* GetName() override { return "CEndgameDriver"; }
    uint32_t GetMessageMask() override { return MSGMASK_GUI; }
    void Render() override {}
    void Update(ActionBuffer* actions, float step) override {
        (void)actions;
        (void)step;
        if (!g_input->KeyPressed(DIK_F9))
            return;
        std::ifstream in("driver.txt");
        uint32_t score = 0;
        uint32_t levels = 0;
        if (!(in >> score >> levels))
            return;
        g_engine->BroadcastMessage(MSGMASK_GUI, MSG_NEW_GAME, nullptr);
        for (uint32_t level = 0; level < levels; ++level) {
            LevelStartMsg start = {level, level + 1};
            g_engine->BroadcastMessage(MSGMASK_GUI, MSG_LEVEL_START, &start);
        }
        g_engine->BroadcastMessage(MSGMASK_GAME, MSG_ADD_SCORE, &score);
        g_engine->BroadcastMessage(MSGMASK_GUI, MSG_GAME_OVER, nullptr);
    }
};

} // namespace

MODULE_EXPORT bool InitGameDLL(IEngine* engine) { return GameModule_Init(engine); }

MODULE_EXPORT IEngineState* CreateEngineState(int id) {
    if (id == STATE_GAME)
        return new (std::nothrow) CEndgameDriver();
    return GameModule_CreateState(id);
}

MODULE_EXPORT void FreeGameDLL() { GameModule_Free(); }
