// CEngineState_Sound: plays the game's sound effects on mask-4 broadcasts.
#pragma once

#include "engine_state.h"

#include <cstdint>

struct SoundSample {
    int id;
    const char* name; // ".wav", else ".ogg", is added by the sound plug-in
    int maxPlaybacks;
};

constexpr int SOUND_SAMPLE_COUNT = 22;
// In ascending id order.
extern const SoundSample g_soundSamples[SOUND_SAMPLE_COUNT];

class CEngineState_Sound : public IEngineState {
public:
    // Adds the 22 samples; true whatever the adds give.
    bool Init() override;
    // Deletes them in descending order.
    void Exit() override;
    const char* GetName() override { return "CEngineState_Sound"; }
    // The message is the sound id; 7 starts the repeating low-ammunition warning, 8 stops it.
    void OnMessage(int message, void* param) override;
    uint32_t GetMessageMask() override;
    void Render() override {}
    void Update(ActionBuffer* actions, float step) override;

    bool repeat = false;
    float repeatTimer = 0.0f; // seconds since the last warning
};
