// The bonus tally against recording services with the engine's delivery: the counting steps and
// their timing, the messages of each counted rocket and package, a press that counts the rest at
// once, the hold, the totals and pictures it draws, pause and the messages that hide it.
#include "gui_bonus_tally.h"

#include "game_keys.h"
#include "game_messages.h"
#include "screen_fakes.h"
#include "screen_tables.h"

#include <cmath>
#include <string>

namespace {

// Plays the bonus tally step by step and compares what it broadcasts, when, and what it draws.
// Complete sends the level result and restarts the clock, Step runs one update and copies the
// messages it caused into timeline, and RunToClose repeats this until the screen hides. Lines and
// TimeOf then read the timeline, while Drawn renders and filters the recorded graphics calls.
// Complete empties the engine's recorder but not timeline, so a test that plays several tallies
// and reads timeline clears it itself.
constexpr float kStep = 1.0f / 150.0f;

class BonusTallyTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(tally.Init());
        engine.slots = {&tally};
    }

    // intact lists the slots of the packages still standing: {0, 2} sets flags 0 and 2 and leaves
    // the other five at 0. Slots must be below 7. The recorder is emptied after the broadcast, so
    // the level message itself is never counted.
    void Complete(uint32_t rockets, uint32_t multiplier, std::vector<int> intact) {
        LevelCompleteMsg complete = {rockets, multiplier, {0, 0, 0, 0, 0, 0, 0}};
        for (int k : intact)
            complete.intact[k] = 1;
        engine.BroadcastMessage(MSGMASK_GUI, MSG_LEVEL_COMPLETE, &complete);
        engine.recorder.messages.clear();
        elapsed = 0.0;
    }
    void Send(int message) { engine.BroadcastMessage(MSGMASK_GUI, message, nullptr); }

    // One fixed step; each broadcast it causes is noted with the time since the tally began.
    void Step(std::set<int> keys = {}, std::set<int> buttons = {}) {
        input.keys = keys;
        input.buttons = buttons;
        // Marks where this step's messages begin, because the recorder keeps those of earlier
        // steps.
        const size_t first = engine.recorder.messages.size();
        tally.Update(nullptr, kStep);
        // Advanced before the messages are noted, so those of the first step carry 1/150 s and not
        // 0.
        elapsed += kStep;
        input.Clear();
        for (size_t i = first; i < engine.recorder.messages.size(); ++i) {
            const auto& m = engine.recorder.messages[i];
            // A line is the mask, the id and, for a score sent to the game, the points: "1 1 10"
            // adds 10 points, "1 4" has none.
            timeline.push_back({elapsed, std::to_string(m.mask) + " " + std::to_string(m.id) +
                                             (m.id == MSG_ADD_SCORE && m.mask == MSGMASK_GAME
                                                  ? " " + std::to_string(m.points)
                                                  : "")});
        }
    }

    // Steps until the tally closes or the time runs out; the seconds it took.
    double RunToClose(double seconds = 10.0) {
        // The limit is measured on elapsed, which counts from Complete and not from this call, and
        // it ends the loop when a tally never closes.
        while (tally.shown && elapsed < seconds)
            Step();
        return elapsed;
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& event : timeline)
            lines.push_back(event.line);
        return lines;
    }
    // The time of the n-th broadcast of the line, counting from 0; -1 when there is none.
    double TimeOf(const std::string& line, int n = 0) const {
        for (const auto& event : timeline) {
            // n drops only on a matching line because && stops at the first false part. With n = 1
            // the first match lowers it to 0 and the second one returns.
            if (event.line == line && n-- == 0)
                return event.seconds;
        }
        return -1.0;
    }

    std::vector<std::string> Drawn(const std::vector<std::string>& prefixes) {
        gfx.calls.clear();
        tally.Render();
        return Only(gfx.calls, prefixes);
    }

    struct Event {
        double seconds;
        std::string line;
    };
    std::vector<Event> timeline;
    double elapsed = 0.0;
    CGui_BonusTally tally;
};

// The messages of one counted rocket, one counted package and the last step.
const std::vector<std::string> kRocket10 = {"1 1 10", "1 4", "4 2"};
// At factor 2 a package is worth 200 points, at factor 1 the pause test expects 100; the next two
// lines hide the package and tick.
const std::vector<std::string> kPackage200 = {"1 1 200", "1 6", "4 2"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(BonusTallyTest, ItIsAHiddenScreenOfMaskTwoNamedAfterTheBanner) {
    EXPECT_STREQ(tally.GetName(), "CGui_NewLevel");
    EXPECT_EQ(tally.GetMessageMask(), 2u);
    EXPECT_FALSE(tally.IsExclusive());
    EXPECT_TRUE(Drawn({""}).empty());
    Step({}, {0});
    EXPECT_TRUE(engine.recorder.messages.empty());
}

TEST_F(BonusTallyTest, ItsPicturesAreARocketAndTheGamesSevenPackages) {
    gfx.calls.clear();
    // A second tally, because SetUp has already initialised the fixture's and its loads are
    // cleared above.
    CGui_BonusTally made;
    ASSERT_TRUE(made.Init());
    std::vector<std::string> expected = {"Load raket mipmap", "Load target mipmap"};
    const float xs[PACKAGE_COUNT] = {130, 220, 309, 400, 490, 579, 669};
    for (int k = 0; k < PACKAGE_COUNT; ++k) {
        expected.push_back("Load paket" + std::to_string(k + 1) + " mipmap");
        expected.push_back("Load blownup" + std::to_string(k + 1) + " mipmap");
        EXPECT_FLOAT_EQ(made.packages[k].GetPosition()[0], xs[k]) << k;
        EXPECT_FLOAT_EQ(made.packages[k].GetPosition()[1], 539.0f) << k;
    }
    EXPECT_EQ(Only(gfx.calls, {"Load raket", "Load target", "Load paket", "Load blownup"}),
              expected);
}

TEST_F(BonusTallyTest, NothingToCountSendsOnlyTheSparePackagesAndHolds) {
    Complete(0, 3, {});
    const double closed = RunToClose();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1 30", "2 20"}));
    // 0.1 s is 15 steps, and the float timer may cross it one step early or late; one and a half
    // steps, 0.01 s, allow for that.
    EXPECT_NEAR(TimeOf("1 30"), 0.1, 1.5 * kStep);
    EXPECT_NEAR(closed, 0.1 + 2.5, 1.5 * kStep);
    EXPECT_FALSE(tally.shown);
}

TEST_F(BonusTallyTest, ThreeRocketsAtFactorTwoThenThePackagesAfterAPause) {
    // Three rockets of 5 points at factor 2 give 30, four packages of 100 give 800. The last
    // rocket falls at 0.3 s, so the first package is due at 0.7 s.
    Complete(3, 2, {0, 2, 3, 6});
    const double closed = RunToClose();
    EXPECT_EQ(Lines(), Join({kRocket10,
                             kRocket10,
                             kRocket10,
                             kPackage200,
                             kPackage200,
                             kPackage200,
                             kPackage200,
                             {"1 7", "1 30", "2 20"}}));
    const double tolerance = 1.5 * kStep;
    for (int n = 0; n < 3; ++n)
        EXPECT_NEAR(TimeOf("1 4", n), 0.1 * (n + 1), tolerance) << "rocket " << n;
    // 0.4 s after the last rocket, then 0.1 s apart.
    for (int n = 0; n < 4; ++n)
        EXPECT_NEAR(TimeOf("1 6", n), 0.7 + 0.1 * n, tolerance) << "package " << n;
    EXPECT_NEAR(TimeOf("1 7"), 1.0, tolerance);
    EXPECT_NEAR(TimeOf("1 30"), 1.1, tolerance);
    EXPECT_NEAR(closed, 1.1 + 2.5, tolerance);
    EXPECT_EQ(tally.rocketTotal, 30);
    EXPECT_EQ(tally.packageTotal, 800);
}

TEST_F(BonusTallyTest, OneMessagePerCountedRocketAndPackageAndHideAllOnlyAfterAPackage) {
    // Rockets alone, one package alone, and both in plenty. The longest takes 3.0 s of rockets,
    // 0.4 s of pause, 0.6 s to the last package, 0.1 s and the 2.5 s hold, 6.6 s in all, within
    // RunToClose's 10 s.
    const struct {
        uint32_t rockets;
        std::vector<int> intact;
    } cases[] = {{2, {}}, {0, {4}}, {30, {0, 1, 2, 3, 4, 5, 6}}};
    for (const auto& c : cases) {
        timeline.clear();
        Complete(c.rockets, 1, c.intact);
        RunToClose();
        const int packages = int(c.intact.size());
        EXPECT_EQ(engine.recorder.Count(MSGMASK_GAME, MSG_TAKE_ROCKET), int(c.rockets));
        EXPECT_EQ(engine.recorder.Count(MSGMASK_GAME, MSG_HIDE_NEXT_PACKAGE), packages);
        EXPECT_EQ(engine.recorder.Count(MSGMASK_GAME, MSG_HIDE_ALL_PACKAGES), packages > 0 ? 1 : 0);
        EXPECT_EQ(engine.recorder.Count(MSGMASK_SOUND, SND_BONUS_TICK), int(c.rockets) + packages);
        EXPECT_EQ(engine.recorder.Count(MSGMASK_GAME, MSG_USE_PACKAGES), 1);
        EXPECT_EQ(engine.recorder.Count(MSGMASK_GUI, MSG_BONUS_DONE), 1);
    }
}

TEST_F(BonusTallyTest, APressSendsTheRestInOrderAndTheHoldRunsOnFromThere) {
    // A press in the rocket phase: the last rocket's step puts the timer back to -0.3, so the
    // hold is 0.3 s longer. One in the package phase leaves the timer where it was since the
    // last counted package.
    for (double pressAt : {0.15, 0.75}) {
        // 0.15 s lies between the first and second rocket, 0.75 s between the two packages, which
        // are due at 0.7 and 0.8 s.
        timeline.clear();
        Complete(3, 2, {1, 5});
        while (elapsed < pressAt)
            Step();
        const size_t before = timeline.size();
        // The pressing step still adds its own time to the timer, so that is added here for the
        // comparison.
        const float timerBefore = tally.timer + kStep;
        Step({KEY_SPACE});
        ASSERT_EQ(engine.recorder.Count(MSGMASK_GAME, MSG_USE_PACKAGES), 1) << pressAt;
        EXPECT_EQ(
            Lines(),
            Join({kRocket10, kRocket10, kRocket10, kPackage200, kPackage200, {"1 7", "1 30"}}))
            << pressAt;
        for (size_t i = before; i < timeline.size(); ++i)
            EXPECT_EQ(timeline[i].seconds, timeline.back().seconds) << "all in the press's step";
        if (pressAt < 0.3) {
            EXPECT_FLOAT_EQ(tally.timer, -0.3f);
        } else {
            EXPECT_FLOAT_EQ(tally.timer, timerBefore);
        }
        EXPECT_TRUE(tally.shown) << "the result still holds";
        const double pressed = elapsed;
        // What is left of the 2.5 s: a timer of -0.3 gives 2.8 s, one at about 0.05 gives 2.45 s.
        const double hold = 2.5 - tally.timer;
        const double closed = RunToClose();
        EXPECT_NEAR(closed - pressed, hold, 1.5 * kStep) << pressAt;
    }
}

TEST_F(BonusTallyTest, APressDuringTheHoldClosesAtOnce) {
    for (std::set<int> buttons : {std::set<int>{0}, std::set<int>{1}}) {
        Complete(1, 1, {});
        while (!tally.done)
            Step();
        // One step without a press shows that the hold does not end by itself at once.
        Step();
        EXPECT_TRUE(tally.shown);
        Step({}, buttons);
        EXPECT_FALSE(tally.shown);
        EXPECT_EQ(engine.recorder.Count(MSGMASK_GUI, MSG_BONUS_DONE), 1);
    }
}

TEST_F(BonusTallyTest, TheTotalsShowOnlyAboveZeroBesideTheirRows) {
    Complete(3, 2, {0, 2, 3, 6});
    // The font's "0" is 20 wide: rockets 400 + 20 - (20 + 60 - 10) / 2, packages
    // 400 + 20 - (320 + 20 - 30) / 2.
    EXPECT_EQ(tally.rocketRowX, 385);
    EXPECT_EQ(tally.packageRowX, 265);
    EXPECT_EQ(Drawn({"Draw"}),
              (std::vector<std::string>{"DrawBegin", "DrawString 280 60 BONUS POINTS", "DrawEnd"}));
    while (tally.rocketsCounted < 2)
        Step();
    EXPECT_EQ(Drawn({"DrawIntR"}), std::vector<std::string>{"DrawIntR 385 120 20"});
    // One rocket picture per counted rocket, 20 apart.
    EXPECT_EQ(Drawn({"Translatef"}),
              (std::vector<std::string>{"Translatef 415 145 0", "Translatef 435 145 0"}));
    while (tally.packagesCounted < 3)
        Step();
    EXPECT_EQ(Drawn({"DrawIntR"}),
              (std::vector<std::string>{"DrawIntR 385 120 30", "DrawIntR 265 205 600"}));
    // The first three standing packages (slots 0, 2, 3), 80 apart; slot 6 is not counted yet.
    const auto moved = Drawn({"Translatef"});
    // The first three moves belong to the rocket pictures, so the packages start at the fourth.
    EXPECT_EQ(std::vector<std::string>(moved.begin() + 3, moved.end()),
              (std::vector<std::string>{"Translatef 325 230 0", "Translatef 405 230 0",
                                        "Translatef 485 230 0"}));
}

TEST_F(BonusTallyTest, TheTitleFollowsTheLanguage) {
    engine.language = 1;
    CGui_BonusTally swedish;
    ASSERT_TRUE(swedish.Init());
    // Replaces the fixture's tally in the slots; otherwise the level result would go to that one
    // and swedish would stay hidden.
    engine.slots = {&swedish};
    Complete(0, 1, {});
    gfx.calls.clear();
    swedish.Render();
    const std::string title = g_bonusTallyTexts[1];
    // The title is centred on 800 at 20 pixels a character: 12 characters start at (800 - 240) / 2
    // = 280, as BONUS POINTS does in the totals test.
    EXPECT_EQ(Only(gfx.calls, {"DrawString"}),
              std::vector<std::string>{"DrawString " +
                                       std::to_string((800 - 20 * int(title.size())) / 2) + " 60 " +
                                       title});
}

TEST_F(BonusTallyTest, PauseFreezesEverything) {
    Complete(2, 1, {3});
    Step();
    Send(MSG_PAUSE);
    // 600 steps are 4 s, more than the 3.2 s this tally would need unpaused, with a button down in
    // each.
    for (int i = 0; i < 600; ++i)
        Step({}, {0});
    EXPECT_TRUE(timeline.empty());
    EXPECT_TRUE(Drawn({""}).empty());
    Send(MSG_RESUME);
    // elapsed kept running through the pause and is already past 4 s, so the limit is raised.
    RunToClose(20.0);
    EXPECT_EQ(Lines(), Join({{"1 1 5", "1 4", "4 2", "1 1 5", "1 4", "4 2"},
                             {"1 1 100", "1 6", "4 2", "1 7", "1 30", "2 20"}}));
}

TEST_F(BonusTallyTest, CancelGameOverAndExitHideItWithoutBonusDone) {
    for (int message : {MSG_CANCEL_GAME, MSG_SHOW_GAME_OVER, MSG_EXIT_MENUS}) {
        Complete(2, 1, {3});
        Step();
        Send(message);
        EXPECT_FALSE(tally.shown) << message;
        for (int i = 0; i < 600; ++i)
            Step();
        EXPECT_EQ(engine.recorder.Count(MSGMASK_GUI, MSG_BONUS_DONE), 0) << message;
        // The one message is the hiding message itself: a single step of 1/150 s ends before the
        // first rocket's 0.1 s.
        EXPECT_EQ(engine.recorder.messages.size(), 1u) << message;
    }
}

TEST_F(BonusTallyTest, ANewLevelCompleteRestoresThePackagesItShows) {
    Complete(0, 1, {0, 1, 2, 3, 4, 5, 6});
    RunToClose();
    // The first run counted all seven; this one must clear the first six and bring back only slot
    // 6.
    Complete(0, 1, {6});
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(tally.packages[k].IsDestroyed()) << k;
    EXPECT_FALSE(tally.packages[6].IsDestroyed());
    while (tally.packagesCounted < 1)
        Step();
    // The one standing package in the row's first place: 400 + 20 - (80 + 20 - 30) / 2 + 60.
    EXPECT_EQ(Drawn({"Translatef"}), std::vector<std::string>{"Translatef 445 230 0"});
}

} // namespace
