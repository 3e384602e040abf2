// What the module's three entry points do: start-up, the state factory and release.
#pragma once

class IEngine;
class IEngineState;

// False only when the archive check fails, and then nothing else has been done.
bool GameModule_Init(IEngine* engine);
// A new state for the id, or NULL for an id without a class (and when memory runs out).
IEngineState* GameModule_CreateState(int id);
// Waits for online high-score workers that still run and releases the game font if start-up
// made one.
void GameModule_Free();
// Makes g_font from "xmasfont" and "xmasfontdata.dat", drawn in cells of 50 x 50; false when
// no font could be made.
bool CreateGameFont();
