// The intro against recording services: fade in, hold, fade out, the skip, the music and the
// states it enters; what it draws is checked beside the game over in fading_picture_test.cpp.
#include "gui_intro.h"

#include "game_globals.h"
#include "game_keys.h"
#include "screen_fakes.h"

#include <string>

namespace {

// Quarter seconds add up exactly, so the strict comparisons show at known steps.
constexpr float kQuarter = 0.25f;
constexpr float kStep = 1.0f / 150.0f;

const std::vector<std::string> kEnteredStates = {
    "EnterState 6",   "EnterState 4",   "EnterState 100", "EnterState 101",
    "EnterState 102", "EnterState 103", "EnterState 104", "EnterState 105",
    "EnterState 106", "EnterState 107", "EnterState 110", "EnterState 109",
};

class IntroTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(intro.Init());
        initCalls = engine.calls.size();
    }

    void Step(float step, std::set<int> keys = {}, std::set<int> buttons = {}) {
        input.keys = keys;
        input.buttons = buttons;
        intro.Update(nullptr, step);
        input.Clear();
    }

    // Steps until the intro is done; the number of steps taken.
    int RunToEnd(float step) {
        int steps = 0;
        while (!intro.done && steps < 10000) {
            Step(step);
            ++steps;
        }
        return steps;
    }

    CGui_Intro intro;
    size_t initCalls = 0;
};

TEST_F(IntroTest, InitRegistersTheCameraHidesTheCursorAndLoadsTheLogo) {
    EXPECT_EQ(engine.cameraHolder.camera, &intro.camera);
    EXPECT_EQ(Actions(), (std::vector<std::string>{"SetVisible 0"}));
    EXPECT_EQ(Only(gfx.calls, {"Load"}), (std::vector<std::string>{"Load twk_logo mipmap"}));
    EXPECT_TRUE(intro.fade.fadingIn);
    EXPECT_TRUE(intro.IsExclusive());
    EXPECT_STREQ(intro.GetName(), "CGui_Intro");
    EXPECT_EQ(intro.GetMessageMask(), 0u);
    EXPECT_FALSE(intro.OnEscape());
}

TEST_F(IntroTest, FadesInHoldsThreeSecondsThenFadesOutToTheMainMenu) {
    // Fade in: 1.0 is not above 1.0, so the fifth quarter ends it.
    for (float expected : {0.25f, 0.5f, 0.75f, 1.0f}) {
        Step(kQuarter);
        EXPECT_FLOAT_EQ(intro.fade.level, expected);
        EXPECT_TRUE(intro.fade.fadingIn);
    }
    Step(kQuarter);
    EXPECT_FALSE(intro.fade.fadingIn);
    EXPECT_FLOAT_EQ(intro.fade.level, 1.0f);
    EXPECT_EQ(Actions(initCalls), std::vector<std::string>{}) << "nothing happens while fading in";

    // The first holding step loads the music, then enters the states in slot order.
    Step(kQuarter);
    std::vector<std::string> expected = {"Mod_Load julsang.xm"};
    expected.insert(expected.end(), kEnteredStates.begin(), kEnteredStates.end());
    EXPECT_EQ(Actions(initCalls), expected);
    // The hold ends with the step whose timer passes 3.0: 3.0 itself is not enough.
    for (int quarter = 2; quarter <= 12; ++quarter)
        Step(kQuarter);
    EXPECT_FLOAT_EQ(intro.fade.holdTimer, 3.0f);
    EXPECT_FALSE(intro.fade.fadingOut);
    EXPECT_EQ(Actions(initCalls).size(), expected.size()) << "the states are entered once";
    Step(kQuarter);
    EXPECT_TRUE(intro.fade.fadingOut);
    EXPECT_EQ(Actions(initCalls).back(), "Mod_Play") << "the music starts with the fade-out";

    // Fade out at 0.55 per second: 0.1375 per quarter, below zero after the eighth.
    for (int quarter = 1; quarter <= 7; ++quarter) {
        Step(kQuarter);
        EXPECT_NEAR(intro.fade.level, 1.0f - quarter * 0.1375f, 1e-5f);
        EXPECT_FALSE(intro.done);
    }
    const size_t beforeEnd = engine.calls.size();
    gfx.calls.clear();
    Step(kQuarter);
    EXPECT_TRUE(intro.done);
    EXPECT_FALSE(intro.IsExclusive());
    EXPECT_EQ(Actions(beforeEnd),
              (std::vector<std::string>{"SetVisible 1", "BroadcastMessage 2 24"}));
    EXPECT_EQ(gfx.calls, (std::vector<std::string>{"Delete 1", "LogStats 0"}));

    // Done: it neither acts nor draws any more.
    const size_t afterEnd = engine.calls.size();
    gfx.calls.clear();
    Step(kQuarter, {KEY_SPACE}, {0});
    intro.Render();
    EXPECT_EQ(engine.calls.size(), afterEnd);
    EXPECT_TRUE(gfx.calls.empty());
}

TEST_F(IntroTest, AtTheRealStepItLastsFadeInHoldAndFadeOut) {
    const int steps = RunToEnd(kStep);
    // 1 s in, 3 s hold, 1/0.55 s out: about 5.82 s.
    EXPECT_NEAR(steps * kStep, 1.0 + 3.0 + 1.0 / 0.55, 0.03);
}

TEST_F(IntroTest, EveryCommonPressSkipsTheHold) {
    struct Press {
        const char* name;
        std::set<int> keys;
        std::set<int> buttons;
    };
    const Press presses[] = {
        {"left button", {}, {0}},
        {"right button", {}, {1}},
        {"Space", {KEY_SPACE}, {}},
        {"Return", {KEY_RETURN}, {}},
        {"keypad Enter", {KEY_NUMPAD_ENTER}, {}},
    };
    for (const Press& p : presses) {
        CGui_Intro skipped;
        ASSERT_TRUE(skipped.Init());
        for (int i = 0; i < 5; ++i)
            skipped.Update(nullptr, kQuarter);
        skipped.Update(nullptr, kQuarter); // the first holding step
        ASSERT_FALSE(skipped.fade.fadingOut);
        const float level = skipped.fade.level;
        const float hold = skipped.fade.holdTimer;
        input.keys = p.keys;
        input.buttons = p.buttons;
        skipped.Update(nullptr, kQuarter);
        input.Clear();
        EXPECT_TRUE(skipped.skipRequested) << p.name;
        EXPECT_FLOAT_EQ(skipped.fade.holdTimer, hold) << p.name << ": the press step holds still";
        EXPECT_FLOAT_EQ(skipped.fade.level, level) << p.name;
        EXPECT_FALSE(skipped.fade.fadingOut) << p.name;
        skipped.Update(nullptr, kQuarter);
        EXPECT_TRUE(skipped.fade.fadingOut) << p.name << ": the next holding step ends the hold";
    }
}

TEST_F(IntroTest, OtherInputDoesNotSkip) {
    for (int i = 0; i < 6; ++i)
        Step(kQuarter);
    Step(kQuarter, {DIK_ESCAPE, KEY_DOWN, KEY_UP, DIK_A}, {2, 3});
    EXPECT_FALSE(intro.skipRequested);
    EXPECT_FLOAT_EQ(intro.fade.holdTimer, 0.5f);
}

TEST_F(IntroTest, APressDuringTheFadeInDoesNotShortenItAndEndsTheHoldAtOnce) {
    Step(kQuarter);
    Step(kQuarter, {}, {0});
    EXPECT_FLOAT_EQ(intro.fade.level, 0.25f) << "the press step does not fade";
    for (int i = 0; i < 3; ++i)
        Step(kQuarter);
    EXPECT_TRUE(intro.fade.fadingIn);
    Step(kQuarter);
    EXPECT_FALSE(intro.fade.fadingIn);
    // The first holding step creates the states and, with the skip, starts the fade-out.
    Step(kQuarter);
    EXPECT_TRUE(intro.fade.fadingOut);
    EXPECT_FLOAT_EQ(intro.fade.holdTimer, kQuarter);
    std::vector<std::string> expected = {"Mod_Load julsang.xm"};
    expected.insert(expected.end(), kEnteredStates.begin(), kEnteredStates.end());
    expected.push_back("Mod_Play");
    EXPECT_EQ(Actions(initCalls), expected);
}

TEST_F(IntroTest, WithoutASoundPluginItStillRuns) {
    g_sound = nullptr;
    const int steps = RunToEnd(kQuarter);
    EXPECT_TRUE(intro.done);
    EXPECT_EQ(steps, 5 + 13 + 8);
    EXPECT_EQ(Only(Actions(initCalls), {"EnterState"}), kEnteredStates);
}

} // namespace
