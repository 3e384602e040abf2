// An engine state: created by the game module's CreateEngineState, owned by the engine from then
// on and deleted by it through the virtual destructor after Exit.
#pragma once

#include "action_buffer.h"
#include "platform/win32.h"

#include <cstdint>

class IEngineState {
public:
    virtual ~IEngineState() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    // True: the state took the Escape key.
    virtual bool OnEscape() { return false; }
    virtual bool Init() = 0;
    virtual void Exit() = 0;
    virtual const char* GetName() = 0;
    // param belongs to the sender and is valid only during the call.
    virtual void OnMessage(int message, void* param) {
        (void)message;
        (void)param;
    }
    virtual uint32_t GetMessageMask() { return 0; }
    virtual void Render() = 0;
    // True ends the update and render passes at this state.
    virtual bool IsExclusive() { return false; }
    // step is always 1/150 s.
    virtual void Update(ActionBuffer* actions, float step) = 0;
    virtual void OnChar(UINT message, WPARAM wParam, LPARAM lParam) {
        (void)message;
        (void)wParam;
        (void)lParam;
    }
};
