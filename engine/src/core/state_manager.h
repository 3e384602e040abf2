// The engine states: up to 20 live states in slots, the passes over them, and the game module
// that creates them.
#pragma once

#include "action_buffer.h"
#include "engine_state.h"
#include "game_module_interface.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

class IEngine;

class CStateManager {
public:
    enum {
        MAX_STATES = 20,
    };

    CStateManager();

    // The module stays loaded when its start fails.
    static bool LoadGame(std::string name, IEngine* engine);
    static void FreeGame();
    // Binds a state factory that no module provides: the program's own states, and tests.
    static void SetFactory(CreateEngineStateFn factory) { s_createState = factory; }

    bool EnterState(int id);
    void ExitState(int slot);
    void ExitAllStates();
    int FindFreeSlot();
    // Ids 0, 1 and 2 never name a state.
    bool SwitchState(int id, bool exitAll);
    // Replaces any earlier request of the same frame; id 0 is no request.
    void SetPendingState(int id, bool exitAll);
    void ApplyPendingState();
    void BroadcastMessage(uint32_t mask, int message, void* param);
    void UpdateStates(ActionBuffer* actions, float step);
    void RenderStates();
    void ActivateAll();
    void DeactivateAll();
    // Every state is asked; true when at least one took the key.
    bool QueryEscape();

    // Called once every state has exited, before any new one is entered: whoever keeps a pointer
    // to a state drops it here.
    void SetAllExitedHandler(std::function<void()> handler) { m_allExited = std::move(handler); }

    void SetLogFlag(bool on) { m_logFlag = on; }
    IEngineState* GetState(int slot) const { return m_slots[slot]; }

private:
    static HMODULE s_gameModule;
    static CreateEngineStateFn s_createState;

    IEngineState* m_slots[MAX_STATES];
    std::function<void()> m_allExited;
    int m_pendingId;
    bool m_pendingExitAll;
    bool m_logFlag;
};
