// The level banner against recording services: its lines by level and language, the picture on
// the first three levels, the time-out that ends it in the first step past its duration, the
// presses of the step itself, pause and cancel.
#include "gui_new_level.h"

#include "game_keys.h"
#include "game_messages.h"
#include "screen_fakes.h"
#include "screen_tables.h"

#include <string>

namespace {

// Just enough to carry a timer past its duration. 1/150 has no exact binary form, so the tests
// that compare the timer exactly add up steps such as 0.25 or 1.0 instead.
constexpr float kStep = 1.0f / 150.0f;

// Messages go through the fake engine, which hands them to the banner in its slots and records
// what is broadcast, while steps and drawing call the banner directly. A test therefore reads the
// end of the intro from the recorder and the drawing from gfx.calls.
class NewLevelTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(banner.Init());
        engine.slots = {&banner};
    }

    // The level counts from 0, so 0 shows as LEVEL 1. The message points at a local, valid only
    // during the broadcast. Only engine.calls is cleared here; the recorder's messages stay.
    void Start(uint32_t level, uint32_t multiplier) {
        LevelStartMsg start = {level, multiplier};
        engine.BroadcastMessage(MSGMASK_GUI, MSG_LEVEL_START, &start);
        engine.calls.clear();
    }
    void Send(int message) { engine.BroadcastMessage(MSGMASK_GUI, message, nullptr); }

    // The input is cleared after the update, so a press lasts for exactly one step.
    void Step(float step = kStep, std::set<int> keys = {}, std::set<int> buttons = {}) {
        input.keys = keys;
        input.buttons = buttons;
        banner.Update(nullptr, step);
        input.Clear();
    }

    // Looks at everything recorded so far, so it stays true after one end until a test clears
    // recorder.messages.
    bool Ended() const { return engine.recorder.Count(MSGMASK_GUI, MSG_LEVEL_INTRO_DONE) > 0; }

    // The expected call for a line centred on the 800 pixel width at 20 pixels a byte: LEVEL 1 has
    // 7, so x is (800 - 140) / 2 = 330. The Swedish letters are single bytes, which keeps the
    // count right.
    static std::string Line(const std::string& text, int top) {
        return "DrawString " + std::to_string((800 - 20 * int(text.size())) / 2) + " " +
               std::to_string(top) + " " + text;
    }

    CGui_NewLevel banner;
};

TEST_F(NewLevelTest, ItIsAHiddenScreenOfMaskTwoWithThePictureByLanguage) {
    EXPECT_STREQ(banner.GetName(), "CGui_NewLevel");
    EXPECT_EQ(banner.GetMessageMask(), 2u);
    EXPECT_FALSE(banner.IsExclusive());
    // Drops the calls made by SetUp, so that only drawing by the hidden banner could fail the
    // check.
    gfx.calls.clear();
    banner.Render();
    EXPECT_TRUE(gfx.calls.empty());
    for (int language : {0, 1, 2}) {
        // Set before Init, because the picture is picked while loading; only language 1 gets the
        // Swedish one.
        engine.language = language;
        gfx.calls.clear();
        CGui_NewLevel chosen;
        ASSERT_TRUE(chosen.Init());
        EXPECT_EQ(Only(gfx.calls, {"Load"}),
                  std::vector<std::string>{language == 1 ? "Load launch_rockets_swe mipmap"
                                                         : "Load launch_rockets mipmap"});
    }
}

TEST_F(NewLevelTest, TheLinesThePictureAndTheDurationFollowTheLevel) {
    const struct {
        int language;
        uint32_t level, multiplier;
        const char* title;
        const char* points;
        bool picture;
        float duration;
    } cases[] = {
        {2, 0, 1, "LEVEL 1", "1 x POINTS", true, 4.0f},
        {1, 0, 1, "BANA 1", "1 x PO\xC4NG", true, 4.0f},
        {2, 2, 2, "LEVEL 3", "2 x POINTS", true, 4.0f},
        {2, 3, 2, "LEVEL 4", "2 x POINTS", false, 2.0f},
        {1, 23, 10, "BANA 24", "10 x PO\xC4NG", false, 2.0f},
    };
    for (const auto& c : cases) {
        // The texts are chosen on each start, so a screen made before the change follows it.
        engine.language = c.language;
        Start(c.level, c.multiplier);
        EXPECT_EQ(banner.duration, c.duration) << c.title;
        gfx.calls.clear();
        banner.Render();
        std::vector<std::string> expected = {"Color4f 1 1 1 1"};
        // The picture comes before the text batch, and levels 0 to 2 have it along with the longer
        // duration.
        if (c.picture) {
            expected.push_back("Translatef 400 460 0");
            expected.push_back("SetBlendFunc 1 0x303");
        }
        expected.insert(expected.end(),
                        {"DrawBegin", Line(c.title, 100), Line(c.points, 170), "DrawEnd"});
        EXPECT_EQ(Only(gfx.calls, {"Color4f", "Draw", "Translatef", "SetBlendFunc"}), expected)
            << c.title;
    }
}

TEST_F(NewLevelTest, ItEndsInTheFirstStepPastItsDuration) {
    // Steps of 0.25 s add up exactly: the timer equals the duration after 16 and 8 steps.
    for (uint32_t level : {0u, 3u}) {
        Start(level, 1);
        const int steps = level == 0 ? 16 : 8;
        for (int i = 0; i < steps; ++i)
            Step(0.25f);
        EXPECT_EQ(banner.timer, banner.duration);
        EXPECT_FALSE(Ended()) << "level " << level << " at its duration";
        EXPECT_TRUE(banner.shown);
        Step(kStep);
        EXPECT_TRUE(Ended()) << "level " << level;
        EXPECT_FALSE(banner.shown);
        EXPECT_EQ(engine.recorder.Count(MSGMASK_GUI, MSG_LEVEL_INTRO_DONE), 1);
        // Without this the end just recorded would still count, both in the next check and for the
        // second level.
        engine.recorder.messages.clear();
        Step(kStep);
        EXPECT_FALSE(Ended()) << "hidden, it ends only once";
    }
}

TEST_F(NewLevelTest, ThePressesOfTheStepEndItAndOthersDoNot) {
    const struct {
        std::set<int> keys;
        std::set<int> buttons;
        bool ends;
    } cases[] = {
        {{}, {0}, true},
        {{}, {1}, true},
        {{KEY_SPACE}, {}, true},
        {{KEY_RETURN}, {}, true},
        {{KEY_NUMPAD_ENTER}, {}, true},
        {{}, {2}, false},
        {{0x01}, {}, false}, // Escape
        {{KEY_DOWN}, {}, false},
    };
    for (const auto& c : cases) {
        engine.recorder.messages.clear();
        // A case that did not end leaves the banner shown; starting again sets its timer back to
        // 0, so no case can end by time.
        Start(0, 1);
        Step(kStep, c.keys, c.buttons);
        EXPECT_EQ(Ended(), c.ends);
        EXPECT_EQ(banner.shown, !c.ends);
    }
}

TEST_F(NewLevelTest, AClickIsNotRememberedForLaterSteps) {
    // Pressed while paused, the click is not seen; the next steps without a press run on.
    Start(0, 1);
    // The order matters: the click falls in a paused step, and a banner that stored it would end
    // in one of the two steps after resuming.
    Send(MSG_PAUSE);
    Step(kStep, {}, {0});
    Send(MSG_RESUME);
    Step();
    Step();
    EXPECT_FALSE(Ended());
    EXPECT_TRUE(banner.shown);
    // And a click before the banner starts is not seen either.
    Send(MSG_CANCEL_GAME);
    Step(kStep, {}, {0});
    Start(1, 1);
    Step();
    EXPECT_FALSE(Ended());
}

TEST_F(NewLevelTest, WhilePausedItNeitherDrawsNorCountsTime) {
    Start(3, 1);
    Step(1.0f);
    Send(MSG_PAUSE);
    // Counted, these 5 s would take the timer to 6, far past the 2 s of level index 3.
    Step(5.0f);
    EXPECT_EQ(banner.timer, 1.0f);
    gfx.calls.clear();
    banner.Render();
    EXPECT_TRUE(gfx.calls.empty());
    Send(MSG_RESUME);
    Step(1.0f);
    EXPECT_FALSE(Ended()) << "exactly at its duration";
    Step(kStep);
    EXPECT_TRUE(Ended());
}

TEST_F(NewLevelTest, ACancelledGameHidesItWithoutEndingTheIntro) {
    Start(0, 1);
    Step(1.0f);
    Send(MSG_CANCEL_GAME);
    EXPECT_FALSE(banner.shown);
    // Longer than the 4 s duration, so a banner that was still counting would end here.
    Step(10.0f);
    EXPECT_FALSE(Ended());
    gfx.calls.clear();
    banner.Render();
    EXPECT_TRUE(gfx.calls.empty());
}

TEST_F(NewLevelTest, ANewStartWhileShownRestartsItWithTheNewLines) {
    Start(0, 1);
    Step(3.0f);
    Start(4, 3);
    EXPECT_EQ(banner.timer, 0.0f);
    EXPECT_STREQ(banner.titleLine, "LEVEL 5");
    EXPECT_STREQ(banner.pointsLine, "3 x POINTS");
    // The new level lasts 2 s and the timer now equals that, which is not yet past it. Had the
    // earlier 3 s been kept, the timer would be at 5 and the banner would have ended.
    Step(2.0f);
    EXPECT_FALSE(Ended());
}

} // namespace
