// The screens of play in the real program, under its own X server with input sent to its window:
// the main menu, a game from its level banner through missiles shot down, the scoreboard and the
// bonus tally to the next level's banner, the pause menu, the sound switched off and on, focus
// loss, and GO TO WEB, in English and in Swedish. Texts are read from the screen's pixels with the
// game font's own glyphs; the screenshots of each screen are kept under screenshots/.
#include "archive_picture.h"
#include "program_run.h"
#include "program_screens.h"
#include "screen_looks.h"
#include "screen_tables.h"
#include "screen_text.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Where the language choice puts the cursor's hot spot when it shows.
constexpr int kChoiceCursorX = 400;
constexpr int kChoiceCursorY = 136;
constexpr int kRocketsPerLauncher = 15;
// The sky of the play field, below the scoreboard and the low-ammunition warning and above the
// launchers and packages.
const Box kSky = {0, 65, 800, 470};

struct Point {
    int x, y;
};

// A window of another client on the test's X server that takes the keyboard focus while it
// lives, as a player switching to another program would.
class COtherWindow {
public:
    bool Open() {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return false;
        const int screen = DefaultScreen(m_display);
        m_window =
            XCreateSimpleWindow(m_display, RootWindow(m_display, screen), 680, 20, 100, 60, 0,
                                BlackPixel(m_display, screen), WhitePixel(m_display, screen));
        XMapRaised(m_display, m_window);
        XSync(m_display, False);
        // Mapped before it can take the focus.
        PollFor(2.0, [&] {
            XWindowAttributes attributes;
            XGetWindowAttributes(m_display, m_window, &attributes);
            return attributes.map_state == IsViewable;
        });
        XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
        XSync(m_display, False);
        return true;
    }
    ~COtherWindow() {
        if (!m_display)
            return;
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }

private:
    Display* m_display = nullptr;
    Window m_window = 0;
};

class PlayProgramTest : public ProgramScreensTest {
protected:
    void SetUp() override {
        ProgramScreensTest::SetUp();
        ASSERT_TRUE(font.Load(RUN_DIR "/gfx.bnd")) << "no game font in the archive";
        ASSERT_TRUE(ReadArchivePicture(RUN_DIR "/gfx.bnd", "xmas_bkg.tga", &background));
        ASSERT_GE(background.bytesPerPixel, 3);
    }

    void StoreLanguage(uint8_t language) {
        std::ofstream stored(run.File("language.dat"), std::ios::binary);
        const char bytes[4] = {char(language), 0, 0, 0};
        stored.write(bytes, 4);
    }

    void Save(const CFrame& frame, const std::string& name) {
        EXPECT_TRUE(frame.SavePng(ScreenshotPath(name))) << name;
    }

    // The first start's choice, clicked with the mouse from where the choice puts the cursor.
    void ChooseLanguage(bool swedish) {
        CFrame choice;
        ASSERT_TRUE(WaitForFrame(kStartSeconds, IsLanguageChoice, &choice)) << run.Log();
        cursor = {kChoiceCursorX, kChoiceCursorY};
        homed = true;
        MoveCursorTo(400, int(g_languageMenuLayout.centres[swedish ? 1 : 0]));
        ASSERT_TRUE(Click(1, 5.0, [&] { return run.Bytes("language.dat").size() == 4; }))
            << "no language.dat";
        EXPECT_EQ(run.Bytes("language.dat"),
                  (std::vector<uint8_t>{uint8_t(swedish ? 1 : 2), 0, 0, 0}));
    }

    // The intro skipped with a click, then the main menu on the title layer.
    CFrame SkipIntroToMainMenu(bool swedish) {
        CFrame frame;
        EXPECT_TRUE(WaitForFrame(
            kStartSeconds, [](const CFrame& f) { return IsIntro(f) && f.Mean(kIntroText) > 5.0; },
            &frame))
            << "no intro; log.txt:\n"
            << run.Log();
        Click(1, 3.0, [&] { return true; });
        EXPECT_TRUE(WaitForFrame(
            15.0,
            [&](const CFrame& f) {
                return IsTitle(f) &&
                       ShowsItem(f, g_mainMenuTexts, MAIN_MENU_ITEMS, g_mainMenuLayout, 0, swedish);
            },
            &frame))
            << "no main menu; log.txt:\n"
            << run.Log();
        // The main menu takes presses only a moment after it shows.
        PollFor(0.5, [] { return false; });
        return frame;
    }

    // How well the line at the top y shows the text, centred as the screens centre it.
    double Line(const CFrame& frame, const std::string& text, int top) {
        return TextMatch(frame, font, text, font.CentredX(text), top);
    }

    bool ShowsItem(const CFrame& frame, const char* const* texts, int count,
                   const MenuLayout& layout, int item, bool swedish) {
        return Line(frame, texts[(swedish ? count : 0) + item], int(layout.centres[item]) - 25) >
               0.8;
    }

    // Every item of a menu reads as its text in the language, and clearly not as the other's.
    void ExpectItems(const CFrame& frame, const char* const* texts, int count,
                     const MenuLayout& layout, bool swedish) {
        for (int item = 0; item < count; ++item) {
            const std::string shown = texts[(swedish ? count : 0) + item];
            const std::string other = texts[(swedish ? 0 : count) + item];
            const int top = int(layout.centres[item]) - 25;
            const double match = Line(frame, shown, top);
            EXPECT_GT(match, 0.8) << shown;
            EXPECT_GT(match, Line(frame, other, top) + 0.2) << shown << " against " << other;
        }
    }

    // A centred line that ends in a number, read by its number: the best of the candidates,
    // each laid out in full; -1 when none reads well.
    int ReadNumberedLine(const CFrame& frame, const std::string& prefix, const std::string& suffix,
                         int top, int first, int last) {
        int best = -1;
        double bestMatch = 0.8;
        for (int n = first; n <= last; ++n) {
            const double match = Line(frame, prefix + std::to_string(n) + suffix, top);
            if (match > bestMatch) {
                bestMatch = match;
                best = n;
            }
        }
        return best;
    }

    // A number drawn right-aligned to x, as the scoreboard and the tally draw theirs: the best
    // of the candidates; -1 when none reads well.
    int ReadNumberRight(const CFrame& frame, const std::vector<int>& candidates, int right,
                        int top) {
        int best = -1;
        double bestMatch = 0.8;
        for (int n : candidates) {
            const std::string text = std::to_string(n);
            const double match = TextMatch(frame, font, text, right - font.TextWidth(text), top);
            if (match > bestMatch) {
                bestMatch = match;
                best = n;
            }
        }
        return best;
    }

    int ReadScore(const CFrame& frame) {
        std::vector<int> candidates;
        for (int n = 0; n <= 4000; n += 5)
            candidates.push_back(n);
        return ReadNumberRight(frame, candidates, 800 - SCOREBOARD_SCORE_RIGHT_MARGIN, 0);
    }

    // The cursor's hot spot to (x, y) on the 800 x 600 screen. The first time it goes to the top
    // left corner, where it stops; every move is small enough for the window to take whole.
    void MoveCursorTo(int x, int y) {
        if (!homed) {
            for (int i = 0; i < 6; ++i) {
                ASSERT_TRUE(CProgramRun::Xdo({"mousemove_relative", "--", "-200", "-200"}));
                Settle();
            }
            cursor = {0, 0};
            homed = true;
        }
        int dx = x - cursor.x, dy = y - cursor.y;
        while (dx != 0 || dy != 0) {
            const int sx = std::clamp(dx, -150, 150), sy = std::clamp(dy, -150, 150);
            ASSERT_TRUE(CProgramRun::Xdo(
                {"mousemove_relative", "--", std::to_string(sx), std::to_string(sy)}));
            Settle();
            dx -= sx;
            dy -= sy;
        }
        cursor = {x, y};
    }

    // The window takes a move in before the next: the pointer is held in its middle between
    // moves, so none reaches the screen's edge.
    static void Settle() {
        PollFor(0.04, [] { return false; });
    }

    void ClickAt(int x, int y) {
        MoveCursorTo(x, y);
        ASSERT_TRUE(CProgramRun::Xdo({"click", "1"}));
    }

    // Fires one rocket at the point, noting it, so the explosion's place is not taken for a
    // missile.
    void FireAt(int x, int y) {
        ClickAt(x, y);
        shots.push_back({{x, y}, run.Seconds()});
    }

    // The lowest point of the sky that differs from the background picture, away from the
    // cursor and from the recent explosions: the head of the missile nearest its target.
    bool FindMissile(const CFrame& frame, Point* head) {
        const double now = run.Seconds();
        auto excluded = [&](int x, int y) {
            if (std::abs(x - cursor.x) < 22 && std::abs(y - cursor.y) < 22)
                return true;
            for (const Shot& shot : shots) {
                if (now - shot.seconds < 3.0 && std::abs(x - shot.at.x) < 80 &&
                    std::abs(y - shot.at.y) < 80)
                    return true;
            }
            return false;
        };
        for (int y = kSky.y1 - 1; y >= kSky.y0; --y) {
            for (int x = kSky.x0 + 2; x < kSky.x1 - 2; ++x) {
                const uint8_t* t = BackgroundAt(background, x, y);
                const int d = std::abs(t[0] - frame.R(x, y)) + std::abs(t[1] - frame.G(x, y)) +
                              std::abs(t[2] - frame.B(x, y));
                if (d < 120 || excluded(x, y))
                    continue;
                // A trail leads up from a head: the pixels above differ too.
                const Box above = {x - 6, std::max(kSky.y0, y - 24), x + 7, y - 4};
                if (above.y1 <= above.y0 || BackgroundError(frame, background, above) < 12.0)
                    continue;
                *head = {x, y};
                return true;
            }
        }
        return false;
    }

    // Shoots at falling missiles until the score has risen or the rockets are spent; the frame
    // that shows the raised score.
    bool ShootUntilScored(int maxShots, CFrame* scored) {
        while (int(shots.size()) < maxShots) {
            CFrame frame = Grab();
            const int score = ReadScore(frame);
            if (score > 0) {
                *scored = frame;
                return true;
            }
            Point head;
            if (!FindMissile(frame, &head)) {
                PollFor(0.2, [] { return false; });
                continue;
            }
            // Missiles fall at 50 to 70 units a second; the rocket needs about half a second.
            FireAt(head.x, std::min(kSky.y1 - 10, head.y + 30));
            PollFor(0.9, [] { return false; });
        }
        return PollFor(5.0, [&] {
            *scored = Grab();
            return ReadScore(*scored) > 0;
        });
    }

    // The mean difference of the sky between two frames, away from the pause menu's lines and
    // the cursor: 0 while the field stands still.
    static double SkyChange(const CFrame& a, const CFrame& b) {
        return std::max(a.Difference(b, {0, 250, 800, 470}), a.Difference(b, {0, 65, 150, 250}));
    }

    // Whether the audio written between the two sizes holds any sound.
    bool AudioBetween(uintmax_t from, uintmax_t to) {
        const std::vector<uint8_t> audio = run.Audio();
        to = std::min<uintmax_t>(to, audio.size());
        for (uintmax_t i = from; i < to; ++i) {
            if (audio[i] != 0)
                return true;
        }
        return false;
    }

    // The banner's two lines, read by their numbers; the level, or -1 when no title reads.
    int BannerLevel(const CFrame& frame, bool swedish) {
        const char* prefix = g_newLevelTexts[(swedish ? 2 : 0) + NEW_LEVEL_TITLE_PREFIX];
        return ReadNumberedLine(frame, prefix, "", NEW_LEVEL_TITLE_TOP, 1, 24);
    }
    int BannerFactor(const CFrame& frame, bool swedish) {
        const char* suffix = g_newLevelTexts[(swedish ? 2 : 0) + NEW_LEVEL_POINTS_SUFFIX];
        return ReadNumberedLine(frame, "", suffix, NEW_LEVEL_POINTS_TOP, 1, 10);
    }

    // The banner of the level, with the instruction picture of the language on the first
    // levels, clearly not the other language's.
    void ExpectBanner(const CFrame& frame, int level, bool swedish, bool picture) {
        EXPECT_EQ(BannerLevel(frame, swedish), level);
        EXPECT_EQ(BannerLevel(frame, !swedish), -1) << "the other language's title";
        EXPECT_EQ(BannerFactor(frame, swedish), 1);
        ArchivePicture shown, other;
        ASSERT_TRUE(ReadArchivePicture(
            RUN_DIR "/gfx.bnd", swedish ? "launch_rockets_swe.tga" : "launch_rockets.tga", &shown));
        ASSERT_TRUE(ReadArchivePicture(
            RUN_DIR "/gfx.bnd", swedish ? "launch_rockets.tga" : "launch_rockets_swe.tga", &other));
        const int left = int(NEW_LEVEL_PICTURE_X) - shown.width / 2;
        const int top = int(NEW_LEVEL_PICTURE_Y) - shown.height / 2;
        const double error = OverBackgroundError(frame, shown, left, top, background);
        const double plain =
            BackgroundError(frame, background, {left, top, left + shown.width, top + shown.height});
        if (picture) {
            EXPECT_LT(error, 6.0) << "the instruction picture is not what shows";
            EXPECT_GT(OverBackgroundError(frame, other, left, top, background), error * 2.0)
                << "the other language's picture matches as well";
        } else {
            EXPECT_LT(plain, 6.0) << "a picture below the banner";
        }
    }

    // Clicks until the banner has gone; the click that ends it fires nothing.
    void EndBanner() {
        MoveCursorTo(400, 300);
        ASSERT_TRUE(Click(1, 5.0, [&] { return BannerLevel(Grab(), language == 1) < 0; }))
            << "a click did not end the banner";
    }

    bool ShowsTally(const CFrame& frame, bool swedish) {
        return Line(frame, g_bonusTallyTexts[swedish ? 1 : 0], BONUS_TALLY_TITLE_TOP) > 0.8;
    }

    // One row of the tally: how many items it counts, which fixes where its total stands, and
    // how many it has counted so far; all 0 while no total shows.
    struct TallyRow {
        int toCount = 0;
        int counted = 0;
        int x = 0; // the total's right edge
    };

    // The row whose total reads best, trying every count and every total the count allows, each
    // right-aligned where the tally puts it: x = 400 + w - (w + spacing x count - inset) / 2.
    TallyRow ReadTallyRow(const CFrame& frame, int maxCount, int spacing, int inset, int points,
                          int top) {
        const int w = font.TextWidth("0");
        TallyRow best;
        double bestMatch = 0.8;
        for (int toCount = 1; toCount <= maxCount; ++toCount) {
            const int x = 400 + w - (w + spacing * toCount - inset) / 2;
            for (int counted = 1; counted <= toCount; ++counted) {
                const std::string total = std::to_string(points * counted);
                const double match = TextMatch(frame, font, total, x - font.TextWidth(total), top);
                if (match > bestMatch) {
                    bestMatch = match;
                    best = {toCount, counted, x};
                }
            }
        }
        return best;
    }
    TallyRow ReadTallyRockets(const CFrame& frame) {
        return ReadTallyRow(frame, 2 * kRocketsPerLauncher, 20, 10, 5,
                            BONUS_TALLY_ROCKET_TOTAL_TOP);
    }
    TallyRow ReadTallyPackages(const CFrame& frame) {
        return ReadTallyRow(frame, 7, 80, 30, 100, BONUS_TALLY_PACKAGE_TOTAL_TOP);
    }

    // Shoots at falling missiles until the condition holds for a frame, with at most the
    // rockets given, then waits for it.
    bool ShootUntil(int maxShots, double seconds, const std::function<bool(const CFrame&)>& done,
                    CFrame* found) {
        const double end = run.Seconds() + seconds;
        while (run.Seconds() < end) {
            *found = Grab();
            if (done(*found))
                return true;
            Point head;
            if (int(shots.size()) < maxShots && FindMissile(*found, &head)) {
                FireAt(head.x, std::min(kSky.y1 - 10, head.y + 30));
                PollFor(0.9, [] { return false; });
            } else {
                PollFor(0.2, [] { return false; });
            }
        }
        return false;
    }

    int language = 2;

    CScreenFontPicture font;
    ArchivePicture background;
    Point cursor = {0, 0};
    bool homed = false;
    struct Shot {
        Point at;
        double seconds;
    };
    std::vector<Shot> shots;
};

TEST_F(PlayProgramTest, TheMainMenuReadsInEnglishAndGoToWebOpensTheHomePage) {
    StoreLanguage(2);
    Launch();
    CFrame menu = SkipIntroToMainMenu(false);
    Save(menu, "main_menu_english");
    ExpectItems(menu, g_mainMenuTexts, MAIN_MENU_ITEMS, g_mainMenuLayout, false);

    ClickAt(400, int(g_mainMenuLayout.centres[1]));
    int status = -1;
    ASSERT_TRUE(run.WaitExit(10.0, &status)) << "GO TO WEB did not end the program";
    EXPECT_EQ(status, 0);
    const std::vector<uint8_t> record = run.Bytes("record.txt");
    EXPECT_EQ(std::string(record.begin(), record.end()),
              "shell\topen\thttps://glimmerfrost.example/en/\n");
}

TEST_F(PlayProgramTest, AGameInEnglishFromTheBannerThroughTheTallyToLevelTwo) {
    Launch();
    ChooseLanguage(false);
    CFrame frame = SkipIntroToMainMenu(false);
    Save(frame, "english_main_menu");

    // PLAY: the banner of level 1 with the instruction picture.
    ClickAt(400, int(g_mainMenuLayout.centres[0]));
    ASSERT_TRUE(WaitForFrame(
        5.0, [&](const CFrame& f) { return BannerLevel(f, false) == 1; }, &frame))
        << "PLAY did not bring LEVEL 1";
    Save(frame, "english_level_1_banner");
    ExpectBanner(frame, 1, false, true);
    EXPECT_EQ(ReadScore(frame), 0);
    EndBanner();

    // Missiles fall from the top of the sky.
    Point head;
    ASSERT_TRUE(WaitForFrame(
        15.0, [&](const CFrame& f) { return FindMissile(f, &head); }, &frame))
        << "no missile falls";
    Save(frame, "english_missiles_falling");

    // A click in the left half fires from the left launcher, one in the right half from the
    // right one; each rocket explodes where it was aimed.
    for (const Point aim : {Point{250, 200}, Point{560, 240}}) {
        MoveCursorTo(aim.x, aim.y);
        const CFrame before = Grab();
        FireAt(aim.x, aim.y);
        const Box at = {aim.x - 25, aim.y - 25, aim.x + 25, aim.y + 25};
        ASSERT_TRUE(WaitForFrame(
            3.0, [&](const CFrame& f) { return BackgroundError(f, background, at) > 30.0; },
            &frame))
            << "no explosion at " << aim.x << ", " << aim.y;
        const bool left = aim.x < 400;
        EXPECT_GT(frame.Difference(before, kLauncherBoxes[left ? 0 : 1]), 2.0)
            << "the nearer launcher kept its rocket";
        EXPECT_LT(frame.Difference(before, kLauncherBoxes[left ? 1 : 0]), 0.5)
            << "the farther launcher fired";
        const Box aside = {aim.x + 120, aim.y - 25, aim.x + 170, aim.y + 25};
        EXPECT_GT(BackgroundError(frame, background, at),
                  BackgroundError(frame, background, aside) + 20.0)
            << "the explosion is not where the rocket was aimed";
        Save(frame, left ? "english_explosion_left" : "english_explosion_right");
    }

    // A missile shot down raises the score.
    CFrame scored;
    ASSERT_TRUE(ShootUntilScored(24, &scored))
        << "no missile was hit with " << shots.size() << " rockets";
    Save(scored, "english_scoreboard_score");
    EXPECT_GT(ReadScore(scored), 0);

    // Defended with a few more rockets, the level ends with the tally of what is left.
    ASSERT_TRUE(ShootUntil(
        20, 90.0, [&](const CFrame& f) { return ShowsTally(f, false); }, &frame))
        << "the level did not end with the tally";
    Save(frame, "english_tally_counting");
    // Counted to the end: every item of both rows counted.
    TallyRow rockets, packages;
    ASSERT_TRUE(PollFor(8.0,
                        [&] {
                            frame = Grab();
                            rockets = ReadTallyRockets(frame);
                            packages = ReadTallyPackages(frame);
                            return packages.toCount > 0 && packages.counted == packages.toCount &&
                                   rockets.counted == rockets.toCount;
                        }))
        << "the tally counted " << rockets.counted << " of " << rockets.toCount << " rockets and "
        << packages.counted << " of " << packages.toCount << " packages";
    EXPECT_LE(rockets.counted, 2 * kRocketsPerLauncher - int(shots.size()));
    // Each counted rocket and package stands in its row to the right of its total.
    for (int i = 0; i <= rockets.counted; ++i) {
        const int x = rockets.x + 30 + 20 * i;
        const double shown = BackgroundError(frame, background, {x - 3, 135, x + 4, 155});
        if (i < rockets.counted) {
            EXPECT_GT(shown, 25.0) << "no rocket picture " << i;
        } else {
            EXPECT_LT(shown, 6.0) << "a rocket picture too many";
        }
    }
    for (int j = 0; j < packages.counted; ++j) {
        const int x = packages.x + 60 + 80 * j;
        EXPECT_GT(BackgroundError(frame, background, {x - 20, 215, x + 20, 245}), 25.0)
            << "no package picture " << j;
    }
    const int rocketTotal = 5 * rockets.counted;
    const int packageTotal = 100 * packages.counted;
    Save(frame, "english_tally_counted");

    // LEVEL 2 follows, still with the instruction picture.
    ASSERT_TRUE(WaitForFrame(
        10.0, [&](const CFrame& f) { return BannerLevel(f, false) == 2; }, &frame))
        << "no LEVEL 2 after the tally";
    Save(frame, "english_level_2_banner");
    ExpectBanner(frame, 2, false, true);
    const int score = ReadScore(frame);
    EXPECT_GE(score, rocketTotal + packageTotal) << "the tally's points are in the score";
    EndBanner();

    // Escape opens the pause menu and the field stands still behind it.
    ASSERT_TRUE(WaitForFrame(
        15.0, [&](const CFrame& f) { return FindMissile(f, &head); }, &frame))
        << "no missile falls in level 2";
    PollFor(1.0, [] { return false; });
    ASSERT_TRUE(Tap("Escape", 5.0, [&] {
        frame = Grab();
        return ShowsItem(frame, g_escapeMenuTexts, ESCAPE_MENU_ITEMS, g_escapeMenuLayout, 0, false);
    })) << "Escape did not open the pause menu";
    Save(frame, "english_pause_menu");
    ExpectItems(frame, g_escapeMenuTexts, ESCAPE_MENU_ITEMS, g_escapeMenuLayout, false);
    PollFor(0.3, [] { return false; });
    const CFrame still = Grab();
    PollFor(1.0, [] { return false; });
    EXPECT_LT(SkyChange(still, Grab()), 0.2) << "the field moves behind the pause menu";

    // RESUME GAME closes it and the missiles fall on.
    MoveCursorTo(400, int(g_escapeMenuLayout.centres[0]));
    ASSERT_TRUE(Click(1, 5.0, [&] {
        return !ShowsItem(Grab(), g_escapeMenuTexts, ESCAPE_MENU_ITEMS, g_escapeMenuLayout, 0,
                          false);
    })) << "RESUME GAME did not close the pause menu";
    const CFrame resumed = Grab();
    EXPECT_TRUE(PollFor(15.0, [&] { return SkyChange(resumed, Grab()) > 0.2; }))
        << "the field stands still after RESUME GAME";

    // F5 silences the sound: rockets fired then make none. F5 again brings it back.
    MoveCursorTo(300, 150);
    ASSERT_TRUE(CProgramRun::Xdo({"key", "F5"}));
    PollFor(0.3, [] { return false; });
    const uintmax_t silencedFrom = run.AudioSize();
    FireAt(300, 150);
    FireAt(500, 150);
    PollFor(2.0, [] { return false; });
    const uintmax_t silencedTo = run.AudioSize();
    EXPECT_GT(silencedTo, silencedFrom) << "no audio output was written";
    EXPECT_FALSE(AudioBetween(silencedFrom, silencedTo)) << "sound after F5";
    ASSERT_TRUE(CProgramRun::Xdo({"key", "F5"}));
    PollFor(0.3, [] { return false; });
    const uintmax_t soundFrom = run.AudioSize();
    FireAt(300, 200);
    PollFor(1.5, [] { return false; });
    EXPECT_TRUE(AudioBetween(soundFrom, run.AudioSize())) << "no sound after F5 again";

    // CANCEL GAME returns to the main menu, and EXIT ends the program.
    ASSERT_TRUE(Tap("Escape", 5.0, [&] {
        return ShowsItem(Grab(), g_escapeMenuTexts, ESCAPE_MENU_ITEMS, g_escapeMenuLayout, 0,
                         false);
    }));
    MoveCursorTo(400, int(g_escapeMenuLayout.centres[1]));
    ASSERT_TRUE(Click(1, 5.0, [&] {
        frame = Grab();
        return ShowsItem(frame, g_mainMenuTexts, MAIN_MENU_ITEMS, g_mainMenuLayout, 0, false);
    })) << "CANCEL GAME did not return to the main menu";
    PollFor(0.5, [] { return false; });
    frame = Grab();
    Save(frame, "english_main_menu_after_cancel");
    EXPECT_GT(frame.Spread(kTopLogo), 15.0) << "no logo over the main menu";
    ClickAt(400, int(g_mainMenuLayout.centres[3]));
    int status = -1;
    ASSERT_TRUE(run.WaitExit(10.0, &status)) << "EXIT did not end the program";
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(run.Bytes("record.txt").empty());
}

TEST_F(PlayProgramTest, InSwedishTheBannerTheTallyAndBothMenusReadInSwedish) {
    language = 1;
    Launch();
    ChooseLanguage(true);
    CFrame frame = SkipIntroToMainMenu(true);
    Save(frame, "swedish_main_menu");
    ExpectItems(frame, g_mainMenuTexts, MAIN_MENU_ITEMS, g_mainMenuLayout, true);

    ClickAt(400, int(g_mainMenuLayout.centres[0]));
    ASSERT_TRUE(WaitForFrame(
        5.0, [&](const CFrame& f) { return BannerLevel(f, true) == 1; }, &frame))
        << "SPELA did not bring BANA 1";
    Save(frame, "swedish_level_1_banner");
    ExpectBanner(frame, 1, true, true);
    EndBanner();

    ASSERT_TRUE(ShootUntil(
        12, 90.0, [&](const CFrame& f) { return ShowsTally(f, true); }, &frame))
        << "the level did not end with the tally";
    EXPECT_LT(Line(frame, g_bonusTallyTexts[0], BONUS_TALLY_TITLE_TOP), 0.6);
    TallyRow packages;
    ASSERT_TRUE(PollFor(8.0, [&] {
        frame = Grab();
        packages = ReadTallyPackages(frame);
        return packages.toCount > 0 && packages.counted == packages.toCount;
    })) << "the tally did not count the packages";
    Save(frame, "swedish_tally");

    ASSERT_TRUE(WaitForFrame(
        10.0, [&](const CFrame& f) { return BannerLevel(f, true) == 2; }, &frame))
        << "no BANA 2 after the tally";
    Save(frame, "swedish_level_2_banner");
    ExpectBanner(frame, 2, true, true);
    EndBanner();

    ASSERT_TRUE(Tap("Escape", 5.0, [&] {
        frame = Grab();
        return ShowsItem(frame, g_escapeMenuTexts, ESCAPE_MENU_ITEMS, g_escapeMenuLayout, 0, true);
    })) << "Escape did not open the pause menu";
    Save(frame, "swedish_pause_menu");
    ExpectItems(frame, g_escapeMenuTexts, ESCAPE_MENU_ITEMS, g_escapeMenuLayout, true);

    // AVSLUTA SPELET ends the program.
    ClickAt(400, int(g_escapeMenuLayout.centres[2]));
    int status = -1;
    ASSERT_TRUE(run.WaitExit(10.0, &status)) << "AVSLUTA SPELET did not end the program";
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(run.Bytes("record.txt").empty());
}

TEST_F(PlayProgramTest, FocusLossDuringAGameOpensThePauseMenuAndPausesTheSound) {
    StoreLanguage(2);
    Launch();
    CFrame frame = SkipIntroToMainMenu(false);
    // PLAY while the music plays: it fades out over two seconds, so there is sound to pause.
    ClickAt(400, int(g_mainMenuLayout.centres[0]));
    ASSERT_TRUE(WaitForFrame(
        5.0, [&](const CFrame& f) { return BannerLevel(f, false) == 1; }, &frame));
    const uintmax_t beforeLoss = run.AudioSize();
    ASSERT_TRUE(PollFor(2.0, [&] { return run.AudioSize() > beforeLoss + 8000; }));
    ASSERT_TRUE(AudioBetween(beforeLoss, run.AudioSize())) << "no music before the focus loss";

    COtherWindow other;
    ASSERT_TRUE(other.Open());
    PollFor(0.3, [] { return false; });
    const uintmax_t pausedFrom = run.AudioSize();
    PollFor(2.0, [] { return false; });
    const uintmax_t pausedTo = run.AudioSize();
    EXPECT_GT(pausedTo, pausedFrom) << "no audio output was written";
    EXPECT_FALSE(AudioBetween(pausedFrom, pausedTo)) << "sound while another window has focus";
    Save(Grab(), "focus_lost");

    // Back in the program's window, the pause menu is open, and stays open.
    ASSERT_TRUE(run.FindWindow(5.0));
    ASSERT_TRUE(WaitForFrame(
        5.0,
        [&](const CFrame& f) {
            return ShowsItem(f, g_escapeMenuTexts, ESCAPE_MENU_ITEMS, g_escapeMenuLayout, 0, false);
        },
        &frame))
        << "no pause menu after the focus came back";
    Save(frame, "focus_back_pause_menu");
    EXPECT_EQ(BannerLevel(frame, false), -1) << "the banner shows over the pause menu";
    PollFor(1.5, [] { return false; });
    frame = Grab();
    EXPECT_TRUE(
        ShowsItem(frame, g_escapeMenuTexts, ESCAPE_MENU_ITEMS, g_escapeMenuLayout, 0, false))
        << "the pause menu closed by itself";

    // RESUME GAME: the banner of level 1 goes on.
    ClickAt(400, int(g_escapeMenuLayout.centres[0]));
    ASSERT_TRUE(WaitForFrame(
        5.0, [&](const CFrame& f) { return BannerLevel(f, false) == 1; }, &frame))
        << "the banner did not come back after RESUME GAME";
}

} // namespace
