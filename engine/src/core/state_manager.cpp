// The engine states and the game module that creates them.
#include "state_manager.h"

#include "dll_handle.h"
#include "engine_globals.h"
#include "log_interface.h"
#include "platform/win32.h"

// Keeps live states in a fixed table of slots and drives them in slot order, lowest first. The
// module handle and the factory are static, so all managers share them, and LoadGame or SetFactory
// has to supply a factory before EnterState can succeed. A switch can run at once through
// SwitchState or be stored by SetPendingState and carried out later by ApplyPendingState. The
// manager owns what the factory returns: ExitState deletes it and frees its slot.
HMODULE CStateManager::s_gameModule = nullptr;
CreateEngineStateFn CStateManager::s_createState = nullptr;

CStateManager::CStateManager() : m_pendingId(0), m_pendingExitAll(false), m_logFlag(false) {
    for (IEngineState*& slot : m_slots)
        slot = nullptr;
}

bool CStateManager::LoadGame(std::string name, IEngine* engine) {
    g_log->Log("CStateManager::LoadGame %s", name.c_str());
    s_gameModule = LoadLibraryA(name.c_str());
    if (!s_gameModule) {
        g_log->Log("CStateManager::LoadGame FAILED Couldn't load");
        MessageBoxA(nullptr, "Couldn't load game dll", name.c_str(), MB_OK);
        return false;
    }
    bool result = false;
    InitGameDLLFn init = ProcAs<InitGameDLLFn>(GetProcAddress(s_gameModule, "InitGameDLL"));
    if (init) {
        result = init(engine);
        if (!result)
            g_log->Log("CStateManager::LoadGame FAILED Couldn't initialize game");
    }
    // The factory is looked up whatever the result of the start-up call. Its absence is only
    // logged here and does not change the result; EnterState then refuses every id.
    s_createState = ProcAs<CreateEngineStateFn>(GetProcAddress(s_gameModule, "CreateEngineState"));
    if (!s_createState)
        g_log->Log("CStateManager::LoadGame FAILED Couldn't find CreateEngineState");
    if (!result) {
        MessageBoxA(nullptr, "Couldn't initialize game dll", name.c_str(), MB_OK);
        return false;
    }
    return true;
}

void CStateManager::FreeGame() {
    g_log->Log("CStateManager::FreeGame");
    if (s_gameModule) {
        // The module's own clean-up has to run while its code is still mapped, so it comes before
        // FreeLibrary.
        FreeGameDLLFn freeGame = ProcAs<FreeGameDLLFn>(GetProcAddress(s_gameModule, "FreeGameDLL"));
        if (freeGame)
            freeGame();
        FreeLibrary(s_gameModule);
        s_gameModule = nullptr;
    }
    // The factory may point into the module just unloaded, so it must not outlive it.
    s_createState = nullptr;
}

bool CStateManager::EnterState(int id) {
    if (!s_createState) {
        g_log->Log("CStateManager::EnterState FAILED func_ptr NULL");
        return false;
    }
    // A slot is found before the factory runs, so a full table never leaves a new state without an
    // owner.
    const int slot = FindFreeSlot();
    if (slot < 0) {
        g_log->Log("CStateManager::EnterState FAILED Too many engine states");
        return false;
    }
    IEngineState* state = s_createState(id);
    if (!state) {
        g_log->Log("CStateManager::EnterState FAILED to create object");
        return false;
    }
    // The slot is taken before Init, so a state that enters others from its Init gets the
    // lower slot.
    m_slots[slot] = state;
    if (m_logFlag)
        g_log->Log("CStateManager::EnterState %d - %s", id, state->GetName());
    if (!state->Init()) {
        g_log->Log("CStateManager::EnterState FAILED to initialize object");
        return false;
    }
    return true;
}

void CStateManager::ExitState(int slot) {
    IEngineState* state = m_slots[slot];
    if (!state)
        return;
    if (m_logFlag)
        g_log->Log("CStateManager::ExitState %s", state->GetName());
    // The slot stays occupied during Exit, so a state entered from there cannot be given the same
    // slot and then be wiped by the line that clears it.
    state->Exit();
    delete state;
    m_slots[slot] = nullptr;
}

void CStateManager::ExitAllStates() {
    for (int slot = 0; slot < MAX_STATES; ++slot)
        ExitState(slot);
    if (m_allExited)
        m_allExited();
}

int CStateManager::FindFreeSlot() {
    for (int slot = 0; slot < MAX_STATES; ++slot) {
        if (!m_slots[slot])
            return slot;
    }
    return -1;
}

bool CStateManager::SwitchState(int id, bool exitAll) {
    if (exitAll)
        ExitAllStates();
    // These ids end the call after any exit pass, so SwitchState(0, true) simply empties the
    // table. The false it returns is then no sign of trouble.
    if (id == 0 || id == 1 || id == 2)
        return false;
    return EnterState(id);
}

void CStateManager::SetPendingState(int id, bool exitAll) {
    m_pendingId = id;
    m_pendingExitAll = exitAll;
}

void CStateManager::ApplyPendingState() {
    if (m_pendingId == 0)
        return;
    SwitchState(m_pendingId, m_pendingExitAll);
    m_pendingId = 0;
}

void CStateManager::BroadcastMessage(uint32_t mask, int message, void* param) {
    for (int slot = 0; slot < MAX_STATES; ++slot) {
        IEngineState* state = m_slots[slot];
        // One shared bit is enough: a mask of 6 reaches a state whose own mask is 4, but not one
        // whose mask is 1.
        if (state && (mask & state->GetMessageMask()) != 0)
            state->OnMessage(message, param);
    }
}

void CStateManager::UpdateStates(ActionBuffer* actions, float step) {
    for (int slot = 0; slot < MAX_STATES; ++slot) {
        IEngineState* state = m_slots[slot];
        if (!state)
            continue;
        state->Update(actions, step);
        // An exclusive state hides the higher slots: with states in 0, 1 and 2 and slot 1
        // exclusive, 0 and 1 are updated and 2 is not. The state is used again here after its
        // Update, so it must not be deleted during that call; SetPendingState puts the switch off.
        if (state->IsExclusive())
            break;
    }
}

void CStateManager::RenderStates() {
    for (int slot = 0; slot < MAX_STATES; ++slot) {
        IEngineState* state = m_slots[slot];
        if (!state)
            continue;
        state->Render();
        if (state->IsExclusive())
            break;
    }
}

void CStateManager::ActivateAll() {
    for (IEngineState* state : m_slots) {
        if (state)
            state->OnActivate();
    }
}

void CStateManager::DeactivateAll() {
    for (IEngineState* state : m_slots) {
        if (state)
            state->OnDeactivate();
    }
}

bool CStateManager::QueryEscape() {
    bool taken = false;
    for (IEngineState* state : m_slots) {
        // The loop goes on after a state has taken the key, so later states still see it.
        if (state && state->OnEscape())
            taken = true;
    }
    return taken;
}
