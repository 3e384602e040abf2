// CGui_Intro: fades the maker's logo in and out, loads the music and enters every other state.
#pragma once

#include "engine_state.h"
#include "fade.h"
#include "screen.h"

constexpr int INTRO_STATE_COUNT = 12;
// The states the intro enters, in the order that fixes their slots for the rest of the run.
extern const int g_introStates[INTRO_STATE_COUNT];

class CGui_Intro : public IEngineState {
public:
    CGui_Intro();
    ~CGui_Intro() override;
    bool Init() override;
    void Exit() override { camera.Release(); }
    const char* GetName() override { return "CGui_Intro"; }
    void Render() override;
    // Until it is done the states after it are neither updated nor drawn.
    bool IsExclusive() override { return !done; }
    void Update(ActionBuffer* actions, float step) override;
    // A holding step: the other states are entered in the first, the fall begins in the last.
    void Hold(float step);

    CScreenCamera camera;
    CPicture logo;
    CFade fade{1.0f, 0.55f}; // the fall is slower than the rise
    bool done = false;
    bool statesCreated = false;
    bool skipRequested = false;
};
