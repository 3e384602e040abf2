// The real program as a player first meets it, under its own X server with input sent to its
// window: the language choice, the intro with its music, the title layer and Escape. The
// screenshots of each stage are kept under screenshots/ beside the test for review.
#include "archive_picture.h"
#include "program_run.h"
#include "program_screens.h"
#include "screen_looks.h"
#include "screen_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>

namespace {

// The language choice's layout on the 800 x 600 screen.
const int kEnglishY = int(g_languageMenuLayout.centres[0]);
const int kSvenskaY = int(g_languageMenuLayout.centres[1]);
const int kHoverLeftX = int(g_languageMenuLayout.hoverLeftX);
const int kHoverRightX = int(g_languageMenuLayout.hoverRightX);
const int kArrowLeftX = int(g_languageMenuLayout.arrowLeftX);
const int kArrowRightX = int(g_languageMenuLayout.arrowRightX);

Box MarkerBox(int x, int y) { return {x - 12, y - 12, x + 12, y + 12}; }

// Which of the four marker places blink over a burst of frames.
struct Markers {
    bool englishLeft, englishRight, svenskaLeft, svenskaRight;
};

bool Blinks(const std::vector<CFrame>& burst, const Box& box) {
    for (const CFrame& f : burst) {
        if (f.Difference(burst.front(), box) > 6.0)
            return true;
    }
    return false;
}

Markers Blinking(const std::vector<CFrame>& burst, int leftX, int rightX) {
    return {Blinks(burst, MarkerBox(leftX, kEnglishY)), Blinks(burst, MarkerBox(rightX, kEnglishY)),
            Blinks(burst, MarkerBox(leftX, kSvenskaY)),
            Blinks(burst, MarkerBox(rightX, kSvenskaY))};
}

// The banner as the layer draws it over the play field, centred on (400, 585), over the rows
// below the packages' feet, where only the background lies under it.
double BannerError(const CFrame& f, const ArchivePicture& banner, const ArchivePicture& bkg) {
    const int left = 400 - banner.width / 2;
    const int top = 585 - banner.height / 2;
    return OverBackgroundError(f, banner, left, top, bkg, 580 - top + 2);
}

// The title stands on the play field: the background picture wherever nothing stands, and the
// seven packages and both launchers' rockets in their places.
void ExpectPlayField(const CFrame& f) {
    ArchivePicture bkg;
    ASSERT_TRUE(ReadArchivePicture(RUN_DIR "/gfx.bnd", "xmas_bkg.tga", &bkg));
    ASSERT_GE(bkg.bytesPerPixel, 3);
    const Box sky[] = {kEmptyLeft, kEmptyRight};
    for (const Box& box : sky)
        EXPECT_LT(BackgroundError(f, bkg, box), 6.0) << "the background at " << box.x0;
    for (int k = 0; k < 7; ++k)
        EXPECT_GT(BackgroundError(f, bkg, PackageBox(k)), 25.0) << "no package " << k + 1;
    for (const Box& launcher : kLauncherBoxes)
        EXPECT_GT(BackgroundError(f, bkg, launcher), 25.0) << "no rockets at " << launcher.x0;
}

class FirstScreensTest : public ProgramScreensTest {
protected:
    bool LanguageStored() { return run.Bytes("language.dat").size() == 4; }

    // Frames until the title layer shows; the last one is the title.
    std::vector<CFrame> WatchIntro(double seconds) {
        std::vector<CFrame> frames;
        PollFor(seconds, [&] {
            frames.push_back(Grab());
            return IsTitle(frames.back());
        });
        return frames;
    }

    void ExpectExitByEscape() {
        EXPECT_TRUE(CProgramRun::Xdo({"key", "Escape"}));
        int status = -1;
        ASSERT_TRUE(run.WaitExit(10.0, &status)) << "Escape did not end the program";
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(run.Bytes("record.txt").empty())
            << "message boxes: "
            << std::string(run.Bytes("record.txt").begin(), run.Bytes("record.txt").end());
    }

    void ExpectBanner(const CFrame& title, const char* shown, const char* other) {
        ArchivePicture expected, wrong, bkg;
        ASSERT_TRUE(ReadArchivePicture(RUN_DIR "/gfx.bnd", shown, &expected));
        ASSERT_TRUE(ReadArchivePicture(RUN_DIR "/gfx.bnd", other, &wrong));
        ASSERT_TRUE(ReadArchivePicture(RUN_DIR "/gfx.bnd", "xmas_bkg.tga", &bkg));
        ASSERT_EQ(expected.width, 512);
        ASSERT_EQ(expected.height, 32);
        ASSERT_EQ(expected.bytesPerPixel, 4);
        ASSERT_EQ(wrong.pixels.size(), expected.pixels.size());
        const double error = BannerError(title, expected, bkg);
        const double otherError = BannerError(title, wrong, bkg);
        EXPECT_LT(error, 4.0) << shown << " is not what the bottom of the title shows";
        EXPECT_GT(otherError, error * 3.0) << other << " matches about as well as " << shown;
    }

    // The cursor as the game state sets it up: 32 pixels with its hot spot in the centre. Moved
    // against the left edge, where the hot spot stops at x 0, only its right half shows, as
    // tall as the whole cursor at its resting place.
    void ExpectCentredCursor(const CFrame& title) {
        const int kBetweenMarkersLeft =
            int(std::max(g_mainMenuLayout.hoverLeftX, g_mainMenuLayout.arrowLeftX)) + 40;
        const int kBetweenMarkersRight =
            int(std::min(g_mainMenuLayout.hoverRightX, g_mainMenuLayout.arrowRightX)) - 40;
        struct Extent {
            int left = 800, top = 600, right = -1, bottom = -1;
            int Width() const { return right - left + 1; }
            int Height() const { return bottom - top + 1; }
        };
        CFrame edge;
        Extent rest, pressed;
        const bool moved = PollFor(5.0, [&] {
            EXPECT_TRUE(CProgramRun::Xdo({"mousemove_relative", "--", "-300", "0"}));
            edge = Grab();
            rest = pressed = Extent();
            const auto changed = [&](int x, int y) {
                return std::abs(edge.R(x, y) - title.R(x, y)) +
                           std::abs(edge.G(x, y) - title.G(x, y)) +
                           std::abs(edge.B(x, y) - title.B(x, y)) >=
                       60;
            };
            const auto grow = [](Extent& e, int x, int y) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            };
            for (int y = 0; y < 600; ++y)
                for (int x = 0; x < 40; ++x)
                    if (changed(x, y))
                        grow(pressed, x, y);
            if (pressed.right < 0)
                return false;
            // Only the cursor's own rows, between the main menu's markers: they blink beside
            // PLAY, the line the centred cursor rests on.
            for (int y = std::max(0, pressed.top - 4); y <= std::min(599, pressed.bottom + 4); ++y)
                for (int x = kBetweenMarkersLeft; x < kBetweenMarkersRight; ++x)
                    if (changed(x, y))
                        grow(rest, x, y);
            return pressed.left == 0;
        });
        ASSERT_TRUE(edge.SavePng(ScreenshotPath(
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "_cursor_at_left_edge")));
        ASSERT_TRUE(moved) << "the cursor never reached the left edge";
        ASSERT_GE(rest.right, 0) << "the cursor's resting place did not change";
        EXPECT_GT(rest.Width(), 24) << "a 32-pixel cursor";
        EXPECT_LE(rest.Width(), 33);
        EXPECT_GT(rest.Height(), 24);
        EXPECT_LE(rest.Height(), 33);
        EXPECT_LE(pressed.Width(), 17) << "more than the right half shows at the edge";
        EXPECT_GE(pressed.Width(), 8);
        EXPECT_NEAR(pressed.Height(), rest.Height(), 2);
        EXPECT_NEAR(pressed.top, rest.top, 2) << "the cursor moved sideways only";
    }
};

// The level of the intro's logo over the watched frames: where it rose, held and sank.
struct IntroCurve {
    double plateau = 0.0;
    size_t firstFull = 0, lastFull = 0; // frames at 97 % of the plateau or more
    bool roseThroughMiddle = false;     // a frame between 20 % and 80 % before firstFull
    bool sankThroughMiddle = false;     // and after lastFull
};

IntroCurve Curve(const std::vector<CFrame>& frames) {
    IntroCurve c;
    for (const CFrame& f : frames) {
        if (IsIntro(f))
            c.plateau = std::max(c.plateau, f.Mean(kIntroText));
    }
    bool seen = false;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (IsIntro(frames[i]) && frames[i].Mean(kIntroText) >= 0.97 * c.plateau) {
            if (!seen)
                c.firstFull = i;
            c.lastFull = i;
            seen = true;
        }
    }
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        const double level = frames[i].Mean(kIntroText);
        const bool middle =
            IsIntro(frames[i]) && level > 0.2 * c.plateau && level < 0.8 * c.plateau;
        if (middle && i < c.firstFull)
            c.roseThroughMiddle = true;
        if (middle && i > c.lastFull)
            c.sankThroughMiddle = true;
    }
    return c;
}

// The first non-silent byte of 16-bit audio, or its size.
size_t FirstSound(const std::vector<uint8_t>& audio) {
    for (size_t i = 0; i + 1 < audio.size(); i += 2) {
        if (audio[i] != 0 || audio[i + 1] != 0)
            return i;
    }
    return audio.size();
}

// The frame grabbed last at or before the time.
const CFrame& FrameAt(const std::vector<CFrame>& frames, double seconds) {
    size_t at = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].seconds <= seconds)
            at = i;
    }
    return frames[at];
}

TEST_F(FirstScreensTest, FirstStartChoosesSvenskaThenPlaysTheIntroWithMusicToTheTitle) {
    Launch();
    CFrame choice;
    ASSERT_TRUE(WaitForFrame(kStartSeconds, IsLanguageChoice, &choice))
        << "the language choice did not show; log.txt:\n"
        << run.Log();
    ASSERT_TRUE(choice.SavePng(ScreenshotPath("first_start_language_choice")));

    // The markers blink beside ENGLISH, the first item.
    std::vector<CFrame> burst = Burst(1.3);
    Markers m = Blinking(burst, kHoverLeftX, kHoverRightX);
    EXPECT_TRUE(m.englishLeft && m.englishRight);
    EXPECT_FALSE(m.svenskaLeft || m.svenskaRight);
    const CFrame beforeHover = burst.front();

    // The cursor's hot spot starts at (400, 136), straight above SVENSKA's centre.
    ASSERT_TRUE(
        CProgramRun::Xdo({"mousemove_relative", "--", "0", std::to_string(kSvenskaY - 136)}));
    ASSERT_TRUE(PollFor(5.0, [&] {
        burst = Burst(1.1);
        m = Blinking(burst, kHoverLeftX, kHoverRightX);
        return m.svenskaLeft && m.svenskaRight && !m.englishLeft && !m.englishRight;
    })) << "hovering SVENSKA did not move the markers";
    for (const CFrame& f : burst) {
        // A frame of the shown half of the blink, for review.
        if (f.Difference(beforeHover, MarkerBox(kHoverLeftX, kSvenskaY)) > 6.0) {
            EXPECT_TRUE(f.SavePng(ScreenshotPath("first_start_svenska_hovered")));
            break;
        }
    }

    ASSERT_TRUE(Click(1, 5.0, [&] { return LanguageStored(); })) << "no language.dat";
    EXPECT_EQ(run.Bytes("language.dat"), (std::vector<uint8_t>{1, 0, 0, 0}));

    const std::vector<CFrame> frames = WatchIntro(15.0);
    ASSERT_TRUE(IsTitle(frames.back())) << "the title layer did not show";
    ExpectPlayField(frames.back());
    const IntroCurve c = Curve(frames);
    EXPECT_GT(c.plateau, 40.0) << "the logo never showed";
    EXPECT_TRUE(c.roseThroughMiddle) << "no fade-in seen";
    EXPECT_TRUE(c.sankThroughMiddle) << "no fade-out seen";
    const double hold = frames[c.lastFull].seconds - frames[c.firstFull].seconds;
    const double fadeOut = frames.back().seconds - frames[c.lastFull].seconds;
    EXPECT_GT(hold, 2.7);
    EXPECT_LT(hold, 3.6);
    EXPECT_GT(fadeOut, 1.3);
    EXPECT_LT(fadeOut, 2.4);
    EXPECT_TRUE(
        frames[(c.firstFull + c.lastFull) / 2].SavePng(ScreenshotPath("first_start_intro")));
    for (const CFrame& f : frames) {
        if (IsIntro(f) && f.Mean(kIntroText) > 0.3 * c.plateau &&
            f.Mean(kIntroText) < 0.7 * c.plateau) {
            EXPECT_TRUE(f.SavePng(ScreenshotPath("first_start_intro_fading_in")));
            break;
        }
    }
    ASSERT_TRUE(frames.back().SavePng(ScreenshotPath("first_start_title")));

    // The music starts with the fade-out: silence well into the hold, sound well before the
    // title shows.
    const std::vector<uint8_t> audio = run.Audio();
    const size_t firstSound = FirstSound(audio);
    const uintmax_t duringHold = FrameAt(frames, frames[c.lastFull].seconds - 0.5).audioBytes;
    const uintmax_t beforeTitle = FrameAt(frames, frames.back().seconds - 1.0).audioBytes;
    EXPECT_GT(duringHold, 0u) << "no audio output was written";
    EXPECT_GE(firstSound, duringHold) << "sound during the hold";
    EXPECT_LT(firstSound, beforeTitle) << "no sound during the fade-out";

    ExpectBanner(frames.back(), "10000_swe.tga", "10000.tga");
    ExpectCentredCursor(frames.back());
    ExpectExitByEscape();
}

TEST_F(FirstScreensTest, AStoredLanguageSkipsTheChoiceAndAClickShortensTheHold) {
    {
        std::ofstream stored(run.File("language.dat"), std::ios::binary);
        stored.write("\x02\0\0\0", 4);
    }
    Launch();
    // Straight into the intro: before it only blank frames, and it rises from dark.
    std::vector<CFrame> frames;
    ASSERT_TRUE(PollFor(kStartSeconds,
                        [&] {
                            frames.push_back(Grab());
                            const size_t n = frames.size();
                            return n >= 3 && IsIntro(frames[n - 1]) &&
                                   frames[n - 1].Mean(kIntroText) > 40.0 &&
                                   std::abs(frames[n - 1].Mean(kIntroText) -
                                            frames[n - 3].Mean(kIntroText)) < 0.5;
                        }))
        << "the intro did not reach its hold; log.txt:\n"
        << run.Log();
    const double plateau = frames.back().Mean(kIntroText);
    const double clicked = run.Seconds();
    ASSERT_TRUE(Click(1, 3.0, [&] {
        frames.push_back(Grab());
        return frames.back().Mean(kIntroText) < 0.9 * plateau;
    })) << "the click did not end the hold";
    // Unclicked, the hold runs about 3 s past its plateau; screenshots under load take their time.
    EXPECT_LT(frames.back().seconds - clicked, 1.5) << "the hold ran on after the click";

    std::vector<CFrame> rest = WatchIntro(10.0);
    ASSERT_TRUE(rest.back().SavePng(ScreenshotPath("stored_language_title")));
    ASSERT_TRUE(IsTitle(rest.back())) << "the title layer did not show";
    ExpectPlayField(rest.back());
    frames.insert(frames.end(), rest.begin(), rest.end() - 1);
    const CFrame* rising = nullptr;
    for (const CFrame& f : frames) {
        EXPECT_TRUE(IsIntro(f) || IsBlank(f))
            << "a frame at " << f.seconds << " s is not the intro";
        if (!rising && IsIntro(f) && f.Mean(kIntroText) > 5.0)
            rising = &f;
    }
    ASSERT_NE(rising, nullptr);
    EXPECT_LT(rising->Mean(kIntroText), 0.8 * plateau) << "the intro did not rise from dark";
    ExpectBanner(rest.back(), "10000.tga", "10000_swe.tga");
    EXPECT_EQ(run.Bytes("language.dat"), (std::vector<uint8_t>{2, 0, 0, 0}));
    // The language choice, which set the cursor up on a first start, never ran here.
    ExpectCentredCursor(rest.back());
    ExpectExitByEscape();
}

TEST_F(FirstScreensTest, TheKeysChooseAndEscapeDuringTheIntroEndsTheProgram) {
    Launch();
    CFrame choice;
    ASSERT_TRUE(WaitForFrame(kStartSeconds, IsLanguageChoice, &choice));
    // Down selects SVENSKA with the markers further out; Space chooses it.
    std::vector<CFrame> burst;
    ASSERT_TRUE(Press("Down", 5.0, [&] {
        burst = Burst(1.1);
        const Markers m = Blinking(burst, kArrowLeftX, kArrowRightX);
        return m.svenskaLeft && m.svenskaRight;
    })) << "Down did not move the markers to SVENSKA at the arrow keys' places";
    // The burst that saw the move may begin before it; judge the places on one taken after.
    burst = Burst(1.1);
    const Markers arrows = Blinking(burst, kArrowLeftX, kArrowRightX);
    EXPECT_TRUE(arrows.svenskaLeft && arrows.svenskaRight) << "markers left SVENSKA";
    const Markers hover = Blinking(burst, kHoverLeftX, kHoverRightX);
    EXPECT_FALSE(hover.svenskaLeft || hover.englishLeft) << "markers left at the hover places";
    EXPECT_TRUE(burst.back().SavePng(ScreenshotPath("keys_svenska_selected")));
    ASSERT_TRUE(Press("space", 5.0, [&] { return LanguageStored(); })) << "no language.dat";
    EXPECT_EQ(run.Bytes("language.dat"), (std::vector<uint8_t>{1, 0, 0, 0}));

    // Neither the intro nor the hidden title layer takes Escape, so the engine closes.
    CFrame intro;
    ASSERT_TRUE(WaitForFrame(
        5.0, [](const CFrame& f) { return IsIntro(f) && f.Mean(kIntroText) > 5.0; }, &intro));
    ExpectExitByEscape();
}

// A click as xdotool or a touchpad tap gives it: the button goes down and up again within one
// step, and the choice must still see the press.
TEST_F(FirstScreensTest, AQuickClickOnEnglishChoosesIt) {
    Launch();
    CFrame choice;
    ASSERT_TRUE(WaitForFrame(kStartSeconds, IsLanguageChoice, &choice));
    // The cursor starts above ENGLISH; to SVENSKA and back, so the hover shows it is there.
    ASSERT_TRUE(CProgramRun::Xdo({"mousemove_relative", "--", "0", "89"}));
    ASSERT_TRUE(PollFor(5.0, [&] {
        const Markers m = Blinking(Burst(1.1), kHoverLeftX, kHoverRightX);
        return m.svenskaLeft && m.svenskaRight && !m.englishLeft && !m.englishRight;
    })) << "hovering SVENSKA did not move the markers";
    ASSERT_TRUE(CProgramRun::Xdo({"mousemove_relative", "--", "0", "-60"}));
    ASSERT_TRUE(PollFor(5.0, [&] {
        const Markers m = Blinking(Burst(1.1), kHoverLeftX, kHoverRightX);
        return m.englishLeft && m.englishRight && !m.svenskaLeft && !m.svenskaRight;
    })) << "hovering ENGLISH did not move the markers";

    ASSERT_TRUE(CProgramRun::Xdo({"click", "1"}));
    EXPECT_TRUE(PollFor(5.0, [&] { return LanguageStored(); })) << "the click was lost";
    EXPECT_EQ(run.Bytes("language.dat"), (std::vector<uint8_t>{2, 0, 0, 0}));
    CFrame intro;
    ASSERT_TRUE(WaitForFrame(
        5.0, [](const CFrame& f) { return IsIntro(f) && f.Mean(kIntroText) > 5.0; }, &intro));
    ExpectExitByEscape();
}

TEST_F(FirstScreensTest, EscapeAtTheLanguageChoiceEndsTheProgramWithoutAChoice) {
    Launch();
    CFrame choice;
    ASSERT_TRUE(WaitForFrame(kStartSeconds, IsLanguageChoice, &choice));
    ExpectExitByEscape();
    EXPECT_FALSE(std::filesystem::exists(run.File("language.dat")));
}

} // namespace
