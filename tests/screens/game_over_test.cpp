// The game-over screen against recording services: its picture, the fade in, the hold that a
// press or two seconds end, the fade out, and the message that follows the scoreboard's verdict.
#include "gui_game_over.h"

#include "game_keys.h"
#include "game_messages.h"
#include "screen_fakes.h"

#include <string>

namespace {

// Quarter seconds add up exactly, so the strict comparisons show at known steps.
constexpr float kQuarter = 0.25f;
constexpr float kStep = 1.0f / 150.0f;

const std::string kEnterHighscore = "BroadcastMessage 2 37";
const std::string kShowMainMenu = "BroadcastMessage 2 24";

class GameOverTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(screen.Init());
    }

    void Send(int message) {
        uint32_t score = 12345;
        screen.OnMessage(message, message == MSG_NEW_HIGHSCORE ? &score : nullptr);
    }

    void Step(float step, std::set<int> keys = {}, std::set<int> buttons = {}) {
        input.keys = keys;
        input.buttons = buttons;
        screen.Update(nullptr, step);
        input.Clear();
    }

    // Shown and stepped through the fade-in: the first holding step comes next.
    void ShowAndFadeIn() {
        Send(MSG_SHOW_GAME_OVER);
        for (int i = 0; i < 5; ++i)
            Step(kQuarter);
        ASSERT_FALSE(screen.fade.fadingIn);
    }

    // Steps until the screen hides; the steps taken.
    int RunToEnd(float step) {
        int steps = 0;
        while (screen.shown && steps < 10000) {
            Step(step);
            ++steps;
        }
        return steps;
    }

    CGui_GameOver screen;
};

TEST_F(GameOverTest, ItIsAHiddenScreenOfMaskTwoWithTheBlendedPicture) {
    EXPECT_STREQ(screen.GetName(), "CGui_GameOver");
    EXPECT_EQ(screen.GetMessageMask(), 2u);
    EXPECT_FALSE(screen.IsExclusive());
    EXPECT_FALSE(screen.OnEscape());
    EXPECT_FALSE(screen.shown);
    EXPECT_EQ(Only(gfx.calls, {"Load"}), (std::vector<std::string>{"Load gameover mipmap"}));
    EXPECT_TRUE(screen.picture.sprite.blend);
    gfx.calls.clear();
    screen.Render();
    Step(kQuarter, {KEY_SPACE}, {0});
    EXPECT_TRUE(gfx.calls.empty());
    EXPECT_EQ(Actions(), std::vector<std::string>{}) << "hidden, it neither draws nor acts";
}

TEST_F(GameOverTest, ShowingPlaysTheSoundAndStartsFromBlack) {
    Send(MSG_SHOW_GAME_OVER);
    EXPECT_EQ(Actions(), (std::vector<std::string>{"BroadcastMessage 4 10"}));
    EXPECT_TRUE(screen.shown);
    EXPECT_TRUE(screen.fade.fadingIn);
    EXPECT_FALSE(screen.fade.fadingOut);
    EXPECT_FLOAT_EQ(screen.fade.level, 0.0f);
    EXPECT_FLOAT_EQ(screen.fade.holdTimer, 0.0f);
}

TEST_F(GameOverTest, FadesInHoldsTwoSecondsAndFadesOutToTheMainMenu) {
    Send(MSG_NO_HIGHSCORE);
    Send(MSG_SHOW_GAME_OVER);
    const size_t shown = engine.calls.size();
    // 1.0 is not above 1.0, so the fifth quarter ends the fade-in; a press meanwhile is ignored.
    for (float expected : {0.25f, 0.5f, 0.75f, 1.0f}) {
        Step(kQuarter, {KEY_RETURN}, {0});
        EXPECT_FLOAT_EQ(screen.fade.level, expected);
        EXPECT_TRUE(screen.fade.fadingIn);
        EXPECT_FLOAT_EQ(screen.fade.holdTimer, 0.0f);
    }
    Step(kQuarter, {KEY_SPACE});
    EXPECT_FALSE(screen.fade.fadingIn);
    EXPECT_FALSE(screen.fade.fadingOut) << "the step that ends the fade-in does nothing else";
    EXPECT_FLOAT_EQ(screen.fade.level, 1.0f);

    // The hold ends in the first step past 2.0 s; 2.0 itself is not enough.
    for (int quarter = 1; quarter <= 8; ++quarter)
        Step(kQuarter);
    EXPECT_FLOAT_EQ(screen.fade.holdTimer, 2.0f);
    EXPECT_FALSE(screen.fade.fadingOut);
    Step(kQuarter);
    EXPECT_TRUE(screen.fade.fadingOut);
    EXPECT_FLOAT_EQ(screen.fade.level, 1.0f) << "the step that ends the hold does not fade";

    // The fade-out ends below 0, not at 0; presses do not shorten it.
    for (float expected : {0.75f, 0.5f, 0.25f, 0.0f}) {
        Step(kQuarter, {KEY_SPACE}, {1});
        EXPECT_FLOAT_EQ(screen.fade.level, expected);
        EXPECT_TRUE(screen.shown);
    }
    EXPECT_EQ(Actions(shown), std::vector<std::string>{});
    Step(kQuarter);
    EXPECT_FALSE(screen.shown);
    EXPECT_EQ(Actions(shown), std::vector<std::string>{kShowMainMenu});
    gfx.calls.clear();
    screen.Render();
    Step(kQuarter);
    EXPECT_TRUE(gfx.calls.empty());
    EXPECT_EQ(Actions(shown).size(), 1u) << "it closes once";
}

TEST_F(GameOverTest, EveryCommonPressDuringTheHoldStartsTheFadeOutAtOnce) {
    struct Press {
        const char* name;
        std::set<int> keys;
        std::set<int> buttons;
        bool ends;
    };
    const Press presses[] = {
        {"left button", {}, {0}, true},
        {"right button", {}, {1}, true},
        {"Space", {KEY_SPACE}, {}, true},
        {"Return", {KEY_RETURN}, {}, true},
        {"keypad Enter", {KEY_NUMPAD_ENTER}, {}, true},
        {"Escape, A, Down and the middle button", {DIK_ESCAPE, DIK_A, KEY_DOWN}, {2}, false},
    };
    for (const Press& p : presses) {
        ShowAndFadeIn();
        Step(kQuarter);
        ASSERT_FALSE(screen.fade.fadingOut);
        Step(kQuarter, p.keys, p.buttons);
        EXPECT_EQ(screen.fade.fadingOut, p.ends) << p.name;
        EXPECT_FLOAT_EQ(screen.fade.holdTimer, 0.5f) << p.name;
        EXPECT_FLOAT_EQ(screen.fade.level, 1.0f) << p.name;
    }
}

// Escape reaches a screen through OnEscape, between steps, not as a key of the step.
TEST_F(GameOverTest, WhileShownEscapeIsTakenAndActsAsAPressInTheNextStep) {
    EXPECT_FALSE(screen.OnEscape()) << "hidden, it leaves Escape to others";

    // In the fade-in it is taken but does nothing, now or once the hold has begun.
    Send(MSG_NEW_HIGHSCORE);
    Send(MSG_SHOW_GAME_OVER);
    const size_t shown = engine.calls.size();
    EXPECT_TRUE(screen.OnEscape());
    Step(kQuarter);
    EXPECT_TRUE(screen.fade.fadingIn);
    for (int i = 0; i < 4; ++i)
        Step(kQuarter);
    ASSERT_FALSE(screen.fade.fadingIn);
    Step(kQuarter);
    EXPECT_FALSE(screen.fade.fadingOut) << "an Escape of the fade-in is not kept for the hold";

    // In the hold the next step starts the fade-out, as a click does.
    EXPECT_TRUE(screen.OnEscape());
    EXPECT_FALSE(screen.fade.fadingOut) << "nothing changes until the step";
    Step(kQuarter);
    EXPECT_TRUE(screen.fade.fadingOut);
    EXPECT_FLOAT_EQ(screen.fade.holdTimer, 0.5f);
    EXPECT_FLOAT_EQ(screen.fade.level, 1.0f);

    // In the fade-out it is taken and does not shorten it; the road goes on to the name entry.
    EXPECT_TRUE(screen.OnEscape());
    EXPECT_EQ(RunToEnd(kQuarter), 5);
    EXPECT_EQ(Actions(shown), std::vector<std::string>{kEnterHighscore});
    EXPECT_FALSE(screen.OnEscape());
}

TEST_F(GameOverTest, TheClosingMessageFollowsTheLastVerdict) {
    struct Case {
        const char* name;
        std::vector<int> before; // verdicts before the screen shows
        std::vector<int> during; // and while it holds
        std::string closing;
    };
    const Case cases[] = {
        {"a new high score", {MSG_NEW_HIGHSCORE}, {}, kEnterHighscore},
        {"no high score", {MSG_NO_HIGHSCORE}, {}, kShowMainMenu},
        {"no verdict at all", {}, {}, kShowMainMenu},
        {"new, then none", {MSG_NEW_HIGHSCORE, MSG_NO_HIGHSCORE}, {}, kShowMainMenu},
        {"none, then new", {MSG_NO_HIGHSCORE, MSG_NEW_HIGHSCORE}, {}, kEnterHighscore},
        {"changed while it holds", {MSG_NEW_HIGHSCORE}, {MSG_NO_HIGHSCORE}, kShowMainMenu},
    };
    for (const Case& c : cases) {
        CGui_GameOver fresh;
        ASSERT_TRUE(fresh.Init());
        for (int verdict : c.before) {
            uint32_t score = 5000;
            fresh.OnMessage(verdict, verdict == MSG_NEW_HIGHSCORE ? &score : nullptr);
        }
        fresh.OnMessage(MSG_SHOW_GAME_OVER, nullptr);
        for (int i = 0; i < 6; ++i)
            fresh.Update(nullptr, kQuarter);
        for (int verdict : c.during)
            fresh.OnMessage(verdict, nullptr);
        const size_t before = engine.calls.size();
        int steps = 0;
        while (fresh.shown && steps++ < 1000)
            fresh.Update(nullptr, kQuarter);
        EXPECT_EQ(Actions(before), std::vector<std::string>{c.closing}) << c.name;
    }
}

TEST_F(GameOverTest, ANewShowRestartsFromBlack) {
    ShowAndFadeIn();
    Step(kQuarter, {}, {0});
    Step(kQuarter);
    ASSERT_TRUE(screen.fade.fadingOut);
    Send(MSG_SHOW_GAME_OVER);
    EXPECT_TRUE(screen.fade.fadingIn);
    EXPECT_FALSE(screen.fade.fadingOut);
    EXPECT_FLOAT_EQ(screen.fade.level, 0.0f);
    EXPECT_FLOAT_EQ(screen.fade.holdTimer, 0.0f);
    EXPECT_EQ(Only(Actions(), {"BroadcastMessage 4 10"}).size(), 2u);
}

TEST_F(GameOverTest, AtTheRealStepItLastsFourSeconds) {
    Send(MSG_SHOW_GAME_OVER);
    EXPECT_NEAR(RunToEnd(kStep) * kStep, 1.0 + 2.0 + 1.0, 0.03);
}

} // namespace
