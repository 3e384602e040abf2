// The game module's three entry points, which the engine looks up by name. The engine owns the
// states that CreateEngineState makes and deletes them through their virtual destructor.
#pragma once

#include "module_export.h"

class IEngine;
class IEngineState;

// Called once, after the renderer and the sound plug-in exist; false ends start-up.
typedef bool InitGameDLLProc(IEngine* engine);
// A new state for the id, or NULL.
typedef IEngineState* CreateEngineStateProc(int id);
// Releases what the module holds; called after every state is gone, also after a failed init.
typedef void FreeGameDLLProc();

typedef InitGameDLLProc* InitGameDLLFn;
typedef CreateEngineStateProc* CreateEngineStateFn;
typedef FreeGameDLLProc* FreeGameDLLFn;

MODULE_EXPORT InitGameDLLProc InitGameDLL;
MODULE_EXPORT CreateEngineStateProc CreateEngineState;
MODULE_EXPORT FreeGameDLLProc FreeGameDLL;
