// The module's three exported entry points.
#include "game_module_interface.h"

#include "engine_interface.h"
#include "game_module.h"

// Forwards the module's exported calls to the matching GameModule functions and keeps no state of
// its own.
MODULE_EXPORT bool InitGameDLL(IEngine* engine) { return GameModule_Init(engine); }

MODULE_EXPORT IEngineState* CreateEngineState(int id) { return GameModule_CreateState(id); }

MODULE_EXPORT void FreeGameDLL() { GameModule_Free(); }
