// The scoreboard against recording services with the engine's delivery: points only during a
// game, a spare package per 50000 points, the high-score test at game over, the blinks and what
// it draws.
#include "gui_scoreboard.h"

#include "game_messages.h"
#include "highscore.h"
#include "screen_fakes.h"
#include "screen_tables.h"

#include <string>

namespace {

constexpr float kStep = 1.0f / 150.0f;

// Messages go through the fake engine, which passes them to the boards in its slots and records
// them along with what the boards broadcast in reply. Tests then read either the board's fields or
// the recorder.
class ScoreboardTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The high-score list is global, so it is reset here and again in TearDown to keep one
        // test's scores out of the next.
        g_highscore.SetDefaults();
        ASSERT_TRUE(board.Init());
        // Assigned, not appended, so the board under test is the one receiver.
        engine.slots = {&board};
    }
    void TearDown() override {
        g_highscore.SetDefaults();
        ScreenTest::TearDown();
    }

    void Send(int message) { engine.BroadcastMessage(MSGMASK_GUI, message, nullptr); }
    // The message carries a pointer to the local points, which is enough because delivery ends
    // before the broadcast returns.
    void Add(uint32_t points) { engine.BroadcastMessage(MSGMASK_GAME, MSG_ADD_SCORE, &points); }
    void Game(int message) { engine.BroadcastMessage(MSGMASK_GAME, message, nullptr); }

    void Steps(int count, float step = kStep) {
        for (int i = 0; i < count; ++i)
            board.Update(nullptr, step);
    }

    // The broadcasts from index first on, as "mask id".
    std::vector<std::string> Sent(size_t first = 0) const {
        // A package message reads "1 27". Passing the recorder's size from before a call leaves
        // just what that call caused.
        std::vector<std::string> lines;
        const auto& all = engine.recorder.messages;
        for (size_t i = first; i < all.size(); ++i)
            lines.push_back(std::to_string(all[i].mask) + " " + std::to_string(all[i].id));
        return lines;
    }

    std::vector<std::string> Drawn() {
        // Earlier calls, such as the icon's loading in Init, are dropped so that the result
        // belongs to this one Render.
        gfx.calls.clear();
        board.Render();
        return Only(gfx.calls, {"Color4f", "Draw", "Translatef"});
    }

    CGui_Scoreboard board;
};

TEST_F(ScoreboardTest, ItIsAScreenOfMasksOneAndTwoWithThePackageIcon) {
    EXPECT_STREQ(board.GetName(), "CGui_Scoreboard");
    // 3 is 1 | 2, the game's and the screens' masks. The jingle's mask 4 is outside it.
    EXPECT_EQ(board.GetMessageMask(), 3u);
    EXPECT_FALSE(board.IsExclusive());
    EXPECT_FALSE(board.OnEscape());
    EXPECT_EQ(Only(gfx.calls, {"Load"}), std::vector<std::string>{"Load paket1 mipmap"});
    EXPECT_TRUE(Drawn().empty()) << "hidden until the first game";
}

TEST_F(ScoreboardTest, PointsCountOnlyDuringAGame) {
    Add(500);
    EXPECT_EQ(board.score, 0u) << "before the first game";
    Send(MSG_NEW_GAME);
    Add(500);
    Add(250);
    EXPECT_EQ(board.score, 750u);
    Send(MSG_CANCEL_GAME);
    Add(100000);
    EXPECT_EQ(board.score, 750u) << "after a cancel";
    EXPECT_EQ(board.sparePackages, 0);
    Send(MSG_NEW_GAME);
    EXPECT_EQ(board.score, 0u);
    // The 40 points make the last check tell a kept score from a reset one. The 100000 points that
    // follow would earn a package if they counted.
    Add(40);
    Send(MSG_GAME_OVER);
    Add(100000);
    EXPECT_EQ(board.score, 40u) << "after a game over";
    EXPECT_EQ(engine.recorder.Count(MSGMASK_GAME, MSG_EXTRA_PACKAGE), 0);
}

TEST_F(ScoreboardTest, OneSparePackagePerMessageForEvery50000Points) {
    Send(MSG_NEW_GAME);
    Add(49999);
    // The two messages are the new game and the points themselves; a package would have added
    // more.
    EXPECT_EQ(engine.recorder.messages.size(), 2u) << "no spare package yet";
    size_t first = engine.recorder.messages.size();
    Add(50001);
    EXPECT_EQ(board.score, 100000u);
    // The jingle, then the package that reaches the game state and this board in one call.
    EXPECT_EQ(Sent(first), (std::vector<std::string>{"1 1", "4 11", "1 27"}));
    EXPECT_EQ(board.sparePackages, 1);
    // The threshold moves by one 50000 per grant, not up to the score: it goes from 0 to 50000
    // while the score is already 100000. The next package is due at 50000 + 50000, which the score
    // has reached, so any further points message grants it.
    EXPECT_EQ(board.nextSpareThreshold, 50000u);
    EXPECT_EQ(board.iconBlinkCount, 12);
    EXPECT_EQ(board.scoreBlinkCount, 12);

    // The next message grants the second, whatever its points; then there is none to grant.
    first = engine.recorder.messages.size();
    Add(0);
    EXPECT_EQ(Sent(first), (std::vector<std::string>{"1 1", "4 11", "1 27"}));
    EXPECT_EQ(board.sparePackages, 2);
    first = engine.recorder.messages.size();
    // The score is now 100001 and the threshold 100000, so the next package waits for 150000 and
    // only the points message is recorded.
    Add(1);
    EXPECT_EQ(Sent(first), (std::vector<std::string>{"1 1"}));
    EXPECT_EQ(board.sparePackages, 2);
    EXPECT_EQ(board.nextSpareThreshold, 100000u);
}

// The limit itself counts, while 49999 in the test above falls one short.
TEST_F(ScoreboardTest, ExactlyFiftyThousandEarnsThePackage) {
    Send(MSG_NEW_GAME);
    Add(50000);
    EXPECT_EQ(board.sparePackages, 1);
}

TEST_F(ScoreboardTest, PackageMessagesCountUpAndDownBelowZero) {
    Send(MSG_NEW_GAME);
    Game(MSG_EXTRA_PACKAGE);
    EXPECT_EQ(board.sparePackages, 1);
    Game(MSG_PACKAGE_USED);
    Game(MSG_PACKAGE_USED);
    // From 0 the count goes to 1, back to 0 and then to -1. It is not held at zero, and the
    // drawing shows the negative number as it is.
    EXPECT_EQ(board.sparePackages, -1);
    gfx.calls.clear();
    board.Render();
    EXPECT_EQ(Only(gfx.calls, {"DrawIntL"}), std::vector<std::string>{"DrawIntL 50 0 -1"});
}

TEST_F(ScoreboardTest, AtGameOverATieWithTheLowestScoreDoesNotEnter) {
    // Read from the list and not written as a number, so the three cases follow the default
    // scores. It must be above 0, or lowest - 1 would wrap round to a huge unsigned score.
    const uint32_t lowest = g_highscore.entries[HIGHSCORE_COUNT - 1].score;
    const struct {
        uint32_t score;
        bool enters;
    } cases[] = {{lowest - 1, false}, {lowest, false}, {lowest + 1, true}};
    for (const auto& c : cases) {
        Send(MSG_NEW_GAME);
        Add(c.score);
        // Gives the board at least one spare package; without it the check for a reset count could
        // pass on a count that was 0 all along.
        Game(MSG_EXTRA_PACKAGE);
        const size_t first = engine.recorder.messages.size();
        Send(MSG_GAME_OVER);
        // Index first is the game-over message itself, so the list starts with the board's
        // replies. The first reply is 45 for a score that enters and 44 for one that does not; 36
        // follows in both cases.
        const auto sent = Sent(first + 1);
        if (c.enters) {
            ASSERT_EQ(sent, (std::vector<std::string>{"2 45", "2 36"})) << c.score;
            EXPECT_EQ(engine.recorder.messages[first + 1].points, c.score);
        } else {
            EXPECT_EQ(sent, (std::vector<std::string>{"2 44", "2 36"})) << c.score;
        }
        EXPECT_FALSE(board.playing);
        EXPECT_EQ(board.sparePackages, 0) << "the spare count is reset";
        EXPECT_EQ(board.score, c.score) << "the score is kept";
        EXPECT_TRUE(board.shown) << "the final score stays on screen";
    }
}

TEST_F(ScoreboardTest, ANewGameResetsTheScoreThePackagesAndTheWarning) {
    Send(MSG_NEW_GAME);
    // Two messages are needed for two packages: 120000 points grant the first, and the single
    // point after them the second. The threshold then stands at 100000, so the reset has something
    // to undo.
    Add(120000);
    Add(1);
    Game(MSG_LOW_AMMO_ON);
    Send(MSG_CANCEL_GAME);
    Send(MSG_NEW_GAME);
    EXPECT_EQ(board.score, 0u);
    EXPECT_EQ(board.sparePackages, 0);
    EXPECT_EQ(board.nextSpareThreshold, 0u);
    EXPECT_FALSE(board.lowAmmo);
    EXPECT_TRUE(board.playing);
    Add(49999);
    EXPECT_EQ(board.sparePackages, 0) << "the threshold starts again at 50000";
}

TEST_F(ScoreboardTest, ItDrawsTheScoreTheCountTheWarningAndTheIcon) {
    engine.language = 1;
    // A second board is made because the fixture's own went through Init before the language was
    // changed. It also takes over the slot, so the messages below reach it alone.
    CGui_Scoreboard swedish;
    ASSERT_TRUE(swedish.Init());
    engine.slots = {&swedish};
    gfx.width = 1024; // the score keeps to the display's right edge
    Send(MSG_NEW_GAME);
    Add(1250);
    Game(MSG_LOW_AMMO_ON);
    // The warning appears only with the first Update after it is switched on, so one step must
    // come before the Render.
    swedish.Update(nullptr, kStep);
    gfx.calls.clear();
    swedish.Render();
    const std::string warning = g_scoreboardTexts[1];
    // The warning is centred on a width of 800 at 20 per character, whatever the display's width:
    // 10 characters would start at 300. The score does follow the display, ending at 1024 - 10 =
    // 1014.
    const int x = (800 - 20 * int(warning.size())) / 2;
    EXPECT_EQ(Only(gfx.calls, {"Color4f", "Draw", "Translatef"}),
              (std::vector<std::string>{"Color4f 1 1 1 1", "DrawBegin", "DrawIntR 1014 0 1250",
                                        "DrawIntL 50 0 0",
                                        "DrawString " + std::to_string(x) + " 10 " + warning,
                                        "DrawEnd", "Translatef 30 25 0"}));
}

TEST_F(ScoreboardTest, TheWarningBlinksHalfASecondOnAndOffFromTheFirstStep) {
    Send(MSG_NEW_GAME);
    Game(MSG_LOW_AMMO_ON);
    // Rendering does not move the blink on, so this can be asked repeatedly between steps.
    auto warned = [&] {
        gfx.calls.clear();
        board.Render();
        return !Only(gfx.calls, {"DrawString"}).empty();
    };
    EXPECT_FALSE(warned());
    Steps(1);
    EXPECT_TRUE(warned()) << "the first warning shows within one step";
    // Steps of 0.125 s, exact in binary: the timer stands at 0.5 + 1/150 - 0.5 after the flip.
    Steps(3, 0.125f);
    EXPECT_TRUE(warned());
    // This step takes the timer from about 0.382 to 0.507, past the half second, and the warning
    // goes off with about 0.007 carried over.
    Steps(1, 0.125f);
    EXPECT_FALSE(warned()) << "off after half a second";
    // Four eighths added to the 0.007 left over pass 0.5 again, which turns the warning back on.
    Steps(4, 0.125f);
    EXPECT_TRUE(warned());
    Game(MSG_LOW_AMMO_OFF);
    EXPECT_FALSE(warned());
    const float timer = board.lowAmmoTimer;
    Steps(10);
    EXPECT_EQ(board.lowAmmoTimer, timer) << "the blink rests while the warning is off";
}

TEST_F(ScoreboardTest, TheIconAndTheScoreBlinkSixTimesAndEndShown) {
    Send(MSG_NEW_GAME);
    Add(50000);
    ASSERT_EQ(board.iconBlinkCount, 12);
    std::vector<bool> icon, score;
    // Twelve flips are due; the two extra periods show that the blinking has stopped.
    for (int period = 0; period < 14; ++period) {
        // The extra millisecond carries the timer clearly past 0.3, so the flip does not hang on
        // float rounding. Over 14 periods it adds up to 0.014 s, too little for another flip.
        Steps(1, 0.3f);
        Steps(1, 0.001f);
        icon.push_back(board.iconShown);
        score.push_back(board.scoreShown);
    }
    // The first flip hides, and twelve is even, so the last one leaves both shown.
    const std::vector<bool> expected = {false, true,  false, true,  false, true, false,
                                        true,  false, true,  false, true,  true, true};
    EXPECT_EQ(icon, expected);
    EXPECT_EQ(score, expected);
    EXPECT_EQ(board.iconBlinkCount, 0);
    // Hidden, the score is left out of the drawing.
    Add(50000); // a second spare package: both blinks start again
    // One step past 0.3 s makes the first flip, which hides the score and the icon together.
    Steps(1, 0.301f);
    gfx.calls.clear();
    board.Render();
    // DrawIntR draws the score and Translatef places the icon, so the absence of both calls shows
    // that neither was drawn.
    EXPECT_TRUE(Only(gfx.calls, {"DrawIntR"}).empty());
    EXPECT_TRUE(Only(gfx.calls, {"Translatef"}).empty());
}

} // namespace
