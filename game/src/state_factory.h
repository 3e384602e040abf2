// The engine-state factory: a state id to a new state of its class.
#pragma once

class IEngineState;

// NULL for an id without a class, and when memory runs out. The engine owns the result.
IEngineState* CreateGameState(int id);
