// The sound state against a recording sound plug-in: its catalogue against a second copy, the
// samples it adds and deletes, a sound per message, and the repeating low-ammunition warning
// driven step by step.
#include "sound_state.h"

#include "game_fakes.h"
#include "game_globals.h"
#include "game_messages.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks the sound state by the calls it leaves in sound, a fake installed as g_sound. Messages go
// straight into OnMessage and time into Update, with no state manager between, so a test sees
// exactly which of the two caused a play. WarningSteps turns the recorded calls into step numbers,
// which lets a rhythm be compared as a plain list.
constexpr float kStep = 1.0f / 150.0f;

// The sound catalogue once more, row by row: id | sample name | max playbacks. A slip in either
// copy fails.
const char* const kCatalogue[] = {
    "1 | launch_rocket | 4",
    "2 | bonus_tick | 1",
    "3 | paket_explode | 3",
    "4 | player_rocket_explode | 5",
    "5 | enemy_missile_explode | 5",
    "6 | rocket_tower_explode | 2",
    "7 | low_ammo_warning | 1",
    "9 | missile | 1",
    "10 | gameover | 1",
    "11 | player_got_bonus_paket | 1",
    "12 | player_used_bonus_paket | 1",
    "13 | missile_split | 4",
    "14 | ny_bonus_kommer_fram | 1",
    "15 | player_missed_bonus | 1",
    "16 | player_got_bonus | 1",
    "17 | shield_got_hit | 2",
    "18 | multiple_hit_bonus | 6",
    "19 | rymdskepp_arrives | 1",
    "20 | rymdskepp_explode | 2",
    "21 | highscore | 1",
    "22 | ufo_fire_missile | 2",
    "23 | no_ammo | 2",
};

class SoundStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameGlobals();
        // The state is constructed before this line runs, so it has to look g_sound up when it
        // uses it. TearDown resets the globals so that no pointer to this fixture's fake is left
        // behind.
        g_sound = &sound;
    }
    void TearDown() override { ResetGameGlobals(); }

    // The steps (counted from 1) in which the warning played, over count steps.
    std::vector<int> WarningSteps(int count) {
        std::vector<int> steps;
        for (int i = 1; i <= count; ++i) {
            // Comparing the number of calls before and after one Update ties a play to its step.
            // Two plays in one step would enter that step twice and break the expected list.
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

TEST(SoundSamples, AreTheCatalogueRowByRow) {
    // An ASSERT, because the loop below uses one index for both tables.
    ASSERT_EQ(size_t(SOUND_SAMPLE_COUNT), std::size(kCatalogue));
    for (int i = 0; i < SOUND_SAMPLE_COUNT; ++i) {
        std::istringstream row(kCatalogue[i]);
        int id = 0;
        std::string name;
        int maxPlaybacks = 0;
        char bar1 = 0;
        char bar2 = 0;
        // Reading with >> splits at blanks, so a sample name in the catalogue must not contain
        // one.
        ASSERT_TRUE(row >> id >> bar1 >> name >> bar2 >> maxPlaybacks) << kCatalogue[i];
        const SoundSample& sample = g_soundSamples[i];
        EXPECT_EQ(sample.id, id) << kCatalogue[i];
        EXPECT_STREQ(sample.name, name.c_str()) << kCatalogue[i];
        EXPECT_EQ(sample.maxPlaybacks, maxPlaybacks) << kCatalogue[i];
    }
}

TEST_F(SoundStateTest, AddsTheSamplesInOrderAndDeletesThemInReverse) {
    EXPECT_TRUE(state.Init());
    std::vector<std::string> added;
    std::vector<std::string> deleted;
    for (const SoundSample& sample : g_soundSamples) {
        added.push_back("Sfx_Add " + std::to_string(sample.id) + " " + sample.name + " " +
                        std::to_string(sample.maxPlaybacks));
        // Inserting at the front turns the order round: the deletions start with 23 and end with
        // 1.
        deleted.insert(deleted.begin(), "Sfx_Delete " + std::to_string(sample.id));
    }
    EXPECT_EQ(sound.calls, added);

    // Drops the calls made by Init, so that the comparison below covers Exit alone.
    sound.calls.clear();
    state.Exit();
    EXPECT_EQ(sound.calls, deleted);
}

TEST_F(SoundStateTest, EveryOtherMessagePlaysItsIdAtOnce) {
    // 7 and 8 are left out because they switch the repeat on and off. 0, 24, 63, 64 and -1 have no
    // row in the catalogue and are still passed on: the state does not check ids.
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
    // One minute of steps gives 60 warnings, in steps 1, 151, 301 and so on up to 8851. Over that
    // length, rounding in the sum of 1/150 steps would show as a shifted entry.
    for (int step = 1; step <= 150 * 60; step += 150)
        expected.push_back(step);
    EXPECT_EQ(WarningSteps(150 * 60), expected);
}

TEST_F(SoundStateTest, OnAgainRestartsTheRepeatAndOffStopsIt) {
    state.OnMessage(MSG_LOW_AMMO_SOUND_ON, nullptr);
    EXPECT_EQ(WarningSteps(40), std::vector<int>{1});
    state.OnMessage(MSG_LOW_AMMO_SOUND_ON, nullptr);
    // WarningSteps counts from 1 anew, so this is step 41 of the run. Without the restart the next
    // warning would come in step 151.
    EXPECT_EQ(WarningSteps(1), std::vector<int>{1});

    state.OnMessage(MSG_LOW_AMMO_SOUND_OFF, nullptr);
    EXPECT_FALSE(state.repeat);
    EXPECT_TRUE(WarningSteps(600).empty());
    // The two calls are the plays from above: switching off sends the plug-in nothing, so a
    // warning already sounding is not cut.
    EXPECT_EQ(sound.calls.size(), 2u) << "off only ends the repetition";

    // Off while off changes nothing.
    state.OnMessage(MSG_LOW_AMMO_SOUND_OFF, nullptr);
    EXPECT_FALSE(state.repeat);
    EXPECT_TRUE(WarningSteps(300).empty());
}
