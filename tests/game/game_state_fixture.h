// The fixture of the game-state tests: the real state on a recording renderer, an engine that
// keeps every broadcast with its record and delivers those of masks 1 and 2 back to the state
// as the engine's slot order does (the sound state first, then the game), step input, a cursor
// and a seeded generator.
#pragma once

#include "game_state.h"

#include "game_fakes.h"
#include "game_globals.h"
#include "level_table.h"
#include "random.h"
#include "recording_gfx.h"
#include "saved_level_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Delivers to the game state after recording, the way the engine hands a broadcast to every
// state whose mask shares a bit; a test may answer for the screens after it.
class CGameStateEngine : public CPlayEngine {
public:
    void BroadcastMessage(uint32_t mask, int message, void* param) override {
        CPlayEngine::BroadcastMessage(mask, message, param);
        if (state && (mask & state->GetMessageMask()))
            state->OnMessage(message, param);
        if (screens)
            screens(mask, message, param);
    }

    CEngineState_Game* state = nullptr;
    std::function<void(uint32_t mask, int message, void* param)> screens;
};

class GameStateTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 150.0f;

    void SetUp() override {
        UseTestServices(&engine, &gfx, &input);
        g_sound = &engine.sound;
        g_cameraHolder = &engine.cameraHolder;
        state.reset(new CEngineState_Game());
        engine.state = state.get();
        ASSERT_TRUE(state->Init());
        RandomSeed(4242);
    }
    void TearDown() override {
        engine.state = nullptr;
        state.reset();
        ResetGameGlobals();
    }

    // One engine step with what the test pressed, then the presses are gone.
    void Step() {
        state->Update(nullptr, kStep);
        input.Clear();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            Step();
    }
    void Send(int message, void* param = nullptr) {
        engine.BroadcastMessage(message == MSG_BONUS_DONE || message == MSG_NEW_GAME ||
                                        message == MSG_LEVEL_INTRO_DONE || message == MSG_PAUSE ||
                                        message == MSG_RESUME || message == MSG_CANCEL_GAME
                                    ? MSGMASK_GUI
                                    : MSGMASK_GAME,
                                message, param);
    }
    // A new game whose banner has ended: a level being played.
    void PlayLevel() {
        Send(MSG_NEW_GAME);
        Send(MSG_LEVEL_INTRO_DONE);
    }
    void AimAt(float x, float y) {
        engine.cursor.hotSpot[0] = x;
        engine.cursor.hotSpot[1] = y;
    }
    int Sounds(int id) const { return int(engine.Of(MSGMASK_SOUND, id).size()); }
    int Messages(uint32_t mask, int id) const { return int(engine.Of(mask, id).size()); }
    int StandingRockets(int launcher) {
        const CPlayerRocket* rockets = launcher == 0 ? state->leftRockets : state->rightRockets;
        int n = 0;
        for (int i = 0; i < CEngineState_Game::ROCKETS; ++i)
            n += rockets[i].available && !rockets[i].launched;
        return n;
    }
    int FlyingRockets(int launcher) {
        const CPlayerRocket* rockets = launcher == 0 ? state->leftRockets : state->rightRockets;
        int n = 0;
        for (int i = 0; i < CEngineState_Game::ROCKETS; ++i)
            n += rockets[i].available && rockets[i].launched;
        return n;
    }
    void UseRockets(int launcher, int count) {
        CPlayerRocket* rockets = launcher == 0 ? state->leftRockets : state->rightRockets;
        for (int i = 0; i < count; ++i)
            rockets[i].MarkUsed();
    }
    // The texture's uid as the recording renderer binds it; the manager shares by name.
    uint32_t Uid(const std::string& name) { return gfx.textures.Load(name, false).uid; }
    int Binds(const std::string& name, size_t first) {
        const std::string line = "Bind " + std::to_string(Uid(name));
        int n = 0;
        for (size_t i = first; i < gfx.calls.size(); ++i)
            n += gfx.calls[i] == line;
        return n;
    }
    // The frame's calls from the first Render call on.
    size_t Frame() {
        const size_t first = gfx.calls.size();
        state->Render();
        return first;
    }
    std::vector<std::string> LogLines() const { return engine.log.lines; }

    CSavedLevelTable saved;
    CGameStateEngine engine;
    CRecordingGfx gfx;
    CStepInput input;
    std::unique_ptr<CEngineState_Game> state;
};
