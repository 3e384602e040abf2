// The sound state against a recording sound plug-in: the samples it adds and deletes, a sound
// per message, and the repeating low-ammunition warning driven step by step.
#include "sound_state.h"

#include "game_fakes.h"
#include "game_globals.h"
#include "game_messages.h"

#include <gtest/gtest.h>

namespace {

constexpr float kStep = 1.0f / 150.0f;

class SoundStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameGlobals();
        g_sound = &sound;
    }
    void TearDown() override { ResetGameGlobals(); }

    // The steps (counted from 1) in which the warning played, over count steps.
    std::vector<int> WarningSteps(int count) {
        std::vector<int> steps;
        for (int i = 1; i <= count; ++i) {
            size_t before = sound.calls.size();
            state.Update(nullptr, kStep);
            for (size_t k = before; k < sound.calls.size(); ++k) {
                EXPECT_EQ(sound.calls[k], "Sfx_Play 7");
                steps.push_back(i);
            }
        }
        return steps;
    }

    CTestSound sound;
    CEngineState_Sound state;
};

} // namespace

TEST(SoundSamples, AreTheTwentyTwoIdsInAscendingOrderWithoutEight) {
    ASSERT_EQ(SOUND_SAMPLE_COUNT, 22);
    for (int i = 1; i < SOUND_SAMPLE_COUNT; ++i)
        EXPECT_LT(g_soundSamples[i - 1].id, g_soundSamples[i].id) << i;
    EXPECT_EQ(g_soundSamples[0].id, 1);
    EXPECT_EQ(g_soundSamples[SOUND_SAMPLE_COUNT - 1].id, 23);
    for (const SoundSample& sample : g_soundSamples) {
        EXPECT_NE(sample.id, MSG_LOW_AMMO_SOUND_OFF) << "8 only stops the warning";
        EXPECT_GE(sample.maxPlaybacks, 1) << sample.name;
    }
    // A few rows as the game fixes them.
    const SoundSample& launch = g_soundSamples[0];
    EXPECT_STREQ(launch.name, "launch_rocket");
    EXPECT_EQ(launch.maxPlaybacks, 4);
    const SoundSample& multiple = g_soundSamples[16];
    EXPECT_EQ(multiple.id, SND_MULTIPLE_HIT_BONUS);
    EXPECT_STREQ(multiple.name, "multiple_hit_bonus");
    EXPECT_EQ(multiple.maxPlaybacks, 6);
    EXPECT_STREQ(g_soundSamples[SOUND_SAMPLE_COUNT - 1].name, "no_ammo");
}

TEST_F(SoundStateTest, AddsTheSamplesInOrderAndDeletesThemInReverse) {
    EXPECT_TRUE(state.Init());
    std::vector<std::string> added;
    std::vector<std::string> deleted;
    for (const SoundSample& sample : g_soundSamples) {
        added.push_back("Sfx_Add " + std::to_string(sample.id) + " " + sample.name + " " +
                        std::to_string(sample.maxPlaybacks));
        deleted.insert(deleted.begin(), "Sfx_Delete " + std::to_string(sample.id));
    }
    EXPECT_EQ(sound.calls, added);

    sound.calls.clear();
    state.Exit();
    EXPECT_EQ(sound.calls, deleted);
}

TEST_F(SoundStateTest, EveryOtherMessagePlaysItsIdAtOnce) {
    for (int id : {1, 5, 6, 9, 22, 23, 0, 24, 63, 64, -1}) {
        sound.calls.clear();
        state.OnMessage(id, nullptr);
        EXPECT_EQ(sound.calls, std::vector<std::string>{"Sfx_Play " + std::to_string(id)});
    }
    EXPECT_FALSE(state.repeat);
}

TEST_F(SoundStateTest, TheWarningRepeatsEveryHundredFiftyStepsFromTheNextStep) {
    state.OnMessage(MSG_LOW_AMMO_SOUND_ON, nullptr);
    EXPECT_TRUE(sound.calls.empty()) << "nothing sounds inside the broadcast";
    std::vector<int> expected;
    for (int step = 1; step <= 150 * 60; step += 150)
        expected.push_back(step);
    EXPECT_EQ(WarningSteps(150 * 60), expected);
}

TEST_F(SoundStateTest, OnAgainRestartsTheRepeatAndOffStopsIt) {
    state.OnMessage(MSG_LOW_AMMO_SOUND_ON, nullptr);
    EXPECT_EQ(WarningSteps(40), std::vector<int>{1});
    state.OnMessage(MSG_LOW_AMMO_SOUND_ON, nullptr);
    EXPECT_EQ(WarningSteps(1), std::vector<int>{1});

    state.OnMessage(MSG_LOW_AMMO_SOUND_OFF, nullptr);
    EXPECT_FALSE(state.repeat);
    EXPECT_TRUE(WarningSteps(600).empty());
    EXPECT_EQ(sound.calls.size(), 2u) << "off only ends the repetition";

    // Off while off changes nothing.
    state.OnMessage(MSG_LOW_AMMO_SOUND_OFF, nullptr);
    EXPECT_FALSE(state.repeat);
    EXPECT_TRUE(WarningSteps(300).empty());
}
