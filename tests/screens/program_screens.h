// The fixture of the tests that drive the real program's screens: its start with a window found,
// screenshots, and mouse buttons and keys held until their effect shows.
#pragma once

#include "program_run.h"
#include "screen_looks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

constexpr double kStartSeconds = 20.0;

inline void AssertRunFolderWhole() {
    const std::vector<std::string> missing = CProgramRun::MissingPieces();
    std::string list;
    for (const std::string& piece : missing)
        list += " " + piece;
    ASSERT_TRUE(missing.empty()) << "the run folder " RUN_DIR " lacks:" << list;
}

// "language.dat" of the run, so that the program starts without the language choice.
inline void WriteLanguage(CProgramRun* run, int language) {
    const char bytes[4] = {char(language), 0, 0, 0};
    std::ofstream(run->File("language.dat"), std::ios::binary).write(bytes, 4);
}

// Started and skipped through the intro until a frame passes arrived; what names that screen.
inline void LaunchPastIntro(CProgramRun* run, const std::function<bool(const CFrame&)>& arrived,
                            const char* what) {
    ASSERT_TRUE(MapSwedishLetters());
    ASSERT_TRUE(run->Start());
    ASSERT_TRUE(run->FindWindow(kStartSeconds)) << "no window; log.txt:\n" << run->Log();
    CFrame f;
    // Space once while the intro's logo holds: the fade-out that follows outlasts the press,
    // which at the main menu would choose PLAY.
    bool skipped = false;
    ASSERT_TRUE(PollFor(kStartSeconds,
                        [&] {
                            if (!run->Grab(&f))
                                return false;
                            if (!skipped && IsIntro(f) && f.Mean(kIntroText) > 40.0)
                                skipped = CProgramRun::Xdo({"key", "space"});
                            return arrived(f);
                        }))
        << "the " << what << " did not show; log.txt:\n"
        << run->Log();
}

class ProgramScreensTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(AssertRunFolderWhole()); }

    void Launch() {
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.FindWindow(kStartSeconds)) << "no window; log.txt:\n" << run.Log();
    }

    CFrame Grab() {
        CFrame f;
        EXPECT_TRUE(run.Grab(&f));
        return f;
    }

    std::vector<CFrame> Burst(double seconds) {
        std::vector<CFrame> frames;
        const double end = run.Seconds() + seconds;
        while (run.Seconds() < end)
            frames.push_back(Grab());
        return frames;
    }

    // Grabs until the condition holds for a frame, which is returned.
    bool WaitForFrame(double seconds, const std::function<bool(const CFrame&)>& condition,
                      CFrame* found) {
        return PollFor(seconds, [&] {
            *found = Grab();
            return condition(*found);
        });
    }

    // Holds the button down until the condition holds, then lets it go.
    bool Click(int button, double seconds, const std::function<bool()>& effect) {
        const std::string b = std::to_string(button);
        EXPECT_TRUE(CProgramRun::Xdo({"mousedown", b}));
        const bool seen = PollFor(seconds, effect);
        EXPECT_TRUE(CProgramRun::Xdo({"mouseup", b}));
        return seen;
    }

    bool Press(const std::string& key, double seconds, const std::function<bool()>& effect) {
        EXPECT_TRUE(CProgramRun::Xdo({"keydown", key}));
        const bool seen = PollFor(seconds, effect);
        EXPECT_TRUE(CProgramRun::Xdo({"keyup", key}));
        return seen;
    }

    // A key pressed and let go at once (the engine offers Escape on its release), then polled
    // until the effect shows.
    bool Tap(const std::string& key, double seconds, const std::function<bool()>& effect) {
        EXPECT_TRUE(CProgramRun::Xdo({"key", key}));
        return PollFor(seconds, effect);
    }

    CProgramRun run;
};
