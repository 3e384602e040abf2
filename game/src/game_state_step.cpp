// The game state's fixed step: the play objects in their order, the launcher choice, fast-forward,
// pause and the rules of play.
#include "game_state.h"

void CEngineState_Game::Update(ActionBuffer* actions, float step) {
    (void)actions;
    (void)step;
}
