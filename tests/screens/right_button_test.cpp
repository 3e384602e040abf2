// The right mouse button outside a game in the real program: on the main menu, and as the press
// that commits the name after a game played to its end, it leaves the title music playing in the
// audio output and the play field behind the menus as it was.
#include "endgame_looks.h"
#include "program_screens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr uintmax_t kAudioBytesPerSecond = 22050 * 4;

bool IsMainMenu(const CFrame& f) { return IsTitle(f) && HasTableRows(f); }

// Mean absolute sample of the 16-bit output written after the byte offset.
double LevelSince(const CProgramRun& run, uintmax_t from) {
    const std::vector<uint8_t> audio = run.Audio();
    double sum = 0.0;
    size_t samples = 0;
    for (size_t i = size_t(from) & ~size_t(1); i + 1 < audio.size(); i += 2, ++samples)
        sum += std::abs(int16_t(audio[i] | audio[i + 1] << 8));
    return samples ? sum / double(samples) : 0.0;
}

class RightButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AssertRunFolderWhole());
        WriteLanguage(&run, 2);
    }

    // The music sounds for a second from now, and the launchers look as in before (a paused field
    // leaves their rockets out; the smoke of fallen packages moves on).
    void ExpectMusicAndField(const CFrame& before, const char* when) {
        const uintmax_t from = run.AudioSize();
        ASSERT_TRUE(PollFor(5.0, [&] { return run.AudioSize() > from + kAudioBytesPerSecond; }))
            << "no audio output was written";
        EXPECT_GT(LevelSince(run, from), 200.0) << "the music is silent " << when;
        EXPECT_EQ(run.Log().find("Mod_Play FAILED"), std::string::npos) << run.Log();
        CFrame after;
        ASSERT_TRUE(run.Grab(&after));
        EXPECT_TRUE(IsMainMenu(after));
        for (const Box& box : kLauncherBoxes)
            EXPECT_LT(after.Difference(before, box), 3.0) << "the field changed " << when;
        EXPECT_TRUE(after.SavePng(ScreenshotPath(std::string("right_button_") + when)));
    }

    CProgramRun run;
};

TEST_F(RightButtonTest, ARightClickOnTheMainMenuLeavesTheMusicAndTheField) {
    ASSERT_NO_FATAL_FAILURE(LaunchPastIntro(&run, IsMainMenu, "main menu"));
    CFrame before;
    ASSERT_TRUE(PollFor(5.0, [&] { return run.Grab(&before) && IsMainMenu(before); }));
    ASSERT_TRUE(CProgramRun::Xdo({"click", "3"}));
    ExpectMusicAndField(before, "on_the_main_menu");
}

TEST_F(RightButtonTest, ANameCommittedWithTheRightButtonLeavesTheMusicAndTheField) {
    // A list of low scores, so that the game's score enters.
    std::vector<uint8_t> list;
    for (uint32_t score : {50u, 40u, 30u, 20u, 10u}) {
        const std::vector<uint8_t> r =
            RawRecord("Ed", "", score, 1, Check("Ed"), Check(std::to_string(score)));
        list.insert(list.end(), r.begin(), r.end());
    }
    WriteBytes(run.File("hs.dat"), list);
    ASSERT_NO_FATAL_FAILURE(LaunchPastIntro(&run, IsMainMenu, "main menu"));

    // PLAY, then clicks into the sky until the packages have fallen: rockets, then fast-forward.
    // No click once the game-over picture shows: one would skip it, and at the name entry commit.
    CFrame f;
    // The main menu takes no press in its first 0.3 s.
    PollFor(0.5, [] { return false; });
    ASSERT_TRUE(CProgramRun::Xdo({"keydown", "Return"}));
    EXPECT_TRUE(PollFor(5.0, [&] { return run.Grab(&f) && !IsMainMenu(f); }));
    ASSERT_TRUE(CProgramRun::Xdo({"keyup", "Return"}));
    ASSERT_TRUE(CProgramRun::Xdo({"mousemove", "400", "200"}));
    bool over = false;
    ASSERT_TRUE(PollFor(150.0,
                        [&] {
                            if (!over)
                                CProgramRun::Xdo({"click", "1"});
                            over = over || (run.Grab(&f) && IsGameOver(f));
                            return over && run.Grab(&f) && IsNameEntry(f);
                        }))
        << "no name entry; log.txt:\n"
        << run.Log();
    const CFrame entry = TypeName(&run, f, "Ann");
    ASSERT_TRUE(CProgramRun::Xdo({"click", "3"}));
    ASSERT_TRUE(PollFor(5.0, [&] { return run.Grab(&f) && IsMainMenu(f); }))
        << "the right button did not commit the name";
    ExpectMusicAndField(entry, "after_the_name_entry");
    EXPECT_EQ(Entry(run.Bytes("hs.dat"), 0).name, "Ann");
}

} // namespace
