// The fixture of the play-object tests: the game's globals on a recording renderer, an engine
// that keeps every broadcast with its record, step input and a cursor, and the module-wide
// values of the play objects back at their start values after each test.
#pragma once

#include "explosion.h"
#include "player_rocket.h"

#include "game_fakes.h"
#include "game_globals.h"
#include "random.h"
#include "recording_gfx.h"

#include <gtest/gtest.h>

constexpr float kStep = 1.0f / 150.0f;

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseTestServices(&engine, &gfx, &input);
        RandomSeed(1234);
    }
    void TearDown() override { ResetGameGlobals(); }

    void AimAt(float x, float y) {
        engine.cursor.hotSpot[0] = x;
        engine.cursor.hotSpot[1] = y;
    }

    CPlayEngine engine;
    CRecordingGfx gfx;
    CStepInput input;
};
